#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// How the window's design fits the size a host gives it. Between the limits the design takes the
// whole window. Narrower or lower than the smallest size, the design is laid out at the smallest and
// scaled down to fit, its proportions kept, so that nothing is cut off; wider or higher than the
// largest, it is laid out at the largest and centred, the chassis colour around it, so that nothing
// is laid out past its design. A size of zero or less in either direction is no size.
struct WindowFit
{
    struct Limits
    {
        int minWidth, minHeight, maxWidth, maxHeight;
    };

    juce::Rectangle<int> design;     // the size the window's parts are laid out at, from (0, 0)
    juce::AffineTransform placement; // from the design onto the window

    bool fillsWindow() const noexcept { return placement.isIdentity(); }

    // Empty when the size is no size.
    static std::optional<WindowFit> forSize(int width, int height, const Limits& limits);
};
