#pragma once

#include "presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// The IDs of the five parameters a preset sets, in the order PresetValues holds them.
inline constexpr int presetParameterCount = 5;
extern const std::array<const char*, presetParameterCount> presetParameterIds;

// The range of each of those parameters, as values so that a reader on another thread (or a program
// with no processor) needs no parameter object.
using PresetRanges = std::array<juce::NormalisableRange<float>, presetParameterCount>;
PresetRanges presetRanges();

// The values of the five parameters that a preset, a comparison slot or an undo step holds, in the
// units the window shows (%, %, %, dB, and 0 or 1 for bypass).
struct PresetValues
{
    std::array<float, presetParameterCount> values {};

    // Equal to well within the finest step of every parameter (0.1 dB), so that a value that went
    // through a parameter's normalised form still matches the one it came from.
    bool matches(const PresetValues& other) const noexcept;

    static PresetValues of(const juce::AudioProcessorValueTreeState& parameters);
    static PresetValues defaultsOf(const juce::AudioProcessorValueTreeState& parameters);
    static PresetValues of(const FactoryPreset& preset) noexcept;

    // The values a saved state holds, or nothing when it is not one of ours, lacks a parameter, or
    // holds a value that is not a finite number within its parameter's range: such a state is as bad
    // as a damaged project, and a preset holding it is not offered.
    static std::optional<PresetValues> fromState(const juce::MemoryBlock& state, const PresetRanges& ranges);

    // Sets every parameter that differs, each as one gesture of its own (begin, set, end), so that
    // a host records automation and its own undo as it does for a move of the control.
    void applyTo(juce::AudioProcessorValueTreeState& parameters) const;
};
