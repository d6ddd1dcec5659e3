#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/RealtimeGuard.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The guard itself must catch what it is meant to catch, or a clean result below means nothing.
TEST(RealtimeSafety, GuardCatchesAllocationAndLocking)
{
    RealtimeGuard::clear();
    {
        RealtimeGuard guard;
        std::vector<int> grows(100);
        juce::CriticalSection lock;
        const juce::ScopedLock locked(lock);
        juce::ignoreUnused(grows);
    }
    EXPECT_GE(RealtimeGuard::violations(), 2);
    EXPECT_EQ(RealtimeGuard::firstViolation(), "operator new");
    RealtimeGuard::clear();
}

// After prepareToPlay, processing allocates nothing, locks nothing and waits for nothing, whatever
// the host does with the parameters, the block size or the channel count in between.
TEST(RealtimeSafety, ProcessBlockNeverAllocatesOrLocks)
{
    constexpr double rate = 48000.0;
    constexpr int maxBlock = 2048;
    const auto drums = TestSignals::drumLike(static_cast<int>(rate) * 2, rate);

    std::mt19937 rng(5);
    std::uniform_int_distribution<int> blockSize(0, maxBlock);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const char* const ids[] = { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim,
                                ParamIds::bypass };

    for (const int channels : { 1, 2 })
    {
        VorlanPulvexProcessor processor;
        processor.prepareToPlay(rate, maxBlock);
        juce::AudioBuffer<float> buffer(channels, maxBlock);
        juce::MidiBuffer midi;
        HistoryPoint history[VorlanPulvexProcessor::maxHistoryRead];

        RealtimeGuard::clear();
        size_t position = 0;
        for (int blockIndex = 0; blockIndex < 2000; ++blockIndex)
        {
            // The host moves parameters from its own threads; here, between blocks.
            if (blockIndex % 3 == 0)
            {
                auto* parameter = processor.parameters.getParameter(ids[static_cast<size_t>(blockIndex / 3) % 5]);
                parameter->setValueNotifyingHost(unit(rng));
            }

            const int n = blockSize(rng);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < n; ++i)
                    buffer.setSample(c, i, drums[(position + static_cast<size_t>(i)) % drums.size()]);
            position += static_cast<size_t>(n);

            juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), channels, n);
            {
                RealtimeGuard guard;
                processor.processBlock(block, midi);
            }
            while (processor.readHistory(history) > 0)
            {
            }
        }

        EXPECT_EQ(RealtimeGuard::violations(), 0)
            << channels << " channels: first forbidden call was " << RealtimeGuard::firstViolation();
    }
}
