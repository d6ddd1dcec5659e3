#pragma once

#include "editor/look/ScaledImageCache.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A half-circle scale with a needle, linear in dB from -36 dB (nine o'clock) to +3 dB (three
// o'clock), red from -8.7 dB. Passive: it draws the value it was last given.
class VorlanVuArc : public juce::Component
{
public:
    VorlanVuArc();
    ~VorlanVuArc() override;

    void paint(juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void parentSizeChanged() override;

    // The needle's angle in radians clockwise from twelve o'clock for a level.
    static float needleAngle(float levelDb);

    // Takes a new level, and repaints only when the needle moves.
    void show(float levelDb);

    float valueDb = -100.0f;

private:
    void paintScale(juce::Graphics& g);

    // The body and the two zones, which only change with the size, drawn once over what shows behind
    // the rounded corners; the needle and the caption are drawn over it on each repaint.
    ScaledImageCache scaleCache;
};
