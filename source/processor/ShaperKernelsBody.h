#pragma once

// The body of the shaper's kernels, included by one file per instruction set and compiled there
// with that set's options. Everything here has internal linkage, so that no function compiled for
// a wider set can stand in for one of another file. The loops are written without branches and
// over whole chunks, so that the compiler vectorises them to the width of the set.

#include "processor/FastMath.h"
#include "processor/GainLawConstants.h"
#include "processor/ShaperKernels.h"

#include <type_traits>

namespace
{
using namespace GainLawConstants;

using WholeChunk = std::integral_constant<int, ShapingChunk::length>;

inline float lesser(float x, float y) noexcept
{
    return y < x ? y : x;
}

inline float greater(float x, float y) noexcept
{
    return x < y ? y : x;
}

inline float limitGain(float gainDb) noexcept
{
    return lesser(greater(gainDb, -maxGainDb), maxGainDb);
}

// The difference of the two envelopes in dB, scaled by the attack amount where the fast one is
// above (an attack) and by minus the sustain amount where it is below (a tail), then limited. Both
// gains are computed and one is selected, so that the loops vectorise.
inline float limitedGainDb(float fastPower, float slowPower, float attack, float sustain) noexcept
{
    const float differenceDb = tenOverLn10 * FastMath::log((fastPower + logGuard) / (slowPower + logGuard));
    const float attackGainDb = differenceDb * attack;
    const float sustainGainDb = -differenceDb * sustain;
    return limitGain(differenceDb > 0.0f ? attackGainDb : sustainGainDb);
}

template <typename Count>
void computeTargets(const ShapingChunk& chunk, const GainLaw& law, Count numSamples, float* targets) noexcept
{
    const float attack = law.attack;
    const float sustain = law.sustain;

    // A whole chunk below the floor gets no gain, a whole chunk above full level the unweighted
    // gain: both spare the logarithm of the slow level.
    if (chunk.highestSlow + logGuard <= weightZeroPower)
    {
        for (int i = 0; i < numSamples; ++i)
            targets[i] = 0.0f;
    }
    else if (chunk.lowestSlow + logGuard >= weightOnePower)
    {
        for (int i = 0; i < numSamples; ++i)
            targets[i] = limitedGainDb(chunk.fast[i], chunk.slow[i], attack, sustain);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float slowLevelDb = tenOverLn10 * FastMath::log(chunk.slow[i] + logGuard);
            const float weight = lesser(greater((slowLevelDb - weightFloorDb) * weightPerDb, 0.0f), 1.0f);
            targets[i] = weight * limitedGainDb(chunk.fast[i], chunk.slow[i], attack, sustain);
        }
    }
}

// The smoothing, four samples at a time: only a^4 g[n] lies on the serial path. Every value is
// limited again, because a steady target of ±12 dB may otherwise settle one rounding step outside.
template <typename Count>
void smoothGains(const GainLaw& law, Count numSamples, float& gainDb, float* gains) noexcept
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

template <typename Count>
void applyGains(const float* gainsDb, Count numSamples, float* left, float* right) noexcept
{
    float factors[ShapingChunk::length];
    for (int i = 0; i < numSamples; ++i)
        factors[i] = FastMath::exp(gainsDb[i] * dbToNaturalExponent);

    for (int i = 0; i < numSamples; ++i)
        left[i] *= factors[i];
    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            right[i] *= factors[i];
}

template <typename Count>
void shapeSamples(const ShapingChunk& chunk, const GainLaw& law, Count numSamples, float& gainDb, float* left,
                  float* right) noexcept
{
    float gains[ShapingChunk::length];
    computeTargets(chunk, law, numSamples, gains);
    smoothGains(law, numSamples, gainDb, gains);
    applyGains(gains, numSamples, left, right);
}

// Whole chunks, the common case, with their length known to the compiler.
void shapeChunk(const ShapingChunk& chunk, const GainLaw& law, float& gainDb, float* left, float* right) noexcept
{
    if (chunk.numSamples == ShapingChunk::length)
        shapeSamples(chunk, law, WholeChunk {}, gainDb, left, right);
    else
        shapeSamples(chunk, law, chunk.numSamples, gainDb, left, right);
}
} // namespace
