#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The ranges of the four continuous parameters, in their own units. The parameter layout is made
// from them, and so is whatever needs to check values against them without a processor (reading
// preset files, for instance).
namespace ParamRanges
{
inline juce::NormalisableRange<float> percent(float minimum) { return { minimum, 100.0f, 1.0f, 1.0f }; }
inline juce::NormalisableRange<float> attack() { return percent(-100.0f); }
inline juce::NormalisableRange<float> sustain() { return percent(-100.0f); }
inline juce::NormalisableRange<float> speed() { return percent(0.0f); }
inline juce::NormalisableRange<float> outputTrim() { return { -24.0f, 12.0f, 0.1f, 1.0f }; }
// The bypass switch as the framework's two-state parameters range it: off (0) or on (1).
inline juce::NormalisableRange<float> bypass() { return { 0.0f, 1.0f, 1.0f }; }
} // namespace ParamRanges
