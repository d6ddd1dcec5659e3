#include "AnalysisFifo.h"
#include "VorlanPulvexProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// One producer and one consumer at full speed: every record that arrives is complete, in order,
// and nothing arrives twice. Records the producer pushes into a full ring are dropped, so the
// producer waits for room (as an audio thread would not) to make every record arrive.
TEST(AnalysisFifoConcurrency, ProducerAndConsumerKeepOrderAndContent)
{
    constexpr int total = 400000;
    AnalysisFifo fifo;
    std::atomic<bool> failed { false };

    std::thread producer([&] {
        for (int i = 0; i < total; ++i)
        {
            while (fifo.getNumReady() >= AnalysisFifo::historyCapacity - 1 && ! failed)
                std::this_thread::yield();
            fifo.push({ static_cast<float>(i), static_cast<float>(i % 25) - 12.0f });
        }
    });

    int expected = 0;
    HistoryPoint buffer[256];
    while (expected < total && ! failed)
    {
        const int n = fifo.read(buffer, 256);
        for (int k = 0; k < n; ++k, ++expected)
            if (buffer[k].levelDb != static_cast<float>(expected)
                || buffer[k].gainDb != static_cast<float>(expected % 25) - 12.0f)
            {
                ADD_FAILURE() << "record " << expected << " arrived as {" << buffer[k].levelDb << ", "
                              << buffer[k].gainDb << "}";
                failed = true;
                break;
            }
        if (n == 0)
            std::this_thread::yield();
    }

    producer.join();
    EXPECT_EQ(expected, total);
    EXPECT_EQ(fifo.read(buffer, 256), 0);
}

// The producer resets the ring (as prepareToPlay does) between runs of pushes while the consumer
// reads. Records carry rising numbers: one that arrives twice, or out of order, is a stale record
// taken for a new one.
TEST(AnalysisFifoConcurrency, ResetWhileReadingNeverRepeatsARecord)
{
    AnalysisFifo fifo;
    std::atomic<bool> producerDone { false };

    std::thread producer([&] {
        int next = 0;
        for (int run = 0; run < 2000; ++run)
        {
            fifo.reset();
            for (int i = 0; i < 300; ++i, ++next)
                fifo.push({ static_cast<float>(next), 0.0f });
        }
        fifo.reset();
        producerDone = true;
    });

    float last = -1.0f;
    int outOfOrder = 0;
    HistoryPoint buffer[256];
    while (! producerDone)
    {
        const int n = fifo.read(buffer, 256);
        for (int k = 0; k < n; ++k)
        {
            outOfOrder += buffer[k].levelDb <= last ? 1 : 0;
            last = buffer[k].levelDb;
        }
    }
    producer.join();
    EXPECT_EQ(outOfOrder, 0) << "records arrived again or out of order";
    EXPECT_EQ(fifo.read(buffer, 256), 0) << "records from before the last reset arrived";
}

// The host restarts playback (prepareToPlay, then blocks) while the window drains the feed. Every
// record that arrives is one the shaper wrote, whole; after the last restart nothing from before it
// arrives. Run under ThreadSanitizer, this also shows that the two sides never touch a slot at once.
TEST(AnalysisFifoConcurrency, PrepareToPlayWhileTheWindowDrains)
{
    VorlanPulvexProcessor processor;
    processor.prepareToPlay(48000.0, 512);
    std::atomic<bool> audioDone { false };

    std::thread audio([&] {
        juce::AudioBuffer<float> buffer(2, 512);
        juce::MidiBuffer midi;
        for (int restart = 0; restart < 200; ++restart)
        {
            processor.prepareToPlay(48000.0, 512);
            for (int block = 0; block < 20; ++block)
            {
                for (int channel = 0; channel < 2; ++channel)
                    buffer.clear(channel, 0, 512);
                processor.processBlock(buffer, midi);
            }
        }
        processor.prepareToPlay(48000.0, 512);
        audioDone = true;
    });

    HistoryPoint history[VorlanPulvexProcessor::maxHistoryRead];
    int foreign = 0;
    while (! audioDone)
    {
        const int n = processor.readHistory(history);
        for (int k = 0; k < n; ++k)
            foreign += history[k].gainDb == 0.0f && history[k].levelDb <= -99.0f ? 0 : 1;
    }
    audio.join();
    EXPECT_EQ(foreign, 0) << "records arrived that the shaper did not write for silence";
    EXPECT_EQ(processor.readHistory(history), 0) << "records from before the last prepareToPlay arrived";
}
