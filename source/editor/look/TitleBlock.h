#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the header's title block puts the emblem, the wordmark and the product name. An image that
// is missing takes no room, so the name moves left.
struct TitleBlock
{
    juce::Rectangle<int> emblem, wordmark, title; // empty when not drawn

    static TitleBlock layout(juce::Rectangle<int> titleArea, bool hasEmblem, bool hasWordmark);
};
