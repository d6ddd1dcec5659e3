#include "processor/TransientShaper.h"

#include "processor/EnvelopePair.h"
#include "processor/GainLawConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// Through the natural logarithm: the C library's log10f costs twice its logf.
float powerDb(float power) noexcept
{
    return GainLawConstants::tenOverLn10 * std::log(power + GainLawConstants::logGuard);
}

void followOnly(const float* powers, int numSamples, Followers& followers) noexcept
{
    EnvelopePair pair(followers);
    float envelopes[2]; // each step's, of which only the state is kept
    for (int i = 0; i < numSamples; ++i)
        pair.follow(powers[i], envelopes);
    pair.store(followers);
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

// The powers carry no state and run in one pass over the run. With both amounts at zero and no gain
// left over, every target and so the gain is exactly 0 dB: only the followers run and the samples
// stay as they are. Otherwise the kernels follow and shape together.
void TransientShaper::processRun(float* left, float* right, int numSamples) noexcept
{
    float powers[maxRunLength];
    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            powers[i] = std::max(right[i] * right[i], left[i] * left[i]);
    else
        for (int i = 0; i < numSamples; ++i)
            powers[i] = left[i] * left[i];

    Followers followers { fastEnvelope,   slowEnvelope,     fastAttackCoeff,
                          slowAttackCoeff, fastReleaseCoeff, slowReleaseCoeff };
    if (attackAmount != 0.0f || sustainAmount != 0.0f || gainDb != 0.0f)
        kernels->shape({ powers, numSamples }, followers, GainLaw::make(attackAmount, sustainAmount, gainSmoothingCoeff),
                       gainDb, left, right);
    else
        followOnly(powers, numSamples, followers);
    fastEnvelope = followers.fastEnvelope;
    slowEnvelope = followers.slowEnvelope;

    fastLevelDb = powerDb(fastEnvelope);

    // A non-finite input sample would otherwise poison the envelopes, and every later sample, for
    // good: start afresh from the next run instead.
    if (! std::isfinite(fastEnvelope + slowEnvelope + gainDb))
        clearState();
}
