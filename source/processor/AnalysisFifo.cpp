#include "AnalysisFifo.h"

#include <algorithm>

void AnalysisFifo::push(const HistoryPoint& point) noexcept
{
    int start1, size1, start2, size2;
    fifo.prepareToWrite(1, start1, size1, start2, size2);

    if (size1 + size2 < 1)
        return;

    slots[static_cast<size_t>(size1 > 0 ? start1 : start2)] = point;
    fifo.finishedWrite(1);
}

int AnalysisFifo::read(HistoryPoint* destination, int maxCount) noexcept
{
    const int count = std::min(fifo.getNumReady(), maxCount);
    if (count <= 0)
        return 0;

    int start1, size1, start2, size2;
    fifo.prepareToRead(count, start1, size1, start2, size2);

    std::copy_n(slots.begin() + start1, size1, destination);
    std::copy_n(slots.begin() + start2, size2, destination + size1);

    fifo.finishedRead(size1 + size2);
    return size1 + size2;
}
