#pragma once

#include "HistoryPoint.h"

#include <juce_core/juce_core.h>

#include <array>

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

    // Discards everything pending.
    void reset() noexcept { fifo.reset(); }

private:
    juce::AbstractFifo fifo { historyCapacity };
    std::array<HistoryPoint, historyCapacity> slots {};
};
