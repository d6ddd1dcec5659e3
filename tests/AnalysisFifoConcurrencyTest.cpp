#include "processor/AnalysisFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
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
// reads. Each record carries a rising number and a gain made from it: one that arrives twice, out of
// order, or torn (its level from one record, its gain from another) is a stale record taken for a
// new one. The producer goes on until the consumer has seen many reads overlap a reset (or for ten
// seconds, on a machine too busy to run both at once), so that the case the test is for happened.
TEST(AnalysisFifoConcurrency, ResetWhileReadingNeverRepeatsOrTearsARecord)
{
    constexpr int wantedOverlaps = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto gainFor = [](float number) { return -std::fmod(number, 97.0f) - 0.5f; };
    AnalysisFifo fifo;
    std::atomic<int> resets { 0 }, overlaps { 0 };
    std::atomic<bool> producerDone { false };

    std::thread producer([&] {
        int next = 0;
        // Numbered while a float holds every whole number exactly.
        while (overlaps < wantedOverlaps && std::chrono::steady_clock::now() < deadline && next < (1 << 24) - 300)
        {
            fifo.reset();
            ++resets;
            for (int i = 0; i < 300; ++i, ++next)
                fifo.push({ static_cast<float>(next), gainFor(static_cast<float>(next)) });
        }
        fifo.reset();
        producerDone = true;
    });

    float last = -1.0f;
    int outOfOrder = 0, torn = 0;
    HistoryPoint buffer[256];
    while (! producerDone)
    {
        const int resetsBefore = resets.load();
        const int n = fifo.read(buffer, 256);
        if (n > 0 && resets.load() != resetsBefore)
            ++overlaps;
        for (int k = 0; k < n; ++k)
        {
            outOfOrder += buffer[k].levelDb <= last ? 1 : 0;
            torn += buffer[k].gainDb == gainFor(buffer[k].levelDb) ? 0 : 1;
            last = buffer[k].levelDb;
        }
    }
    producer.join();
    EXPECT_GT(overlaps.load(), 0) << "no read overlapped a reset: the test proved nothing";
    EXPECT_EQ(outOfOrder, 0) << "records arrived again or out of order";
    EXPECT_EQ(torn, 0) << "records arrived torn";
    EXPECT_EQ(fifo.read(buffer, 256), 0) << "records from before the last reset arrived";
}
