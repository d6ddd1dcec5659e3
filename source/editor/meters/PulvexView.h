#pragma once

#include "editor/look/ScaledImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

// The last 900 analysis points in two lanes: the signal level above as a filled area (0 to
// -72 dBFS), the applied gain below as bars from the centre line (+12 to -12 dB), up in the accent
// colour, down in red. It stores what it is given and draws it; the newest point is on the right.
class PulvexView : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr int historyLength = 900;

    PulvexView();
    ~PulvexView() override;

    // Appends count points; point k is (levelsDb[k], gainsDb[k]). Values are kept as delivered.
    void pushHistory(const float* levelsDb, const float* gainsDb, int count);

    void paint(juce::Graphics&) override;
    // A picture to a screen reader: its title, and its hover tip as the description of what it shows.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void parentSizeChanged() override;

    int getNumFilled() const noexcept { return numFilled; }

private:
    void paintScales(juce::Graphics& g);

    // Point i of the visible history, i = 0 the oldest.
    int ringIndex(int i) const noexcept { return (writePos - numFilled + 2 * historyLength + i) % historyLength; }

    std::array<float, historyLength> levelHistory {};
    std::array<float, historyLength> gainHistory {};
    int writePos = 0;
    int numFilled = 0;

    // The background, the scales and their labels, which only change with the size: drawn once per
    // size and display scale, then copied on each repaint under the live lanes. In a window it holds
    // what the window shows behind the rounded corners too, so that the view covers its whole area
    // and nothing behind it is painted again when it repaints.
    ScaledImageCache scalesCache;
};
