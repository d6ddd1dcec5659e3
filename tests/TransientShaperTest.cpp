#include "processor/TransientShaper.h"
#include "support/ReferenceShaper.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace
{
TransientShaper preparedShaper(double sampleRate, float attack, float sustain, float speedFactor = 1.0f)
{
    TransientShaper shaper;
    shaper.speedFactor = speedFactor;
    shaper.prepare(sampleRate);
    shaper.attackAmount = attack;
    shaper.sustainAmount = sustain;
    return shaper;
}

// Runs the signal through in sub-blocks of 128 samples, as the block processing does, and
// returns the applied gain per sample in dB (NaN where the input is zero or denormal).
std::vector<float> appliedGainDb(TransientShaper& shaper, const std::vector<float>& input)
{
    std::vector<float> audio = input;
    for (size_t start = 0; start < audio.size(); start += 128)
        shaper.processSamples(audio.data() + start, nullptr, static_cast<int>(std::min<size_t>(128, audio.size() - start)));

    std::vector<float> gains(audio.size());
    for (size_t i = 0; i < audio.size(); ++i)
        gains[i] = std::isnormal(input[i]) ? 20.0f * std::log10(audio[i] / input[i]) : NAN;
    return gains;
}

float maxOver(const std::vector<float>& values, size_t from, size_t to)
{
    float result = -1000.0f;
    for (size_t i = from; i < to; ++i)
        if (! std::isnan(values[i]))
            result = std::max(result, values[i]);
    return result;
}

// Every instruction set that this processor runs, so that each path the dispatch can take is held
// to the same yardstick.
std::vector<const ShaperKernels*> runnableKernels()
{
    const ShaperKernels* sets[8];
    const int count = ShaperKernels::available(sets, 8);
    return { sets, sets + count };
}

std::string testNameFor(const ShaperKernels& kernels)
{
    std::string name = kernels.name;
    std::replace_if(name.begin(), name.end(), [](char c) { return ! std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

float minOver(const std::vector<float>& values, size_t from, size_t to)
{
    float result = 1000.0f;
    for (size_t i = from; i < to; ++i)
        if (! std::isnan(values[i]))
            result = std::min(result, values[i]);
    return result;
}
} // namespace

TEST(TransientShaper, CoefficientsFollowTimeConstantsSpeedAndRate)
{
    const TransientShaper normal = preparedShaper(48000.0, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(normal.fastAttackCoeff, 1.0 - std::exp(-1.0 / 24.0), 1e-7);
    EXPECT_NEAR(normal.slowReleaseCoeff, 1.0 - std::exp(-1.0 / (0.180 * 48000.0)), 1e-9);

    // Speed factor 2 halves every time constant, as halving the sample rate would.
    const TransientShaper fast = preparedShaper(48000.0, 0.0f, 0.0f, 2.0f);
    const TransientShaper slowRate = preparedShaper(24000.0, 0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(fast.gainSmoothingCoeff, 1.0 - std::exp(-2.0 / (0.0008 * 48000.0)), 1e-7);
    EXPECT_FLOAT_EQ(fast.fastReleaseCoeff, slowRate.fastReleaseCoeff);
}

TEST(TransientShaper, PrepareClearsStateButKeepsInputs)
{
    TransientShaper shaper = preparedShaper(48000.0, 0.7f, -0.3f, 1.5f);
    auto signal = TestSignals::drumLike(4800, 48000.0);
    shaper.processSamples(signal.data(), nullptr, 128);
    ASSERT_NE(shaper.fastEnvelope, 0.0f);

    shaper.prepare(44100.0);
    EXPECT_EQ(shaper.fastEnvelope, 0.0f);
    EXPECT_EQ(shaper.slowEnvelope, 0.0f);
    EXPECT_EQ(shaper.gainDb, 0.0f);
    EXPECT_EQ(shaper.fastLevelDb, -120.0f);
    EXPECT_EQ(shaper.sampleRate, 44100.0);
    EXPECT_EQ(shaper.attackAmount, 0.7f);
    EXPECT_EQ(shaper.sustainAmount, -0.3f);
    EXPECT_EQ(shaper.speedFactor, 1.5f);
}

TEST(TransientShaper, NeutralAmountsLeaveTheSignalUntouched)
{
    TransientShaper shaper = preparedShaper(48000.0, 0.0f, 0.0f);
    const auto input = TestSignals::drumLike(48000, 48000.0);
    auto left = input;
    auto right = TestSignals::drumLike(48000, 48000.0, 7);
    const auto rightInput = right;

    for (size_t start = 0; start < input.size(); start += 128)
        shaper.processSamples(left.data() + start, right.data() + start, 128);

    EXPECT_EQ(left, input);
    EXPECT_EQ(right, rightInput);
    EXPECT_EQ(shaper.gainDb, 0.0f);
}

TEST(TransientShaper, SilenceKeepsUnityGainAndReadsMinus100Db)
{
    TransientShaper shaper = preparedShaper(48000.0, 1.0f, -1.0f);
    std::vector<float> silence(48000, 0.0f);
    for (size_t start = 0; start < silence.size(); start += 128)
        shaper.processSamples(silence.data() + start, nullptr, 128);

    EXPECT_EQ(shaper.gainDb, 0.0f);
    EXPECT_FLOAT_EQ(shaper.fastLevelDb, -100.0f);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float x) { return x == 0.0f; }));
}

// A hit after silence: its first milliseconds are raised (attack > 0) or lowered (attack < 0) by
// up to 12 dB and no more, whatever the hit's level; the sustain amount acts on the decay.
TEST(TransientShaper, AttackAndSustainShapeABurstWithinTwelveDecibels)
{
    constexpr double rate = 48000.0;
    constexpr size_t silence = 4800, onsetEnd = silence + 480; // the first 10 ms of the burst

    for (const float amplitude : { 1.0f, 0.01f })
    {
        SCOPED_TRACE("burst amplitude " + std::to_string(amplitude));
        const auto burst = TestSignals::burstAfterSilence(static_cast<int>(silence), 24000, amplitude, rate);

        TransientShaper raise = preparedShaper(rate, 1.0f, 0.0f);
        const auto raised = appliedGainDb(raise, burst);
        EXPECT_GT(maxOver(raised, silence, onsetEnd), 6.0f);
        EXPECT_LE(maxOver(raised, 0, raised.size()), 12.0f + 1e-4f);

        TransientShaper lower = preparedShaper(rate, -1.0f, 0.0f);
        const auto lowered = appliedGainDb(lower, burst);
        EXPECT_LT(minOver(lowered, silence, onsetEnd), -6.0f);
        EXPECT_GE(minOver(lowered, 0, lowered.size()), -12.0f - 1e-4f);
    }

    // After the burst ends, the tail of a decaying hit is raised by a positive sustain.
    const auto hit = TestSignals::decayIntoDenormals(48000, rate);
    TransientShaper sustain = preparedShaper(rate, 0.0f, 1.0f);
    const auto tail = appliedGainDb(sustain, hit);
    EXPECT_GT(minOver(tail, 4800, 9600), 1.0f);
    EXPECT_LE(maxOver(tail, 0, tail.size()), 12.0f + 1e-4f);
}

// The set a shaper runs on is one this processor can run (an instruction set it lacks would crash
// the host).
TEST(ShaperKernels, AShaperRunsOnASetThisProcessorRuns)
{
    const auto runnable = runnableKernels();
    ASSERT_FALSE(runnable.empty());
    EXPECT_NE(std::find(runnable.begin(), runnable.end(), TransientShaper {}.kernels), runnable.end());
}

class ShaperOnEveryPath : public testing::TestWithParam<const ShaperKernels*>
{
};

// Frozen followers at a fixed difference and slow level: every sample has the same target gain.
TransientShaper frozenShaper(const ShaperKernels* kernels, float slowLevelDb, float differenceDb, float attack,
                             float sustain)
{
    TransientShaper shaper;
    shaper.kernels = kernels;
    shaper.fastAttackCoeff = shaper.fastReleaseCoeff = shaper.slowAttackCoeff = shaper.slowReleaseCoeff = 0.0f;
    shaper.slowEnvelope = std::pow(10.0f, slowLevelDb / 10.0f);
    shaper.fastEnvelope = shaper.slowEnvelope * std::pow(10.0f, differenceDb / 10.0f);
    shaper.attackAmount = attack;
    shaper.sustainAmount = sustain;
    return shaper;
}

// The gain law at fixed envelopes: the level weight fades the effect in between -75 and -55 dB of
// slow level, and the limit applies before the weight.
TEST_P(ShaperOnEveryPath, GainLawWeightsByLevelAndLimits)
{
    struct Case
    {
        float slowLevelDb, differenceDb, attack, sustain, expectedGainDb;
    };
    const Case cases[] = {
        { -80.0f, 10.0f, 1.0f, 0.0f, 0.0f },    // below the floor: nothing
        { -65.0f, 10.0f, 1.0f, 0.0f, 5.0f },    // half way: half the gain
        { -50.0f, 10.0f, 1.0f, 0.0f, 10.0f },   // full effect
        { -50.0f, 10.0f, -0.5f, 0.0f, -5.0f },  // negative attack lowers onsets
        { -50.0f, 20.0f, 1.0f, 0.0f, 12.0f },   // limited to +12 dB
        { -65.0f, 20.0f, 1.0f, 0.0f, 6.0f },    // limit first, then the weight
        { -50.0f, -8.0f, 0.0f, 1.0f, 8.0f },    // a tail raised by sustain
        { -50.0f, -30.0f, 0.0f, -1.0f, -12.0f },// a tail lowered, limited
        { -50.0f, -8.0f, 1.0f, 0.0f, 0.0f },    // attack does not act on tails
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE("slow " + std::to_string(c.slowLevelDb) + " dB, difference " + std::to_string(c.differenceDb) + " dB");
        // Instant smoothing exposes the target gain of one sample.
        TransientShaper shaper = frozenShaper(GetParam(), c.slowLevelDb, c.differenceDb, c.attack, c.sustain);
        shaper.gainSmoothingCoeff = 1.0f;

        float sample = 0.5f;
        shaper.processSamples(&sample, nullptr, 1);
        EXPECT_NEAR(shaper.gainDb, c.expectedGainDb, 2e-3f);
        EXPECT_NEAR(20.0f * std::log10(sample / 0.5f), c.expectedGainDb, 2e-3f);
    }
}

// A target held at full scale: the smoothed gain settles at ±12 dB and never goes one rounding
// step beyond, at any rate and speed, wherever a call to the shaper ends. Held exactly at the
// limit, no sample gets more than the limit's gain (a sample that did would be louder than the
// output of a shaper whose gain jumps straight to the limit).
TEST_P(ShaperOnEveryPath, HeldFullScaleGainStaysWithinTwelveDecibels)
{
    const int callLengths[] = { 1, 2, 3, 5, 7, 16, 33, 128 };
    for (const double rate : { 44100.0, 48000.0, 88200.0, 96000.0 })
        for (const float speedFactor : { 0.5f, 0.70710677f, 1.0f, 1.4142135f, 2.0f })
            for (const float direction : { 1.0f, -1.0f })
            {
                SCOPED_TRACE(std::to_string(rate) + " Hz, speed factor " + std::to_string(speedFactor) + ", direction "
                             + std::to_string(direction));
                const float smoothing = preparedShaper(rate, 0.0f, 0.0f, speedFactor).gainSmoothingCoeff;
                TransientShaper rising = frozenShaper(GetParam(), -30.0f, 30.0f, direction, 0.0f);
                rising.gainSmoothingCoeff = smoothing;
                float furthestDb = 0.0f;
                for (int call = 0; call < 400; ++call)
                {
                    std::vector<float> samples(128, 0.5f);
                    rising.processSamples(samples.data(), nullptr, callLengths[call % std::size(callLengths)]);
                    furthestDb = std::max(furthestDb, std::abs(rising.gainDb));
                }
                EXPECT_NEAR(rising.gainDb, 12.0f * direction, 1e-4f) << "the held target is reached";
                EXPECT_LE(furthestDb, 12.0f);

                TransientShaper jumping = frozenShaper(GetParam(), -30.0f, 30.0f, direction, 0.0f);
                jumping.gainSmoothingCoeff = 1.0f;
                float limit = 0.5f;
                jumping.processSamples(&limit, nullptr, 1);

                TransientShaper held = frozenShaper(GetParam(), -30.0f, 30.0f, direction, 0.0f);
                held.gainSmoothingCoeff = smoothing;
                held.gainDb = 12.0f * direction;
                std::vector<float> samples(128, 0.5f);
                held.processSamples(samples.data(), nullptr, 128);
                for (size_t i = 0; i < samples.size(); ++i)
                    ASSERT_LE(samples[i] * direction, limit * direction) << "sample " << i;
            }
}

// The design's five times, held against steps rather than against the formula that makes the
// coefficients: a one-pole follower covers 1 - 1/e of a step in its time constant. The followers of
// the power (fast: 0.5 ms up, 16 ms down; slow: 25 ms up, 180 ms down) and the gain's smoothing
// (0.8 ms) each take that many samples, within one, at two rates and at twice the speed, which
// halves every time; on the path that only follows (both amounts at zero) and the one that shapes.
TEST_P(ShaperOnEveryPath, FollowersAndSmoothingTakeTheirTimesOverASteps)
{
    struct Case
    {
        double rate;
        float speedFactor, amount;
    };
    for (const auto& c : { Case { 48000.0, 1.0f, 0.0f }, Case { 44100.0, 1.0f, 1.0f }, Case { 48000.0, 2.0f, 1.0f } })
    {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, speed factor " + std::to_string(c.speedFactor) + ", amounts "
                     + std::to_string(c.amount));
        const auto samplesFor = [&](double ms) { return ms * 0.001 * c.rate / static_cast<double>(c.speedFactor); };
        constexpr float covered = 0.63212056f; // 1 - 1/e

        TransientShaper shaper = preparedShaper(c.rate, c.amount, c.amount, c.speedFactor);
        shaper.kernels = GetParam();
        // The samples until a follower has covered 1 - 1/e of a step from `from` to `to`.
        const auto samplesUntilCovered = [&](float input, float& envelope, float from, float to) {
            for (int n = 1; n < 100000; ++n)
            {
                float sample = input;
                shaper.processSamples(&sample, nullptr, 1);
                if ((envelope - from) / (to - from) >= covered)
                    return n;
            }
            return -1;
        };

        TransientShaper rising = shaper;
        EXPECT_NEAR(samplesUntilCovered(1.0f, shaper.fastEnvelope, 0.0f, 1.0f), samplesFor(0.5), 1.0) << "fast, up";
        shaper = rising;
        EXPECT_NEAR(samplesUntilCovered(1.0f, shaper.slowEnvelope, 0.0f, 1.0f), samplesFor(25.0), 1.0) << "slow, up";

        for (int n = 0; n < static_cast<int>(samplesFor(25.0 * 20.0)); ++n) // both settle at full scale
        {
            float sample = 1.0f;
            shaper.processSamples(&sample, nullptr, 1);
        }
        ASSERT_NEAR(shaper.slowEnvelope, 1.0f, 1e-4f);
        TransientShaper settled = shaper;
        EXPECT_NEAR(samplesUntilCovered(0.0f, shaper.fastEnvelope, settled.fastEnvelope, 0.0f), samplesFor(16.0), 1.0)
            << "fast, down";
        shaper = settled;
        EXPECT_NEAR(samplesUntilCovered(0.0f, shaper.slowEnvelope, settled.slowEnvelope, 0.0f), samplesFor(180.0), 1.0)
            << "slow, down";

        // The gain toward a target held at 10 dB.
        TransientShaper smoothing = frozenShaper(GetParam(), -30.0f, 10.0f, 1.0f, 0.0f);
        smoothing.gainSmoothingCoeff = preparedShaper(c.rate, 0.0f, 0.0f, c.speedFactor).gainSmoothingCoeff;
        shaper = smoothing;
        EXPECT_NEAR(samplesUntilCovered(0.5f, shaper.gainDb, 0.0f, 10.0f), samplesFor(0.8), 1.0) << "gain smoothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ShaperOnEveryPath, testing::ValuesIn(runnableKernels()),
                         [](const testing::TestParamInfo<const ShaperKernels*>& path) { return testNameFor(*path.param); });

TEST(TransientShaper, StereoUsesTheLouderChannelAndOneGainForBoth)
{
    const auto drums = TestSignals::drumLike(128 * 200, 48000.0);

    TransientShaper mono = preparedShaper(48000.0, 0.8f, -0.6f);
    auto monoOut = drums;
    TransientShaper stereo = preparedShaper(48000.0, 0.8f, -0.6f);
    auto left = drums, right = drums;
    TransientShaper oneSided = preparedShaper(48000.0, 0.8f, -0.6f);
    auto silentLeft = std::vector<float>(drums.size(), 0.0f), loudRight = drums;

    for (size_t start = 0; start < drums.size(); start += 128)
    {
        mono.processSamples(monoOut.data() + start, nullptr, 128);
        stereo.processSamples(left.data() + start, right.data() + start, 128);
        oneSided.processSamples(silentLeft.data() + start, loudRight.data() + start, 128);
    }

    EXPECT_EQ(monoOut, left) << "mono and stereo with identical channels must agree";
    EXPECT_EQ(left, right);
    EXPECT_EQ(loudRight, monoOut) << "a silent channel must not weaken the detector";
}

TEST(TransientShaper, RecoversFromNonFiniteInput)
{
    TransientShaper shaper = preparedShaper(48000.0, 1.0f, 1.0f);
    auto signal = TestSignals::drumLike(1024, 48000.0);
    signal[5] = NAN;
    signal[300] = INFINITY;

    for (size_t start = 0; start < signal.size(); start += 128)
        shaper.processSamples(signal.data() + start, nullptr, 128);

    EXPECT_TRUE(std::isfinite(shaper.fastEnvelope));
    EXPECT_TRUE(std::isfinite(shaper.gainDb));
    for (size_t i = 384; i < signal.size(); ++i)
        ASSERT_TRUE(std::isfinite(signal[i])) << "sample " << i << " after the bad input's sub-block";
}

// The optimised processing on every path against the plain per-sample law, on long varied
// material: the envelopes agree exactly and the applied gain within 1e-4 dB.
struct ReferenceCase
{
    double sampleRate;
    float attack, sustain, speedFactor;
    bool stereo;
    int runLength;
};

class ShaperMatchesReference : public testing::TestWithParam<std::tuple<ReferenceCase, const ShaperKernels*>>
{
};

TEST_P(ShaperMatchesReference, OnDrumsAndDecays)
{
    const auto& c = std::get<0>(GetParam());
    const int length = static_cast<int>(c.sampleRate * 4);
    auto drums = TestSignals::drumLike(length, c.sampleRate, 3);
    const auto decay = TestSignals::decayIntoDenormals(length / 4, c.sampleRate);
    std::copy(decay.begin(), decay.end(), drums.begin() + length / 2);
    const auto other = TestSignals::drumLike(length, c.sampleRate, 11);

    auto fastLeft = drums, fastRight = other, refLeft = drums, refRight = other;
    TransientShaper fast = preparedShaper(c.sampleRate, c.attack, c.sustain, c.speedFactor);
    fast.kernels = std::get<1>(GetParam());
    TransientShaper reference = fast;
    float worstGainDb = 0.0f;

    for (int start = 0; start < length; start += c.runLength)
    {
        const int n = std::min(c.runLength, length - start);
        fast.processSamples(fastLeft.data() + start, c.stereo ? fastRight.data() + start : nullptr, n);
        referenceProcessSamples(reference, refLeft.data() + start, c.stereo ? refRight.data() + start : nullptr, n);
        ASSERT_EQ(fast.fastEnvelope, reference.fastEnvelope) << "at sample " << start;
        ASSERT_EQ(fast.slowEnvelope, reference.slowEnvelope) << "at sample " << start;
        worstGainDb = std::max(worstGainDb, std::abs(fast.gainDb - reference.gainDb));
        ASSERT_NEAR(fast.gainDb, reference.gainDb, 1e-4f) << "at sample " << start;
        ASSERT_NEAR(fast.fastLevelDb, reference.fastLevelDb, 1e-4f) << "at sample " << start;
    }

    float worstDb = 0.0f;
    for (int i = 0; i < length; ++i)
        if (refLeft[static_cast<size_t>(i)] != 0.0f && std::isnormal(refLeft[static_cast<size_t>(i)]))
            worstDb = std::max(worstDb, std::abs(20.0f * std::log10(fastLeft[static_cast<size_t>(i)] / refLeft[static_cast<size_t>(i)])));
    EXPECT_LT(worstDb, 1e-4f);
    RecordProperty("worstSampleDb", std::to_string(worstDb));
    RecordProperty("worstGainDb", std::to_string(worstGainDb));
    std::printf("worst difference: %.3g dB per sample, %.3g dB of smoothed gain\n", worstDb, worstGainDb);
}

INSTANTIATE_TEST_SUITE_P(Settings, ShaperMatchesReference,
                         testing::Combine(testing::Values(ReferenceCase { 48000.0, 1.0f, 1.0f, 1.0f, true, 128 },
                                                          ReferenceCase { 44100.0, -1.0f, -1.0f, 0.5f, false, 128 },
                                                          ReferenceCase { 96000.0, 0.37f, -0.81f, 2.0f, true, 128 },
                                                          ReferenceCase { 96000.0, 1.0f, -1.0f, 0.5f, true, 128 },
                                                          ReferenceCase { 48000.0, -0.6f, 0.45f, 1.3f, true, 37 },
                                                          ReferenceCase { 44100.0, 0.8f, -0.3f, 1.0f, true, 5 },
                                                          ReferenceCase { 48000.0, 1.0f, 0.0f, 1.0f, false, 1000 }),
                                          testing::ValuesIn(runnableKernels())),
                         [](const testing::TestParamInfo<std::tuple<ReferenceCase, const ShaperKernels*>>& path) {
                             return std::to_string(path.index) + "_" + testNameFor(*std::get<1>(path.param));
                         });
