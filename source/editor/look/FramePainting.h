#pragma once

#include <juce_graphics/juce_graphics.h>

// The window's hardware look, drawn by the editor under its controls: the chassis, a vented rail
// half-visible along each side, a screw in each corner, and the section panels.
namespace FramePainting
{
void drawChassis(juce::Graphics&, juce::Rectangle<float> area, float cornerSize);
// The chassis colour, flat over the area: around the chassis when a host makes the window larger
// than its design.
void drawSurround(juce::Graphics&, juce::Rectangle<float> area);
void drawSideRails(juce::Graphics&, juce::Rectangle<float> area);
void drawRail(juce::Graphics&, juce::Rectangle<float> rail);
void drawScrews(juce::Graphics&, juce::Rectangle<float> area, float inset);
void drawPanel(juce::Graphics&, juce::Rectangle<float> panel, float cornerSize, bool accented);
} // namespace FramePainting
