/*
 * Draws a half-circle level meter. show() takes a level and requests a repaint when the needle's
 * angle changes; paint() then puts down the cached scale from paintScale() and draws the needle,
 * pivot and caption over it. Both painting methods build a VuGeometry from the same local bounds,
 * so arc and needle share one centre and radius.
 */
#include "editor/meters/VorlanVuArc.h"

#include "editor/meters/LevelReadout.h"
#include "editor/JuceVersionCompat.h"
#include "editor/look/Palette.h"
#include "editor/look/VorlanLookAndFeel.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Tied by hand to the mapping in needleAngle(): (-8.7 + 36) / 39 is 0.7, and -pi/2 + 0.7 pi is
// pi/5.
constexpr float redZoneStart = pi / 5.0f; // -8.7 dB

// Where the parts go at a size: the arc in the upper 85 % of the inner area, the caption below.
struct VuGeometry
{
    explicit VuGeometry(juce::Rectangle<float> bounds)
        : x(bounds.getX()), y(bounds.getY()), w(bounds.getWidth()), h(bounds.getHeight())
    {
        // At 120 by 72 from the origin, the inner area is 104 by 60, arcHeight 51, the centre (60,
        // 57) and the radius min(51, 52) = 51. Clamping keeps the radius from going negative at
        // tiny sizes.
        const float innerWidth = std::max(0.0f, w - 16.0f), innerHeight = std::max(0.0f, h - 12.0f);
        const float arcHeight = 0.85f * innerHeight;
        cx = x + 8.0f + 0.5f * innerWidth;
        cy = y + 6.0f + arcHeight;
        radius = std::min(arcHeight, 0.5f * innerWidth);
    }

    float x, y, w, h, cx, cy, radius;
};
} // namespace

VorlanVuArc::VorlanVuArc()
{
    setOpaque(true); // its image holds what shows behind the rounded corners
}

VorlanVuArc::~VorlanVuArc() = default;

void VorlanVuArc::parentSizeChanged()
{
    scaleCache.clear(); // what shows behind the corners may have changed
}

float VorlanVuArc::needleAngle(float levelDb)
{
    // NaN is caught first: jlimit() would pass it on, and show() would then see a changed angle on
    // each call. -16.5 dB gives 0.5, straight up.
    const float n = std::isnan(levelDb) ? 0.0f : juce::jlimit(0.0f, 1.0f, (levelDb + 36.0f) / 39.0f);
    return -pi / 2.0f + n * pi;
}

void VorlanVuArc::paintScale(juce::Graphics& g)
{
    const VuGeometry at(getLocalBounds().toFloat());

    g.setColour(juce::Colour(0xFF030304));
    g.fillRoundedRectangle(at.x, at.y, at.w, at.h, 6.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(at.x + 0.5f, at.y + 0.5f, std::max(0.0f, at.w - 1.0f), std::max(0.0f, at.h - 1.0f), 6.0f, 1.0f);

    const juce::PathStrokeType stroke(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto drawZone = [&](float from, float to, juce::Colour colour) {
        juce::Path zone;
        zone.addCentredArc(at.cx, at.cy, at.radius, at.radius, 0.0f, from, to, true);
        g.setColour(colour);
        g.strokePath(zone, stroke);
    };
    drawZone(-pi / 2.0f, redZoneStart, VorlanLookAndFeel::accentLight);
    drawZone(redZoneStart, pi / 2.0f, Palette::recRed); // second, so its cap covers the join
}

void VorlanVuArc::show(float levelDb)
{
    // Angles are compared, not levels: between -100 and -40 dB the needle rests at its left stop.
    // The level is stored regardless, since the accessibility handler reads valueDb.
    if (needleAngle(levelDb) != needleAngle(valueDb))
        repaint();
    valueDb = levelDb;
}

void VorlanVuArc::paint(juce::Graphics& g)
{
    scaleCache.paintOverParent(*this, g, [this](juce::Graphics& scale) { paintScale(scale); });

    const VuGeometry at(getLocalBounds().toFloat());
    const float a = needleAngle(valueDb);
    g.setColour(Palette::textMain);
    g.drawLine(at.cx, at.cy, at.cx + 0.92f * at.radius * std::sin(a), at.cy - 0.92f * at.radius * std::cos(a), 2.0f);
    g.fillEllipse(at.cx - 2.0f, at.cy - 2.0f, 4.0f, 4.0f);

    // The caption last, over the needle where they meet.
    const float captionHeight = std::min(at.h, 14.0f);
    g.setColour(Palette::textDim);
    g.setFont(JuceVersionCompat::fontOf(nullptr, 11.0f).withExtraKerningFactor(0.1f));
    g.drawText("VU", juce::Rectangle<float>(at.x, at.y + at.h - captionHeight, at.w, captionHeight),
               juce::Justification::centred, true);
}

std::unique_ptr<juce::AccessibilityHandler> VorlanVuArc::createAccessibilityHandler()
{
    return LevelReadout::makeHandler(*this, [this] { return valueDb; });
}
