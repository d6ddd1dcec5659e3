#pragma once

// The body of the shaper's kernels, included by one file per instruction set (which sets
// PULVEX_KERNEL_AVX2 to 0 or 1 first) and compiled there with that set's options. Everything here
// has internal linkage, so that no function compiled for a wider set can stand in for one of
// another file.

#include "processor/GainLawConstants.h"
#include "processor/ShaperKernels.h"
#include "processor/SimdVector.h"

namespace
{
using namespace GainLawConstants;

static_assert(ShapingRun::maxLength % Vec::width == 0);

// Without a branch: near the limits, where extreme settings hold the gain, a branch would be
// mispredicted again and again.
inline float limitGain(float gainDb) noexcept
{
    return _mm_cvtss_f32(_mm_min_ss(_mm_max_ss(_mm_set_ss(gainDb), _mm_set_ss(-maxGainDb)), _mm_set_ss(maxGainDb)));
}

// The difference of the two envelopes in dB, scaled by the attack amount where the fast one is
// above (an attack) and by minus the sustain amount where it is below (a tail), then limited.
inline Vec limitedGainDb(Vec fast, Vec slow, const GainLaw& law) noexcept
{
    const Vec guard = Vec::broadcast(logGuard);
    const Vec differenceDb = Vec::broadcast(tenOverLn10) * logOf((fast + guard) / (slow + guard));
    const Vec attackGainDb = differenceDb * Vec::broadcast(law.attack);
    const Vec sustainGainDb = differenceDb * Vec::broadcast(-law.sustain);
    const Vec rawGainDb = select(isAbove(differenceDb, Vec::broadcast(0.0f)), attackGainDb, sustainGainDb);
    return lesser(greater(rawGainDb, Vec::broadcast(-maxGainDb)), Vec::broadcast(maxGainDb));
}

// The level weight fades the gain in between -75 and -55 dB of slow level. Where every slow value
// is above full level or below the floor, the weight is 1 or 0 without its logarithm.
inline Vec targetGainDb(Vec fast, Vec slow, const GainLaw& law) noexcept
{
    const Vec guardedSlow = slow + Vec::broadcast(logGuard);
    if (allAtMost(guardedSlow, Vec::broadcast(weightZeroPower)))
        return Vec::broadcast(0.0f);
    const Vec gainDb = limitedGainDb(fast, slow, law);
    if (allAtLeast(guardedSlow, Vec::broadcast(weightOnePower)))
        return gainDb;
    const Vec slowLevelDb = Vec::broadcast(tenOverLn10) * logOf(guardedSlow);
    const Vec weight = lesser(greater((slowLevelDb - Vec::broadcast(weightFloorDb)) * Vec::broadcast(weightPerDb),
                                      Vec::broadcast(0.0f)),
                              Vec::broadcast(1.0f));
    return weight * gainDb;
}

// The smoothing, four samples at a time: only a^4 g[n] lies on the serial path. Every value is
// limited again, because a steady target of ±12 dB may otherwise come out one rounding step beyond.
void smoothGains(const GainLaw& law, int numSamples, float& gainDb, float* gains) noexcept
{
    float smoothed = gainDb;
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const float r0 = gains[i], r1 = gains[i + 1], r2 = gains[i + 2], r3 = gains[i + 3];
        const float base = smoothed;
        gains[i] = limitGain(law.a * base + law.c * r0);
        gains[i + 1] = limitGain(law.a2 * base + (law.c1 * r0 + law.c * r1));
        gains[i + 2] = limitGain(law.a3 * base + (law.c2 * r0 + law.c1 * r1 + law.c * r2));
        smoothed = limitGain(law.a4 * base + (law.c3 * r0 + law.c2 * r1 + law.c1 * r2 + law.c * r3));
        gains[i + 3] = smoothed;
    }
    for (; i < numSamples; ++i)
    {
        smoothed = limitGain(law.a * smoothed + law.c * gains[i]);
        gains[i] = smoothed;
    }
    gainDb = smoothed;
}

// Whole vectors first, a pass at a time, so that the processor works on several vectors at once;
// the samples past the end of the last whole vector take the last sample's envelopes.
void shapeRun(const ShapingRun& run, const GainLaw& law, float& gainDb, float* left, float* right) noexcept
{
    const int numSamples = run.numSamples;
    const int wholeVectors = numSamples / Vec::width;
    const int vectors = (numSamples + Vec::width - 1) / Vec::width;

    float gains[ShapingRun::maxLength];
    for (int v = 0; v < wholeVectors; ++v)
    {
        Vec fast, slow;
        Vec::loadPairs(run.envelopes + 2 * v * Vec::width, fast, slow);
        targetGainDb(fast, slow, law).store(gains + v * Vec::width);
    }
    if (vectors > wholeVectors)
    {
        float padded[2 * Vec::width];
        const int first = wholeVectors * Vec::width;
        for (int i = 0; i < Vec::width; ++i)
        {
            const int from = first + i < numSamples ? first + i : numSamples - 1;
            padded[2 * i] = run.envelopes[2 * from];
            padded[2 * i + 1] = run.envelopes[2 * from + 1];
        }
        Vec fast, slow;
        Vec::loadPairs(padded, fast, slow);
        targetGainDb(fast, slow, law).store(gains + first);
    }

    smoothGains(law, numSamples, gainDb, gains);

    for (int v = 0; v < vectors; ++v)
        expOf(Vec::load(gains + v * Vec::width) * Vec::broadcast(dbToNaturalExponent)).store(gains + v * Vec::width);

    for (int v = 0; v < wholeVectors; ++v)
    {
        const int i = v * Vec::width;
        const Vec factors = Vec::load(gains + i);
        (Vec::load(left + i) * factors).store(left + i);
        if (right != nullptr)
            (Vec::load(right + i) * factors).store(right + i);
    }
    for (int i = wholeVectors * Vec::width; i < numSamples; ++i)
    {
        left[i] *= gains[i];
        if (right != nullptr)
            right[i] *= gains[i];
    }
}
} // namespace
