/*
 * Pushes numbered records into the ring and reads them back on one thread, checking order, batch
 * sizes, overflow, wrap-around and reset. Each test builds its own fifo, fills it through
 * numbered, empties it through drain and hands the result to expectNumberedFrom. A lost, repeated
 * or reordered record therefore shows as a break in the count.
 */
#include "processor/AnalysisFifo.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
HistoryPoint numbered(int n)
{
    // The gain mirrors the level with opposite sign, so swapped fields or halves of two different
    // records fail the comparison.
    return { static_cast<float>(n), static_cast<float>(-n) };
}

// Reads in calls of up to 256, as the editor does; returns the size of each call.
std::vector<int> drain(AnalysisFifo& fifo, std::vector<HistoryPoint>& out)
{
    std::vector<int> sizes;
    HistoryPoint buffer[256];
    for (;;)
    {
        const int n = fifo.read(buffer, 256);
        sizes.push_back(n);
        out.insert(out.end(), buffer, buffer + n);
        // A short call means the ring is empty. When the count is an exact multiple of 256, one
        // more call returns 0, and that 0 is recorded too.
        if (n < 256)
            return sizes;
    }
}

void expectNumberedFrom(const std::vector<HistoryPoint>& points, int first)
{
    // An empty vector passes without a single check, so callers establish the size as well.
    for (size_t i = 0; i < points.size(); ++i)
    {
        ASSERT_EQ(points[i].levelDb, static_cast<float>(first + static_cast<int>(i))) << "record " << i;
        ASSERT_EQ(points[i].gainDb, -static_cast<float>(first + static_cast<int>(i))) << "record " << i;
    }
}
} // namespace

TEST(AnalysisFifo, DefaultRecordMeansNoMeasurement)
{
    const HistoryPoint point;
    // Lies below the -100 dB that processed silence settles at, so an unwritten record differs
    // from a silent one.
    EXPECT_EQ(point.levelDb, -120.0f);
    EXPECT_EQ(point.gainDb, 0.0f);
    EXPECT_EQ(sizeof(HistoryPoint), 8u);
}

TEST(AnalysisFifo, DeliversInBatchesOfAtMost256OldestFirst)
{
    AnalysisFifo fifo;
    for (int i = 0; i < 300; ++i)
        fifo.push(numbered(i));

    std::vector<HistoryPoint> out;
    EXPECT_EQ(drain(fifo, out), (std::vector<int> { 256, 44 }));
    expectNumberedFrom(out, 0);
    HistoryPoint spare;
    EXPECT_EQ(fifo.read(&spare, 256), 0);
}

TEST(AnalysisFifo, FullRingKeepsTheOldestAndDropsTheRest)
{
    AnalysisFifo fifo;
    for (int i = 0; i < 5000; ++i)
        fifo.push(numbered(i));
    EXPECT_EQ(fifo.getNumReady(), AnalysisFifo::historyCapacity - 1);

    std::vector<HistoryPoint> out;
    const auto sizes = drain(fifo, out);
    // 4095 records make 15 full calls (3840) and a last one of 255.
    EXPECT_EQ(sizes.size(), 16u);
    EXPECT_EQ(sizes.back(), 255);
    ASSERT_EQ(out.size(), 4095u);
    expectNumberedFrom(out, 0);

    fifo.push(numbered(7000));
    out.clear();
    drain(fifo, out);
    ASSERT_EQ(out.size(), 1u) << "pushes are accepted again once drained";
    expectNumberedFrom(out, 7000);
}

TEST(AnalysisFifo, ReadsAcrossTheWrapInOrder)
{
    AnalysisFifo fifo;
    std::vector<HistoryPoint> out;
    for (int i = 0; i < 4000; ++i)
        fifo.push(numbered(i));
    drain(fifo, out); // read and write indices now stand at 4000

    // From index 4000, 96 records fill the 4096-slot ring to its end and the other 104 continue at
    // its start.
    for (int i = 0; i < 200; ++i)
        fifo.push(numbered(10000 + i));
    out.clear();
    drain(fifo, out);
    ASSERT_EQ(out.size(), 200u);
    expectNumberedFrom(out, 10000);
}

TEST(AnalysisFifo, ResetDiscardsPendingRecords)
{
    AnalysisFifo fifo;
    for (int i = 0; i < 10; ++i)
        fifo.push(numbered(i));
    fifo.reset();

    HistoryPoint buffer[256];
    EXPECT_EQ(fifo.read(buffer, 256), 0);
    fifo.push(numbered(42));
    ASSERT_EQ(fifo.read(buffer, 256), 1);
    EXPECT_EQ(buffer[0].levelDb, 42.0f);
}

// The reader drops what a reset discarded; records pushed after the reset all arrive, also across
// the end of the ring and after several resets without a read.
TEST(AnalysisFifo, RecordsPushedAfterAResetArriveWhole)
{
    AnalysisFifo fifo;
    std::vector<HistoryPoint> out;
    for (int i = 0; i < 4000; ++i)
        fifo.push(numbered(i));
    drain(fifo, out);

    for (int i = 0; i < 300; ++i)
        fifo.push(numbered(i));
    fifo.reset();
    // This lone record sits between two resets; if the second failed to discard it, -1 would come
    // out ahead of 5000.
    fifo.push(numbered(-1));
    fifo.reset();
    for (int i = 0; i < 200; ++i)
        fifo.push(numbered(5000 + i));

    out.clear();
    EXPECT_EQ(drain(fifo, out), std::vector<int>({ 200 }));
    expectNumberedFrom(out, 5000);
}
