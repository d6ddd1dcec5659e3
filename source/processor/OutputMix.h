#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The last stage of the block processing, for one sub-block at a time: the output trim on the
// shaped signal, then the bypass crossfade towards the dry (unshaped) signal, both ramped once per
// sample frame:
//     out = (trim * shaped) * (1 - mix) + mix * dry
// It owns the two ramps and the copy of the dry signal, and decides once per sub-block whether the
// output needs that copy: only while a ramp runs or the bypass is engaged.
class OutputMix
{
public:
    static constexpr int maxChunkSize = 128; // the longest sub-block it takes at once

    // Both ramps restart, standing at the given values.
    void prepare(double sampleRate, double trimRampSeconds, double bypassRampSeconds, float trimGain,
                 float bypassMix) noexcept;

    // Where the ramps go: the trim as a gain factor, the mix 0 (processing) or 1 (bypassed).
    void setTargets(float trimGain, float bypassMix) noexcept;
    // Both values taken at once, with no ramp (when there is no earlier output to glide from).
    void jumpTo(float trimGain, float bypassMix) noexcept;

    // Shapes numSamples (at most maxChunkSize) samples in place with shape(left, right, numSamples),
    // then trims and crossfades them; right is null for mono.
    template <typename Shape>
    void process(float* left, float* right, int numSamples, Shape&& shape) noexcept
    {
        keepDry(left, right, numSamples);
        shape(left, right, numSamples);
        mix(left, right, numSamples);
    }

private:
    void keepDry(const float* left, const float* right, int numSamples) noexcept;
    void mix(float* left, float* right, int numSamples) noexcept;

    juce::SmoothedValue<float> trimGain { 0.0f };
    juce::SmoothedValue<float> bypassMix { 0.0f };
    float dryLeft[maxChunkSize];
    float dryRight[maxChunkSize];
    bool dryKept = false;
};
