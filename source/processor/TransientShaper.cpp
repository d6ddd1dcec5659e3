#include "TransientShaper.h"

#include "FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float logGuard = 1e-10f;   // keeps every logarithm finite; silence reads as -100 dB
constexpr float weightFloorDb = -75.0f; // slow level at which the shaper starts to act
constexpr float weightPerDb = 0.05f;    // full effect 20 dB above the floor
constexpr float maxGainDb = 12.0f;
constexpr float dbToNaturalExponent = 0.115129255f; // ln(10) / 20: 10^(dB/20) = e^(dB * this)
constexpr float tenOverLn10 = 4.342944819f;         // 10 log10(x) = this * ln(x)

float powerDb(float power) noexcept
{
    return 10.0f * std::log10(power + logGuard);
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

// The followers and the gain smoothing carry state from sample to sample and run serially; the
// logarithms, the gain law and the exponential carry none, so they run as separate passes that
// the compiler vectorises.
void TransientShaper::processRun(float* left, float* right, int numSamples) noexcept
{
    float fast[maxRunLength];
    float slow[maxRunLength];
    followEnvelopes(left, right, numSamples, fast, slow);

    // With both amounts at zero and no gain left over, every target and so the gain is exactly
    // 0 dB: the samples stay as they are.
    const bool neutral = attackAmount == 0.0f && sustainAmount == 0.0f && gainDb == 0.0f;
    if (! neutral)
    {
        float gains[maxRunLength];
        computeTargets(fast, slow, numSamples, gains);
        smoothGain(gains, numSamples);

        for (int i = 0; i < numSamples; ++i)
            gains[i] = FastMath::exp(gains[i] * dbToNaturalExponent);

        for (int i = 0; i < numSamples; ++i)
            left[i] *= gains[i];
        if (right != nullptr)
            for (int i = 0; i < numSamples; ++i)
                right[i] *= gains[i];
    }

    fastLevelDb = powerDb(fastEnvelope);

    // A non-finite input sample would otherwise poison the envelopes, and every later sample, for
    // good: start afresh from the next run instead.
    if (! std::isfinite(fastEnvelope + slowEnvelope + gainDb))
        clearState();
}

void TransientShaper::followEnvelopes(const float* left, const float* right, int numSamples, float* fast,
                                      float* slow) noexcept
{
    float fastEnv = fastEnvelope;
    float slowEnv = slowEnvelope;
    const float fastUp = fastAttackCoeff, fastDown = fastReleaseCoeff;
    const float slowUp = slowAttackCoeff, slowDown = slowReleaseCoeff;

    const auto follow = [&](int i, float power) {
        fastEnv += (power - fastEnv) * (power > fastEnv ? fastUp : fastDown);
        slowEnv += (power - slowEnv) * (power > slowEnv ? slowUp : slowDown);
        fast[i] = fastEnv;
        slow[i] = slowEnv;
    };

    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            follow(i, std::max(right[i] * right[i], left[i] * left[i]));
    else
        for (int i = 0; i < numSamples; ++i)
            follow(i, left[i] * left[i]);

    fastEnvelope = fastEnv;
    slowEnvelope = slowEnv;
}

void TransientShaper::computeTargets(const float* fast, const float* slow, int numSamples,
                                     float* targets) const noexcept
{
    const float attack = attackAmount;
    const float sustain = sustainAmount;

    for (int i = 0; i < numSamples; ++i)
    {
        const float slowGuarded = slow[i] + logGuard;
        const float slowLevelDb = tenOverLn10 * FastMath::log(slowGuarded);
        const float differenceDb = tenOverLn10 * FastMath::log((fast[i] + logGuard) / slowGuarded);

        const float weight = std::clamp((slowLevelDb - weightFloorDb) * weightPerDb, 0.0f, 1.0f);
        const float rawGainDb = differenceDb > 0.0f ? differenceDb * attack : -differenceDb * sustain;
        targets[i] = weight * std::clamp(rawGainDb, -maxGainDb, maxGainDb);
    }
}

void TransientShaper::smoothGain(float* gainsDb, int numSamples) noexcept
{
    float smoothed = gainDb;
    const float coefficient = gainSmoothingCoeff;
    for (int i = 0; i < numSamples; ++i)
    {
        smoothed += (gainsDb[i] - smoothed) * coefficient;
        gainsDb[i] = smoothed;
    }
    gainDb = smoothed;
}
