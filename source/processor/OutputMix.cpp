#include "OutputMix.h"

#include <algorithm>

namespace
{
void mixConstant(float trim, float mix, float* shaped, const float* dry, int numSamples) noexcept
{
    if (mix == 0.0f)
    {
        if (trim != 1.0f)
            for (int i = 0; i < numSamples; ++i)
                shaped[i] *= trim;
    }
    else if (mix == 1.0f)
    {
        std::copy_n(dry, numSamples, shaped); // fully bypassed: the input, bit for bit
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            shaped[i] = (trim * shaped[i]) * (1.0f - mix) + mix * dry[i];
    }
}
} // namespace

void applyTrimAndBypass(juce::SmoothedValue<float>& trimGain, juce::SmoothedValue<float>& bypassMix, float* left,
                        float* right, const float* dryLeft, const float* dryRight, int numSamples) noexcept
{
    // Outside a ramp both values stand still, so the loop needs no per-sample bookkeeping.
    if (! trimGain.isSmoothing() && ! bypassMix.isSmoothing())
    {
        const float trim = trimGain.getTargetValue();
        const float mix = bypassMix.getTargetValue();
        mixConstant(trim, mix, left, dryLeft, numSamples);
        if (right != nullptr)
            mixConstant(trim, mix, right, dryRight, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const float trim = trimGain.getNextValue();
        const float mix = bypassMix.getNextValue();
        left[i] = (trim * left[i]) * (1.0f - mix) + mix * dryLeft[i];
        if (right != nullptr)
            right[i] = (trim * right[i]) * (1.0f - mix) + mix * dryRight[i];
    }
}
