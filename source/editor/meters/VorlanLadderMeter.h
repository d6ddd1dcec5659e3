#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A vertical ladder of 16 segments of 3 dB, from -48 dB (none lit) to 0 dB (all lit): accent,
// then yellow from -13.5 dB, then red from -4.5 dB. Passive: it draws the value it was last given.
class VorlanLadderMeter : public juce::Component
{
public:
    VorlanLadderMeter();
    ~VorlanLadderMeter() override;

    void paint(juce::Graphics&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    static constexpr int numSegments = 16;

    // Segments lit at a level: 16 x (level + 48) / 48, rounded with ties to even.
    static int litSegments(float levelDb);

    // Takes a new level, and repaints only when the segments it lights change.
    void show(float levelDb);

    float valueDb = -100.0f;
};
