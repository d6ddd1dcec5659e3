/*
 * Each sub-block runs in a fixed order: the input is copied before shaping overwrites it in place,
 * then the shaped samples are trimmed and blended with that copy. The choice made when copying
 * also picks the path afterwards, so targets must not change between the two. Ramps advance only
 * in the per-sample loop; the constant paths leave them untouched.
 */
#include "processor/OutputMix.h"

#include <algorithm>

namespace
{
void mixConstant(float trim, float mix, float* shaped, const float* dry, int numSamples) noexcept
{
    // At a mix of 1 the formula would still turn an infinite or NaN shaped sample into NaN, since
    // zero times either is NaN.
    if (mix == 1.0f)
    {
        std::copy_n(dry, numSamples, shaped); // fully bypassed: the input, bit for bit
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
            shaped[i] = (trim * shaped[i]) * (1.0f - mix) + mix * dry[i];
    }
}

void trimOnly(float trim, float* shaped, int numSamples) noexcept
{
    if (trim != 1.0f)
        for (int i = 0; i < numSamples; ++i)
            shaped[i] *= trim;
}
} // namespace

void OutputMix::prepare(double sampleRate, double trimRampSeconds, double bypassRampSeconds, float trim,
                        float bypass) noexcept
{
    trimGain.reset(sampleRate, trimRampSeconds);
    trimGain.setCurrentAndTargetValue(trim);
    bypassMix.reset(sampleRate, bypassRampSeconds);
    bypassMix.setCurrentAndTargetValue(bypass);
}

void OutputMix::setTargets(float trim, float bypass) noexcept
{
    // An unchanged target leaves a running ramp alone; a new one starts a full-length ramp from
    // the current value.
    trimGain.setTargetValue(trim);
    bypassMix.setTargetValue(bypass);
}

void OutputMix::jumpTo(float trim, float bypass) noexcept
{
    trimGain.setCurrentAndTargetValue(trim);
    bypassMix.setCurrentAndTargetValue(bypass);
}

void OutputMix::keepDry(const float* left, const float* right, int numSamples) noexcept
{
    // A trim ramp needs the copy even at mix 0, because the per-sample loop reads the dry buffers
    // regardless.
    dryKept = trimGain.isSmoothing() || bypassMix.isSmoothing() || bypassMix.getCurrentValue() != 0.0f;
    if (! dryKept)
        return;
    std::copy_n(left, numSamples, dryLeft);
    if (right != nullptr)
        std::copy_n(right, numSamples, dryRight);
}

void OutputMix::mix(float* left, float* right, int numSamples) noexcept
{
    // Without the dry copy both values stand still and the mix is 0: the trim alone.
    if (! dryKept)
    {
        trimOnly(trimGain.getTargetValue(), left, numSamples);
        if (right != nullptr)
            trimOnly(trimGain.getTargetValue(), right, numSamples);
        return;
    }

    // Outside a ramp both values stand still, so the loop needs no per-sample bookkeeping.
    if (! trimGain.isSmoothing() && ! bypassMix.isSmoothing())
    {
        const float trim = trimGain.getTargetValue();
        const float bypass = bypassMix.getTargetValue();
        mixConstant(trim, bypass, left, dryLeft, numSamples);
        if (right != nullptr)
            mixConstant(trim, bypass, right, dryRight, numSamples);
        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        // Drawn once per frame and shared by both channels: drawing per channel would run stereo
        // ramps at double speed.
        const float trim = trimGain.getNextValue();
        const float bypass = bypassMix.getNextValue();
        left[i] = (trim * left[i]) * (1.0f - bypass) + bypass * dryLeft[i];
        if (right != nullptr)
            right[i] = (trim * right[i]) * (1.0f - bypass) + bypass * dryRight[i];
    }
}
