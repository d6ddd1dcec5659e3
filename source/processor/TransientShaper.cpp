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

// The followers carry state from sample to sample and run serially, one dependent operation after
// another, which leaves most of the processor idle. The kernels' work for a chunk needs only that
// chunk's envelopes, so each chunk is shaped after the next one's envelopes are followed: the
// processor then does both at once.
void TransientShaper::processRun(float* left, float* right, int numSamples) noexcept
{
    float fast[maxRunLength];
    float slow[maxRunLength];
    const GainLaw law = GainLaw::make(attackAmount, sustainAmount, gainSmoothingCoeff);
    const bool amountsAtZero = attackAmount == 0.0f && sustainAmount == 0.0f;
    const auto shape = [&](const ShapingChunk& chunk, int start) {
        // With both amounts at zero and no gain left over, every target and so the gain is exactly
        // 0 dB: the samples stay as they are.
        if (! (amountsAtZero && gainDb == 0.0f))
            kernels->shape(chunk, law, gainDb, left + start, right != nullptr ? right + start : nullptr);
    };

    EnvelopePair envelopes { fastEnvelope, slowEnvelope, fastAttackCoeff, slowAttackCoeff, fastReleaseCoeff,
                             slowReleaseCoeff };
    ShapingChunk pending {};
    int pendingStart = 0;
    for (int start = 0; start < numSamples; start += ShapingChunk::length)
    {
        const int n = std::min(ShapingChunk::length, numSamples - start);
        envelopes.startRange();
        followEnvelopes(envelopes, left + start, right != nullptr ? right + start : nullptr, n, fast + start,
                        slow + start);
        if (start > 0)
            shape(pending, pendingStart);
        pending = { fast + start, slow + start, envelopes.lowestSlow(), envelopes.highestSlow(), n };
        pendingStart = start;
    }
    shape(pending, pendingStart);
    envelopes.store(fastEnvelope, slowEnvelope);

    fastLevelDb = powerDb(fastEnvelope);

    // A non-finite input sample would otherwise poison the envelopes, and every later sample, for
    // good: start afresh from the next run instead.
    if (! std::isfinite(fastEnvelope + slowEnvelope + gainDb))
        clearState();
}

void TransientShaper::followEnvelopes(EnvelopePair& envelopes, const float* left, const float* right, int numSamples,
                                      float* fast, float* slow) noexcept
{
    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            envelopes.follow(std::max(right[i] * right[i], left[i] * left[i]), fast[i], slow[i]);
    else
        for (int i = 0; i < numSamples; ++i)
            envelopes.follow(left[i] * left[i], fast[i], slow[i]);
}
