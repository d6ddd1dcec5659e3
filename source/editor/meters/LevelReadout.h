#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What a screen reader hears of the output meters: a read-only level, "-12.3 dB", or "silence" at
// the floor of -100 dB and below.
namespace LevelReadout
{
juce::String text(float levelDb);

std::unique_ptr<juce::AccessibilityHandler> makeHandler(juce::Component& meter, std::function<float()> levelDb);
} // namespace LevelReadout
