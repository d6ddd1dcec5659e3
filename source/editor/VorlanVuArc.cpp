/*
 * Draws a level in decibels as a needle over a half circle. On each call paint works out the
 * geometry from the component's current bounds, strokes the two coloured zones and asks
 * needleAngle where the needle for valueDb belongs. Zones and needle share one convention of
 * angles in radians: 0 points straight up, negative leans left, positive leans right.
 */
#include "editor/VorlanVuArc.h"

#include "editor/JuceVersionCompat.h"
#include "editor/Palette.h"
#include "editor/VorlanLookAndFeel.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// (pi/5 + pi/2) / pi is 0.7 of the sweep, and 0.7 * 39 - 36 = -8.7, so changing needleAngle's
// range moves this level.
constexpr float redZoneStart = pi / 5.0f; // -8.7 dB
} // namespace

VorlanVuArc::~VorlanVuArc() = default;

float VorlanVuArc::needleAngle(float levelDb)
{
    // The scale covers 39 dB, from -36 to +3, and stops at its ends; -16.5 dB gives 0.5, straight
    // up. NaN rests at the left end.
    const float n = std::isnan(levelDb) ? 0.0f : juce::jlimit(0.0f, 1.0f, (levelDb + 36.0f) / 39.0f);
    return -pi / 2.0f + n * pi;
}

void VorlanVuArc::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.setColour(juce::Colour(0xFF030304));
    g.fillRoundedRectangle(bounds, 6.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(x + 0.5f, y + 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f), 6.0f, 1.0f);

    // The arc sits in the upper 85 % of the inner area; the caption takes the rest.
    const float innerWidth = std::max(0.0f, w - 16.0f), innerHeight = std::max(0.0f, h - 12.0f);
    const float arcHeight = 0.85f * innerHeight;
    const float cx = x + 8.0f + 0.5f * innerWidth, cy = y + 6.0f + arcHeight;
    // The tighter of the two limits, so the half circle fits both ways.
    const float radius = std::min(arcHeight, 0.5f * innerWidth);

    const juce::PathStrokeType stroke(5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const auto drawZone = [&](float from, float to, juce::Colour colour) {
        juce::Path zone;
        zone.addCentredArc(cx, cy, radius, radius, 0.0f, from, to, true);
        g.setColour(colour);
        g.strokePath(zone, stroke);
    };
    drawZone(-pi / 2.0f, redZoneStart, VorlanLookAndFeel::accentLight);
    drawZone(redZoneStart, pi / 2.0f, Palette::recRed); // second, so its cap covers the join

    const float a = needleAngle(valueDb);
    g.setColour(Palette::textMain);
    // Screen y grows downwards, hence the minus before the cosine.
    g.drawLine(cx, cy, cx + 0.92f * radius * std::sin(a), cy - 0.92f * radius * std::cos(a), 2.0f);
    g.fillEllipse(cx - 2.0f, cy - 2.0f, 4.0f, 4.0f);

    const float captionHeight = std::min(h, 14.0f);
    g.setColour(Palette::textDim);
    g.setFont(JuceVersionCompat::fontOf(nullptr, 11.0f).withExtraKerningFactor(0.1f));
    g.drawText("VU", juce::Rectangle<float>(x, y + h - captionHeight, w, captionHeight), juce::Justification::centred,
               true);
}
