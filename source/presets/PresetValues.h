#pragma once

#include "presets/FactoryPresets.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <optional>

// The IDs of the five parameters PresetValues holds, in its order. Bypass comes last: an undo step
// holds it, but a preset does not set it, so that comparing presets while bypassed stays bypassed.
inline constexpr int presetParameterCount = 5;
inline constexpr size_t presetBypassIndex = presetParameterCount - 1;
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

    // The settings (all but bypass) equal to well within the finest step of every parameter (0.1 dB),
    // so that a value that went through a parameter's normalised form still matches the one it came from.
    bool matches(const PresetValues& other) const noexcept;
    bool isBypassed() const noexcept { return values[presetBypassIndex] > 0.5f; }

    static PresetValues of(const juce::AudioProcessorValueTreeState& parameters);
    static PresetValues defaultsOf(const juce::AudioProcessorValueTreeState& parameters);
    static PresetValues of(const FactoryPreset& preset) noexcept;

    // The values a saved state holds, or nothing when it is not one of ours, lacks a setting, or
    // holds a value that is not a finite number within its parameter's range: such a state is as bad
    // as a damaged project, and a preset holding it is not offered. A preset holds no bypass: a
    // state without one reads as not bypassed.
    static std::optional<PresetValues> fromState(const juce::MemoryBlock& state, const PresetRanges& ranges);

    // Sets every parameter that differs, each as one gesture of its own (begin, set, end), so that
    // a host records automation and its own undo as it does for a move of the control. A preset's
    // settings leave bypass as it is; an undo step that switched it sets it too.
    enum class Bypass { leave, set };
    void applyTo(juce::AudioProcessorValueTreeState& parameters, Bypass bypass = Bypass::leave) const;
};
