#include "editor/meters/VorlanLadderMeter.h"

#include "editor/meters/LevelReadout.h"
#include "editor/look/Palette.h"
#include "editor/look/VorlanLookAndFeel.h"

#include <cmath>

// It fills its whole area, so nothing behind it is painted again when it repaints.
VorlanLadderMeter::VorlanLadderMeter()
{
    setOpaque(true);
}

VorlanLadderMeter::~VorlanLadderMeter() = default;

int VorlanLadderMeter::litSegments(float levelDb)
{
    // A level that is not a number shows as silence rather than as an undefined segment count.
    const float x = std::isnan(levelDb) ? 0.0f : juce::jlimit(0.0f, 1.0f, (levelDb + 48.0f) / 48.0f);
    return static_cast<int>(std::nearbyint(static_cast<double>(16.0f * x))); // ties to even
}

void VorlanLadderMeter::show(float levelDb)
{
    if (litSegments(levelDb) != litSegments(valueDb))
        repaint();
    valueDb = levelDb;
}

void VorlanLadderMeter::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black);

    const int lit = litSegments(valueDb);
    const auto bounds = getLocalBounds();
    const int segmentHeight = std::max(1, (bounds.getHeight() - 15) / numSegments);
    const int pitch = segmentHeight + 1; // one dark pixel between segments

    for (int i = 0; i < numSegments; ++i)
    {
        const int top = bounds.getY() + bounds.getHeight() + 1 - (i + 1) * pitch;
        const juce::Colour zone = i <= 10 ? VorlanLookAndFeel::accentLight
                                  : i <= 13 ? juce::Colours::yellow
                                            : Palette::recRed;
        g.setColour(i < lit ? zone : Palette::textDim.withAlpha(0.15f));
        g.fillRect(bounds.getX(), top, bounds.getWidth(), segmentHeight);
    }
}

std::unique_ptr<juce::AccessibilityHandler> VorlanLadderMeter::createAccessibilityHandler()
{
    return LevelReadout::makeHandler(*this, [this] { return valueDb; });
}
