#pragma once

// The string IDs of the five automatable parameters. Hosts store automation and saved projects
// under these (and under the VST3 numbers derived from them), so they must never change.
namespace ParamIds
{
inline constexpr const char* attack = "attack";
inline constexpr const char* sustain = "sustain";
inline constexpr const char* speed = "speed";
inline constexpr const char* outputTrim = "outputTrim";
inline constexpr const char* bypass = "bypass";
} // namespace ParamIds
