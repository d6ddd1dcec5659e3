/*
 * Paints the window's frame from plain rectangles, with no state kept between calls. Each function
 * sets its own colours or gradients on the caller's graphics context and leaves the last one set
 * there. Paint builds up in call order: the surround and the chassis body are opaque and so must
 * come before the rails, screws and panels, while a panel's fill is faint and lets the chassis
 * show through.
 */
#include "editor/look/FramePainting.h"

#include "editor/look/VorlanLookAndFeel.h"

namespace FramePainting
{
namespace
{
const juce::Colour chassisTop { 0xFF1C1F2B };
const juce::Colour chassisBottom { 0xFF14161F };
const juce::Colour edge { 0xFF2A2E3D };
constexpr float screwSize = 13.0f;
constexpr float slotArm = 4.16f; // half the length of each arm of the cross slot, per axis

// An outline 1 px inside-aligned by half a pixel, as every frame edge is drawn.
juce::Rectangle<float> outlineOf(juce::Rectangle<float> r)
{
    // A stroke is centred on its path, so for a width of 100 the path runs from 0.5 to 99.5 and a
    // 1 px line covers 0 to 100. The floor at zero keeps areas under 1 px from turning negative.
    return { r.getX() + 0.5f, r.getY() + 0.5f, std::max(r.getWidth() - 1.0f, 0.0f), std::max(r.getHeight() - 1.0f, 0.0f) };
}

// Shortened by the corner size at both ends, so that the line stays off the rounded corners.
void drawTopHighlight(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize)
{
    g.setColour(juce::Colours::white.withAlpha(0.06f));
    g.drawLine(r.getX() + cornerSize, r.getY() + 1.0f, r.getRight() - cornerSize, r.getY() + 1.0f, 1.0f);
}
} // namespace

void drawSurround(juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour(chassisBottom);
    g.fillRect(area);
}

void drawChassis(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize)
{
    juce::ColourGradient body(chassisTop, r.getX(), r.getY(), chassisBottom, r.getX(), r.getBottom(), false);
    body.addColour(0.6, chassisBottom); // the lower 40 % is flat
    g.setGradientFill(body);
    g.fillRoundedRectangle(r, cornerSize);

    juce::ColourGradient sheen(juce::Colours::transparentWhite, r.getX(), r.getY(), juce::Colours::transparentWhite,
                               r.getRight(), r.getBottom(), false);
    // The stops at 0.42 and 0.58 confine the sheen to a narrow diagonal band; without them it
    // would fade across the whole chassis.
    sheen.addColour(0.42, juce::Colours::transparentWhite);
    sheen.addColour(0.5, juce::Colours::white.withAlpha(0.05f));
    sheen.addColour(0.58, juce::Colours::transparentWhite);
    g.setGradientFill(sheen);
    g.fillRoundedRectangle(r, cornerSize);

    g.setColour(edge);
    g.drawRoundedRectangle(outlineOf(r), cornerSize, 1.0f);
    drawTopHighlight(g, r, cornerSize);
}

void drawSideRails(juce::Graphics& g, juce::Rectangle<float> r)
{
    // Centred on each edge, so that only their inner half shows inside the window.
    drawRail(g, { r.getX() - 8.0f, r.getY() + 10.0f, 16.0f, r.getHeight() - 20.0f });
    drawRail(g, { r.getRight() - 8.0f, r.getY() + 10.0f, 16.0f, r.getHeight() - 20.0f });
}

void drawRail(juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour(juce::Colour(0xFF0A0B10));
    g.fillRoundedRectangle(r, 5.0f);

    g.setColour(chassisTop);
    for (float v = r.getY() + 3.0f; v < r.getBottom(); v += 6.0f) // vent slots 3 px tall, 6 px apart
        g.fillRect(r.getX() + 1.0f, v, r.getWidth() - 2.0f, 3.0f);

    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(r, 5.0f, 1.0f);
}

void drawScrews(juce::Graphics& g, juce::Rectangle<float> r, float inset)
{
    // Each point is the upper left of a screw's box, so the right and bottom ones also subtract
    // its size: width 800 and inset 10 give 777, and the screw ends at 790.
    const juce::Point<float> corners[] = {
        { r.getX() + inset, r.getY() + inset },
        { r.getRight() - inset - screwSize, r.getY() + inset },
        { r.getX() + inset, r.getBottom() - inset - screwSize },
        { r.getRight() - inset - screwSize, r.getBottom() - inset - screwSize },
    };

    for (const auto corner : corners)
    {
        const float sx = corner.x, sy = corner.y;
        // Lit from the upper left: the gradient's centre sits up and left of the head's centre.
        juce::ColourGradient head(juce::Colour(0xFF6A7186), sx + 4.16f, sy + 3.64f, juce::Colour(0xFF0E0F14),
                                  sx + screwSize, sy + screwSize, true);
        // The second point only sets the radius, about 12.9 px, which puts this middle tone about
        // 7.1 px from the lit spot.
        head.addColour(0.55, juce::Colour(0xFF363B4A));
        g.setGradientFill(head);
        g.fillEllipse(sx, sy, screwSize, screwSize);

        g.setColour(juce::Colours::black.withAlpha(0.7f));
        g.drawEllipse(sx, sy, screwSize, screwSize, 1.0f);

        // Each arm reaches about 5.9 px diagonally, inside the head's 6.5 px radius.
        const float cx = sx + screwSize / 2.0f, cy = sy + screwSize / 2.0f;
        g.setColour(juce::Colours::black.withAlpha(0.8f));
        g.drawLine(cx - slotArm, cy - slotArm, cx + slotArm, cy + slotArm, 1.0f);
        g.drawLine(cx - slotArm, cy + slotArm, cx + slotArm, cy - slotArm, 1.0f);
    }
}

void drawPanel(juce::Graphics& g, juce::Rectangle<float> r, float cornerSize, bool accented)
{
    g.setColour(accented ? VorlanLookAndFeel::accent.withAlpha(0.1f) : juce::Colours::white.withAlpha(0.015f));
    g.fillRoundedRectangle(r, cornerSize);

    g.setColour(juce::Colours::black.withAlpha(0.35f)); // shadow rim, one pixel lower
    // Two pixels wide, this reaches 1.5 px below the panel, so a clip cut to the panel would lose
    // part of it. The edge follows, to stay crisp on top.
    g.drawRoundedRectangle(outlineOf(r).translated(0.0f, 1.0f), cornerSize, 2.0f);

    g.setColour(accented ? VorlanLookAndFeel::accent.withAlpha(0.3f) : edge);
    g.drawRoundedRectangle(outlineOf(r), cornerSize, 1.0f);
    drawTopHighlight(g, r, cornerSize);
}
} // namespace FramePainting
