#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <optional>

// Drum tracks put together from the recorded hits of a Hydrogen drum kit (Debian's
// hydrogen-drumkits), as a drummer's takes would sound, for measuring what the material costs:
//   sparse: kick and snare alone on the beats at 90 bpm, each hit ringing out into silence;
//   dense:  a busy stereo groove at 120 bpm, sixteenth-note hi-hats with accents, kick and snare
//           with ghost notes, an open hat and a crash, the kit spread across the stereo image.
// Both are stereo at the given rate; the kit's samples are resampled to it. Nothing when the kit's
// files cannot be read.
namespace RecordedDrums
{
std::optional<juce::AudioBuffer<float>> sparse(const juce::File& kit, double sampleRate, double seconds);
std::optional<juce::AudioBuffer<float>> dense(const juce::File& kit, double sampleRate, double seconds);
} // namespace RecordedDrums
