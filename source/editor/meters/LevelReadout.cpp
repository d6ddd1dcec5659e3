/*
 * Turns a meter level into spoken text and wraps it in an accessibility value that takes the level
 * from a callback, not from a stored number.
 */
#include "editor/meters/LevelReadout.h"

#include "editor/controls/ReadOnlyTextValue.h"

namespace LevelReadout
{
juce::String text(float levelDb)
{
    constexpr float silenceDb = -100.0f;
    // The test comes before rounding: -99.96 is above the floor and reads "-100.0 dB", not
    // "silence".
    return levelDb <= silenceDb ? juce::String("silence") : juce::String(levelDb, 1) + " dB";
}

std::unique_ptr<juce::AccessibilityHandler> makeHandler(juce::Component& meter, std::function<float()> levelDb)
{
    return std::make_unique<juce::AccessibilityHandler>(
        meter, juce::AccessibilityRole::progressBar, juce::AccessibilityActions {},
        juce::AccessibilityHandler::Interfaces { std::make_unique<ReadOnlyTextValue>([levelDb = std::move(levelDb)] {
            return text(levelDb());
        }) });
}
} // namespace LevelReadout
