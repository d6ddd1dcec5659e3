#pragma once

// The body of the shaper's kernels, included by one file per instruction set (which sets
// PULVEX_KERNEL_AVX2 to 0 or 1 first) and compiled there with that set's options. Everything here
// has internal linkage, so that no function compiled for a wider set can stand in for one of
// another file.

#include "processor/EnvelopePair.h"
#include "processor/GainLawConstants.h"
#include "processor/ShaperKernels.h"
#include "processor/SimdVector.h"

#include <algorithm>

namespace
{
using namespace GainLawConstants;

static_assert(ShapingRun::maxLength % Vec::width == 0);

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

// The smoothing of a vector of targets (see GainLaw), given the gain before them in every lane of
// carried, which then receives the last gain. Every gain is limited again, because a steady target
// of ±12 dB may otherwise come out one rounding step beyond.
inline Vec smoothed(Vec targets, Vec& carried, const GainLaw& law) noexcept
{
    static_assert(Vec::width <= GainLaw::maxWidth);
    Vec sum = targets * Vec::broadcast(law.c);
    sum = mulAdd(shiftedUp<1>(sum), Vec::broadcast(law.carriedWeights[0]), sum);
    sum = mulAdd(shiftedUp<2>(sum), Vec::broadcast(law.carriedWeights[1]), sum);
#if PULVEX_KERNEL_AVX2
    sum = mulAdd(shiftedUp<4>(sum), Vec::broadcast(law.carriedWeights[3]), sum);
#endif
    const Vec gains = mulAdd(Vec::load(law.carriedWeights), carried, sum);
    const Vec limited = lesser(greater(gains, Vec::broadcast(-maxGainDb)), Vec::broadcast(maxGainDb));
    carried = lastLaneInEvery(limited);
    return limited;
}

// The followers are a long serial chain that leaves most of the processor idle; the gain work hangs
// on no part of that chain but its results. So the two run as a software pipeline over vectors of
// samples: while the followers step through one vector, the gain work of earlier vectors goes on in
// four stages (targets, smoothing, exponential, multiply), each on a different vector, whose input
// the stage before produced in the previous round. The processor then finds every stage's input
// ready and runs it beside the followers, instead of queueing work that waits on work that waits.
// The stages come between groups of follower steps, so that neither crowds out the other. The
// targets are read two vectors behind the followers: by then the envelopes have left the store
// queue. Past the end of the run the last vector takes the last sample's envelopes.
void shapeRun(const ShapingRun& run, Followers& followers, const GainLaw& law, float& gainDb, float* left,
              float* right) noexcept
{
    constexpr int lead = 2;   // vectors between the followers and the targets
    constexpr int stages = 4; // targets, smoothing, exponential, multiply
    static_assert(Vec::width % stages == 0);
    constexpr int stepsPerGroup = Vec::width / stages;
    const int numSamples = run.numSamples;
    const int wholeVectors = numSamples / Vec::width;
    const int vectors = (numSamples + Vec::width - 1) / Vec::width;
    const auto inRun = [vectors](int vector) { return vector >= 0 && vector < vectors; };

    EnvelopePair pair(followers);
    float envelopes[2 * ShapingRun::maxLength];
    const float* nextPower = run.powers;
    float* nextEnvelopes = envelopes;
    const auto followSteps = [&](int count) {
        for (int i = 0; i < count; ++i)
            pair.follow(nextPower[i], nextEnvelopes + 2 * i);
        nextPower += count;
        nextEnvelopes += 2 * count;
    };

    Vec targets = Vec::broadcast(0.0f), gains = targets, factors = targets;
    Vec carried = Vec::broadcast(gainDb);
    const auto target = [&](int vector) {
        Vec fast, slow;
        Vec::loadPairs(envelopes + 2 * vector * Vec::width, fast, slow);
        targets = targetGainDb(fast, slow, law);
    };
    const auto smooth = [&] { gains = smoothed(targets, carried, law); };
    const auto exponential = [&] { factors = expOf(gains * Vec::broadcast(dbToNaturalExponent)); };
    const auto multiply = [&](int vector) {
        const int first = vector * Vec::width;
        const int count = std::min(Vec::width, numSamples - first);
        if (count == Vec::width)
        {
            (Vec::load(left + first) * factors).store(left + first);
            if (right != nullptr)
                (Vec::load(right + first) * factors).store(right + first);
            return;
        }
        float laneValues[Vec::width];
        factors.store(laneValues);
        for (int i = 0; i < count; ++i)
        {
            left[first + i] *= laneValues[i];
            if (right != nullptr)
                right[first + i] *= laneValues[i];
        }
    };

    // Each round's stages take what the round before left, so they run from the last to the first.
    const auto runStages = [&](int round, auto&& betweenStages) {
        betweenStages();
        if (inRun(round - lead - 3))
            multiply(round - lead - 3);
        betweenStages();
        if (inRun(round - lead - 2))
            exponential();
        betweenStages();
        if (inRun(round - lead - 1))
            smooth();
        betweenStages();
        if (inRun(round - lead))
            target(round - lead);
    };
    int round = 0;
    for (; round < wholeVectors; ++round)
        runStages(round, [&] { followSteps(stepsPerGroup); });

    // The last, partial vector is followed whole and padded with its last sample's envelopes.
    const int tail = numSamples - wholeVectors * Vec::width;
    if (tail > 0)
    {
        followSteps(tail);
        for (int i = numSamples; i < vectors * Vec::width; ++i)
        {
            envelopes[2 * i] = envelopes[2 * numSamples - 2];
            envelopes[2 * i + 1] = envelopes[2 * numSamples - 1];
        }
    }
    for (; round < vectors + lead + stages - 1; ++round)
        runStages(round, [] {});
    pair.store(followers);

    // The gains of the last vector are still at hand: the run's last sample carries over.
    float lastGains[Vec::width];
    gains.store(lastGains);
    gainDb = lastGains[numSamples - 1 - (vectors - 1) * Vec::width];
}
} // namespace
