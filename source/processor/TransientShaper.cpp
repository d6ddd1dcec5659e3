#include "processor/TransientShaper.h"

#include "processor/EnvelopePair.h"
#include "processor/GainLawConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
float powerDb(float power) noexcept
{
    return 10.0f * std::log10(power + GainLawConstants::logGuard);
}

double onePoleCoefficient(float timeMs, float speedFactor, double sampleRate) noexcept
{
    return 1.0 - std::exp(-static_cast<double>(speedFactor) / (static_cast<double>(timeMs) * 0.001 * sampleRate));
}
} // namespace

void TransientShaper::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    clearState();
    updateCoefficients();
}

void TransientShaper::clearState() noexcept
{
    fastEnvelope = 0.0f;
    slowEnvelope = 0.0f;
    gainDb = 0.0f;
    fastLevelDb = -120.0f;
}

void TransientShaper::updateCoefficients() noexcept
{
    const auto coefficient = [this](float timeMs) {
        return static_cast<float>(onePoleCoefficient(timeMs, speedFactor, sampleRate));
    };
    fastAttackCoeff = coefficient(fastAttackMs);
    fastReleaseCoeff = coefficient(fastReleaseMs);
    slowAttackCoeff = coefficient(slowAttackMs);
    slowReleaseCoeff = coefficient(slowReleaseMs);
    gainSmoothingCoeff = coefficient(gainSmoothingMs);
}

void TransientShaper::processSamples(float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples; start += maxRunLength)
        processRun(left + start, right != nullptr ? right + start : nullptr, std::min(maxRunLength, numSamples - start));
}

// The followers carry state from sample to sample and run serially; everything else carries no
// state and runs in passes over whole vectors: the powers before the followers, the kernels' work
// after them.
void TransientShaper::processRun(float* left, float* right, int numSamples) noexcept
{
    float powers[maxRunLength];
    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            powers[i] = std::max(right[i] * right[i], left[i] * left[i]);
    else
        for (int i = 0; i < numSamples; ++i)
            powers[i] = left[i] * left[i];

    float envelopes[2 * maxRunLength];
    EnvelopePair pair { fastEnvelope, slowEnvelope, fastAttackCoeff, slowAttackCoeff, fastReleaseCoeff, slowReleaseCoeff };
    for (int i = 0; i < numSamples; ++i)
        pair.follow(powers[i], envelopes + 2 * i);
    pair.store(fastEnvelope, slowEnvelope);

    // With both amounts at zero and no gain left over, every target and so the gain is exactly
    // 0 dB: the samples stay as they are.
    if (attackAmount != 0.0f || sustainAmount != 0.0f || gainDb != 0.0f)
        kernels->shape({ envelopes, numSamples }, GainLaw::make(attackAmount, sustainAmount, gainSmoothingCoeff), gainDb,
                       left, right);

    fastLevelDb = powerDb(fastEnvelope);

    // A non-finite input sample would otherwise poison the envelopes, and every later sample, for
    // good: start afresh from the next run instead.
    if (! std::isfinite(fastEnvelope + slowEnvelope + gainDb))
        clearState();
}
