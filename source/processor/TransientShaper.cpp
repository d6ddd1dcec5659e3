#include "processor/TransientShaper.h"

#include "processor/EnvelopePair.h"
#include "processor/FastMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float logGuard = 1e-10f;   // keeps every logarithm finite; silence reads as -100 dB
constexpr float weightFloorDb = -75.0f; // slow level at which the shaper starts to act
constexpr float weightPerDb = 0.05f;    // full effect 20 dB above the floor
constexpr float weightFullDb = weightFloorDb + 1.0f / weightPerDb;

// Guarded slow power at which the level weight reaches 0 and 1: 10^(dB / 10) of the two levels.
constexpr float weightZeroPower = 3.16227766e-8f;
constexpr float weightOnePower = 3.16227766e-6f;

// 10^n for a whole n, worked out while compiling, to check the two powers against their levels:
// squared, each is 10 to a whole power (the levels are multiples of 5 dB).
constexpr double tenToThe(int n)
{
    double result = 1.0;
    for (int i = 0; i < (n < 0 ? -n : n); ++i)
        result = n < 0 ? result / 10.0 : result * 10.0;
    return result;
}

constexpr bool squareIsTenToThe(float power, float levelDb)
{
    const double squared = static_cast<double>(power) * static_cast<double>(power);
    const double expected = tenToThe(static_cast<int>(levelDb / 5.0f));
    return squared > expected * (1.0 - 1e-6) && squared < expected * (1.0 + 1e-6);
}

static_assert(static_cast<int>(weightFloorDb) % 5 == 0 && static_cast<int>(weightFullDb) % 5 == 0);
static_assert(squareIsTenToThe(weightZeroPower, weightFloorDb), "weightZeroPower is not the floor level's power");
static_assert(squareIsTenToThe(weightOnePower, weightFullDb), "weightOnePower is not the full level's power");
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
    const SlowRange slowRange = followEnvelopes(left, right, numSamples, fast, slow);

    // With both amounts at zero and no gain left over, every target and so the gain is exactly
    // 0 dB: the samples stay as they are.
    const bool neutral = attackAmount == 0.0f && sustainAmount == 0.0f && gainDb == 0.0f;
    if (! neutral)
    {
        float gains[maxRunLength];
        computeTargets(fast, slow, numSamples, slowRange.lowest, slowRange.highest, gains);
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

TransientShaper::SlowRange TransientShaper::followEnvelopes(const float* left, const float* right, int numSamples,
                                                            float* fast, float* slow) noexcept
{
    EnvelopePair envelopes { fastEnvelope, slowEnvelope, fastAttackCoeff, slowAttackCoeff, fastReleaseCoeff,
                             slowReleaseCoeff };

    if (right != nullptr)
        for (int i = 0; i < numSamples; ++i)
            envelopes.follow(std::max(right[i] * right[i], left[i] * left[i]), fast[i], slow[i]);
    else
        for (int i = 0; i < numSamples; ++i)
            envelopes.follow(left[i] * left[i], fast[i], slow[i]);

    envelopes.store(fastEnvelope, slowEnvelope);
    return { envelopes.lowestSlow(), envelopes.highestSlow() };
}

void TransientShaper::computeTargets(const float* fast, const float* slow, int numSamples, float lowestSlow,
                                     float highestSlow, float* targets) const noexcept
{
    const float attack = attackAmount;
    const float sustain = sustainAmount;

    // Written without branches (both gains computed, then selected) so that the loops vectorise.
    const auto limitedGainDb = [attack, sustain](float fastPower, float slowPower) {
        const float differenceDb = tenOverLn10 * FastMath::log((fastPower + logGuard) / (slowPower + logGuard));
        const float attackGainDb = differenceDb * attack;
        const float sustainGainDb = -differenceDb * sustain;
        const float rawGainDb = differenceDb > 0.0f ? attackGainDb : sustainGainDb;
        return std::min(std::max(rawGainDb, -maxGainDb), maxGainDb);
    };

    // A whole run below the floor gets no gain, a whole run above full level the unweighted gain:
    // both spare the logarithm of the slow level.
    if (highestSlow + logGuard <= weightZeroPower)
    {
        std::fill_n(targets, numSamples, 0.0f);
    }
    else if (lowestSlow + logGuard >= weightOnePower)
    {
        for (int i = 0; i < numSamples; ++i)
            targets[i] = limitedGainDb(fast[i], slow[i]);
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const float slowLevelDb = tenOverLn10 * FastMath::log(slow[i] + logGuard);
            const float weight = std::min(std::max((slowLevelDb - weightFloorDb) * weightPerDb, 0.0f), 1.0f);
            targets[i] = weight * limitedGainDb(fast[i], slow[i]);
        }
    }
}

// One-pole smoothing of the target gain, g[n+1] = g[n] + c (R[n] - g[n]) = a g[n] + c R[n] with
// a = 1 - c. Taken four samples at a time, g[n+k] = a^k g[n] + c (a^(k-1) R[n] + ... + R[n+k-1]):
// only a^4 g[n] lies on the serial path, so the chain of dependent operations is four times
// shorter. The result differs from the sample-by-sample form by rounding only.
void TransientShaper::smoothGain(float* gainsDb, int numSamples) noexcept
{
    const float a = 1.0f - gainSmoothingCoeff;
    const float c = 1.0f - a; // so that a + c is exactly 1: a steady target is reached exactly
    const double ad = a, cd = c;
    const float a2 = static_cast<float>(ad * ad), a3 = static_cast<float>(ad * ad * ad),
                a4 = static_cast<float>(ad * ad * ad * ad);
    const float c1 = static_cast<float>(cd * ad), c2 = static_cast<float>(cd * ad * ad),
                c3 = static_cast<float>(cd * ad * ad * ad);

    float smoothed = gainDb;
    int i = 0;
    for (; i + 4 <= numSamples; i += 4)
    {
        const float r0 = gainsDb[i], r1 = gainsDb[i + 1], r2 = gainsDb[i + 2], r3 = gainsDb[i + 3];
        const float base = smoothed;
        gainsDb[i] = a * base + c * r0;
        gainsDb[i + 1] = a2 * base + (c1 * r0 + c * r1);
        gainsDb[i + 2] = a3 * base + (c2 * r0 + c1 * r1 + c * r2);
        smoothed = a4 * base + (c3 * r0 + c2 * r1 + c1 * r2 + c * r3);
        gainsDb[i + 3] = smoothed;
    }
    for (; i < numSamples; ++i)
    {
        smoothed = a * smoothed + c * gainsDb[i];
        gainsDb[i] = smoothed;
    }
    gainDb = smoothed;
}
