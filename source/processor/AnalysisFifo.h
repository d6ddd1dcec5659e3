#pragma once

#include "processor/HistoryPoint.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>

// Lock-free ring of analysis records with one producer (the audio thread) and one consumer (the
// editor's timer). A full ring drops new records rather than overwrite unread ones or block.
class AnalysisFifo
{
public:
    static constexpr int historyCapacity = 4096; // one slot stays free: at most 4095 pending

    void push(const HistoryPoint& point) noexcept;

    // Copies up to maxCount of the oldest pending records to destination and releases them.
    int read(HistoryPoint* destination, int maxCount) noexcept;

    int getNumReady() const noexcept { return fifo.getNumReady(); }

    // Producer side (never while push runs): everything pushed so far is discarded. The indices
    // belong to the consumer, which may be reading at this moment, so the consumer drops the records
    // itself on its next read; moving the indices from here could hand it stale records as new.
    void reset() noexcept { discardBefore.store(pushed.load(std::memory_order_relaxed), std::memory_order_release); }

private:
    void dropDiscardedRecords() noexcept;

    juce::AbstractFifo fifo { historyCapacity };
    std::array<HistoryPoint, historyCapacity> slots {};

    // Records counted since construction: the producer's successful pushes, the point before which
    // a reset discards them, and the consumer's reads and drops.
    std::atomic<std::uint64_t> pushed { 0 };
    std::atomic<std::uint64_t> discardBefore { 0 };
    std::uint64_t consumed = 0;
};
