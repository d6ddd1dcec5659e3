#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The last stage of a sub-block: the output trim on the shaped signal, then the bypass crossfade
// towards the dry signal, both ramped once per sample frame:
//     out = (trim * shaped) * (1 - mix) + mix * dry
// shaped holds the shaped samples on entry and the output on return; right and dryRight are null
// for mono.
void applyTrimAndBypass(juce::SmoothedValue<float>& trimGain, juce::SmoothedValue<float>& bypassMix, float* left,
                        float* right, const float* dryLeft, const float* dryRight, int numSamples) noexcept;
