/*
 * Cuts the title area from the left: each image present takes its width and a gap, and the name
 * gets what remains.
 */
#include "editor/look/TitleBlock.h"

TitleBlock TitleBlock::layout(juce::Rectangle<int> t, bool hasEmblem, bool hasWordmark)
{
    constexpr int maxWordmarkWidth = 200;
    TitleBlock block;
    if (hasEmblem)
    {
        const int side = std::min(t.getWidth(), t.getHeight());
        block.emblem = { t.getX(), t.getY(), side, t.getHeight() };
        t.removeFromLeft(side);
        t.removeFromLeft(8);
    }
    if (hasWordmark)
    {
        // With an emblem, 300 by 40 leaves 252 here: 200 for the wordmark, 34 for the name.
        const int width = std::min(t.getWidth(), maxWordmarkWidth);
        block.wordmark = { t.getX(), t.getY() + 7, width, std::max(t.getHeight() - 14, 0) };
        t.removeFromLeft(width);
        t.removeFromLeft(18);
    }
    block.title = t;
    return block;
}
