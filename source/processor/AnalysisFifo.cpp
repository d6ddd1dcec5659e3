/*
 * Passes records from producer to consumer through the ring's indices, with running totals beside
 * them. A reset only marks a total; the next read skips records up to that mark before copying.
 */
#include "processor/AnalysisFifo.h"

#include <algorithm>

void AnalysisFifo::push(const HistoryPoint& point) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite(1, start1, size1, start2, size2);

    // A dropped record must not raise pushed, or a later reset would discard too far.
    if (size1 + size2 < 1)
        return;

    slots[static_cast<size_t>(size1 > 0 ? start1 : start2)] = point;
    fifo.finishedWrite(1);
    // Only the producer writes pushed, so a separate load and store lose no count.
    pushed.store(pushed.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void AnalysisFifo::dropDiscardedRecords() noexcept
{
    // Every record before discardBefore was pushed, and published, before the reset stored it.
    const auto until = discardBefore.load(std::memory_order_acquire);
    if (consumed >= until)
        return;

    // With 60 consumed and a reset at 100, 40 records go; later ones remain.
    const auto stale = static_cast<int>(std::min<std::uint64_t>(until - consumed, static_cast<std::uint64_t>(fifo.getNumReady())));
    fifo.finishedRead(stale);
    consumed += static_cast<std::uint64_t>(stale);
}

int AnalysisFifo::read(HistoryPoint* destination, int maxCount) noexcept
{
    dropDiscardedRecords();

    const int count = std::min(fifo.getNumReady(), maxCount);
    if (count <= 0)
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToRead(count, start1, size1, start2, size2);

    // The run may wrap: 10 records from slot 4090 copy as 6, then 4 from slot 0.
    std::copy_n(slots.begin() + start1, size1, destination);
    std::copy_n(slots.begin() + start2, size2, destination + size1);

    fifo.finishedRead(size1 + size2);
    consumed += static_cast<std::uint64_t>(size1 + size2);
    return size1 + size2;
}
