/*
 * Paints the two level meters and the window's frame pieces off screen, then reads single pixels
 * back to check them. The meters are components, so paintComponent sizes them and paints them into
 * an image; the frame functions draw straight into the graphics context that Rendering::render
 * hands over. Where a meter also has a static function for its count or angle, that is checked on
 * its own before the picture. The sampling points are worked out by hand from the sizes given
 * here, so a change of layout needs new coordinates.
 */
#include "editor/look/FramePainting.h"
#include "editor/look/Palette.h"
#include "editor/meters/VorlanLadderMeter.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "editor/meters/VorlanVuArc.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

#include <cmath>

using Rendering::near;
using Rendering::pixelAt;

namespace
{
// The bounds are set first because a component draws to its own size. The background stays visible
// wherever the component paints nothing, so a test can choose one that tells the two apart.
juce::Image paintComponent(juce::Component& component, int width, int height, juce::Colour background = juce::Colours::black)
{
    component.setBounds(0, 0, width, height);
    return Rendering::render(width, height, background, [&](juce::Graphics& g) { component.paintEntireComponent(g, false); });
}

bool isLit(juce::Colour c)
{
    // Brightness is the strongest colour channel, so a pure red counts as lit just as yellow does.
    // An unlit segment, a 15 % tint over black, reaches 0.15 at most.
    return c.getBrightness() > 0.5f;
}
} // namespace

TEST(LadderMeter, LightsSixteenSegmentsOfThreeDecibels)
{
    struct Case
    {
        float levelDb;
        int lit;
    };
    // The expected counts follow (level + 48) / 3, held to 0..16, with halves going to the even
    // count: -46.5 gives 0.5 and lights 0, -13.5 gives 11.5 and lights 12, -4.5 gives 14.5 and
    // lights 14. NaN must light nothing.
    const Case cases[] = { { -100.0f, 0 }, { -48.0f, 0 }, { -46.5f, 0 }, { -45.0f, 1 }, { -13.5f, 12 },
                           { -4.5f, 14 },  { -1.6f, 15 }, { 0.0f, 16 },  { 6.0f, 16 },  { NAN, 0 } };

    VorlanLadderMeter meter;
    for (const auto& c : cases)
    {
        SCOPED_TRACE("level " + std::to_string(c.levelDb));
        EXPECT_EQ(VorlanLadderMeter::litSegments(c.levelDb), c.lit);
        meter.valueDb = c.levelDb;
        const auto image = paintComponent(meter, 20, 200); // segments of 11 px, pitch 12, from the bottom
        int lit = 0;
        // Segment i is sampled 5 px above its lower edge, inside its 11 px and clear of the 1 px
        // gap: y is 195 for segment 0 and 15 for segment 15.
        for (int i = 0; i < 16; ++i)
            lit += isLit(pixelAt(image, 10.0f, 200.0f - 12.0f * static_cast<float>(i) - 5.0f)) ? 1 : 0;
        EXPECT_EQ(lit, c.lit);
    }

    meter.valueDb = 0.0f;
    const auto full = paintComponent(meter, 20, 200);
    Rendering::save(full, "ladder-full");
    EXPECT_EQ(pixelAt(full, 10.0f, 195.0f), VorlanLookAndFeel::accentLight) << "segment 0";
    EXPECT_EQ(pixelAt(full, 10.0f, 200.0f - 12.0f * 11.0f - 5.0f), juce::Colours::yellow) << "segment 11";
    EXPECT_EQ(pixelAt(full, 10.0f, 200.0f - 12.0f * 15.0f - 5.0f), Palette::recRed) << "segment 15";
    // Sixteen segments of pitch 12 take 192 of the 200 px, which leaves 8 rows at the top; this
    // samples y = 6.
    EXPECT_EQ(pixelAt(full, 10.0f, 200.0f - 12.0f * 16.0f - 2.0f), juce::Colours::black) << "spare rows stay dark";

    meter.valueDb = -100.0f;
    const auto dark = paintComponent(meter, 20, 200);
    // Unlit segments are still painted, as a faint tint, so the ladder stays visible in silence.
    EXPECT_TRUE(near(pixelAt(dark, 10.0f, 195.0f), juce::Colours::black.overlaidWith(Palette::textDim.withAlpha(0.15f)), 3));

    meter.valueDb = 0.0f;
    const auto tiny = paintComponent(meter, 4, 20); // shorter than 31 px: 1-px segments from the bottom
    EXPECT_TRUE(isLit(pixelAt(tiny, 2.0f, 19.5f)));
}

// The needle points at the level: nine o'clock at -36 dB, straight up at -16.5, three o'clock at +3.
TEST(VuArc, NeedleFollowsTheLevel)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    EXPECT_FLOAT_EQ(VorlanVuArc::needleAngle(-36.0f), -pi / 2.0f);
    EXPECT_NEAR(VorlanVuArc::needleAngle(-16.5f), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(VorlanVuArc::needleAngle(3.0f), pi / 2.0f);
    EXPECT_FLOAT_EQ(VorlanVuArc::needleAngle(-100.0f), -pi / 2.0f);
    EXPECT_FLOAT_EQ(VorlanVuArc::needleAngle(40.0f), pi / 2.0f);
    EXPECT_FLOAT_EQ(VorlanVuArc::needleAngle(NAN), -pi / 2.0f);
    // The scale is linear over 39 dB and half a turn: -8.7 is 27.3 dB above the lower end, a share
    // of 0.7, and 0.7 pi - pi / 2 is pi / 5.
    EXPECT_NEAR(VorlanVuArc::needleAngle(-8.7f), pi / 5.0f, 1e-3f) << "where the red zone starts";

    // 136 x 92: inner 120 x 80, arc area 68 high, centre (68, 74), radius 60.
    VorlanVuArc meter;
    const float cx = 68.0f, cy = 74.0f, radius = 60.0f;
    for (const float level : { -36.0f, -16.5f, 3.0f })
    {
        SCOPED_TRACE("level " + std::to_string(level));
        meter.valueDb = level;
        const auto image = paintComponent(meter, 136, 92);
        // Ten times the level keeps the half decibel in the file name: -16.5 becomes -165.
        Rendering::save(image, "vu-" + std::to_string(static_cast<int>(level * 10)));
        const float a = VorlanVuArc::needleAngle(level);
        // Angles run clockwise from straight up, so x takes the sine and y, which grows downwards,
        // loses the cosine. At -36 dB a share of 0.7 lands 42 px left of the centre, at (26, 74).
        const auto along = [&](float share, float angle) {
            return pixelAt(image, cx + share * radius * std::sin(angle), cy - share * radius * std::cos(angle));
        };
        EXPECT_TRUE(near(along(0.7f, a), Palette::textMain, 60)) << "needle";
        EXPECT_FALSE(near(along(0.7f, a + 0.5f), Palette::textMain, 60)) << "nothing beside it";
    }

    // Too small for an arc: the body is still drawn, and nothing fails.
    meter.valueDb = 0.0f;
    // On white, because the body is nearly black and would pass on a black background even if
    // nothing were drawn.
    const auto small = paintComponent(meter, 14, 10, juce::Colours::white);
    EXPECT_TRUE(near(pixelAt(small, 3.5f, 5.5f), juce::Colour(0xFF030304), 40));
}

TEST(FramePainting, ScrewsSitInsetInTheFourCorners)
{
    const auto image = Rendering::render(960, 540, juce::Colours::black, [](juce::Graphics& g) {
        FramePainting::drawScrews(g, { 0.0f, 0.0f, 960.0f, 540.0f }, 12.0f);
    });
    // Each point is the top left of a 13 px screw inset by 12: 960 - 12 - 13 = 935 and 540 - 12 -
    // 13 = 515.
    for (const auto corner : { juce::Point<float>(12, 12), { 935, 12 }, { 12, 515 }, { 935, 515 } })
    {
        SCOPED_TRACE(corner.toString().toStdString());
        EXPECT_GT(pixelAt(image, corner.x + 3.5f, corner.y + 6.5f).getBrightness(), 0.1f) << "screw head";
        EXPECT_EQ(pixelAt(image, corner.x - 2.0f, corner.y + 6.5f), juce::Colours::black);
        EXPECT_EQ(pixelAt(image, corner.x + 15.0f, corner.y + 6.5f), juce::Colours::black);
    }
}

TEST(FramePainting, RailsShowHalfTheirWidthAlongEachSide)
{
    const auto white = juce::Colours::white;
    const auto image = Rendering::render(960, 540, white, [](juce::Graphics& g) {
        FramePainting::drawSideRails(g, { 0.0f, 0.0f, 960.0f, 540.0f });
    });
    Rendering::save(image, "rails");
    for (const float x : { 3.5f, 956.5f })
    {
        EXPECT_LT(pixelAt(image, x, 270.0f).getBrightness(), 0.2f) << "rail at x " << x;
        EXPECT_EQ(pixelAt(image, x, 5.0f), white) << "10 px free at the top";
        EXPECT_EQ(pixelAt(image, x, 535.0f), white) << "and at the bottom";
    }
    EXPECT_EQ(pixelAt(image, 10.0f, 270.0f), white) << "only 8 px of each rail fall inside";
}

TEST(FramePainting, RailSlotsEverySixPixels)
{
    const juce::Colour body(0xFF0A0B10), slot(0xFF1C1F2B);
    const auto rail = Rendering::render(16, 20, juce::Colours::white, [](juce::Graphics& g) {
        FramePainting::drawRail(g, { 0.0f, 0.0f, 16.0f, 20.0f });
    });
    for (const float y : { 4.5f, 10.5f, 16.5f })
        EXPECT_EQ(pixelAt(rail, 8.0f, y), slot) << "slot at " << y;
    for (const float y : { 7.5f, 13.5f })
        EXPECT_EQ(pixelAt(rail, 8.0f, y), body) << "body at " << y;

    // The first slot above shows in row 4, beyond the end of a rail this short.
    const auto flat = Rendering::render(16, 3, juce::Colours::white, [](juce::Graphics& g) {
        FramePainting::drawRail(g, { 0.0f, 0.0f, 16.0f, 3.0f });
    });
    EXPECT_NE(pixelAt(flat, 8.0f, 1.5f), slot) << "a rail of height 3 gets no slot";
}

TEST(FramePainting, AccentedPanelsDifferFromPlainOnes)
{
    VorlanLookAndFeel lookAndFeel({ juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) });
    const juce::Colour base(0xFF14161F);
    for (const bool accented : { false, true })
    {
        const auto image = Rendering::render(200, 100, base, [&](juce::Graphics& g) {
            FramePainting::drawPanel(g, { 0.0f, 0.0f, 200.0f, 100.0f }, 8.0f, accented);
        });
        const auto fill = pixelAt(image, 100.0f, 50.0f);
        const auto outline = pixelAt(image, 0.5f, 50.0f);
        SCOPED_TRACE(accented ? "accented" : "plain");
        // The outline stands out from the fill, which barely lifts the background.
        EXPECT_GT(outline.getBrightness(), fill.getBrightness() + 0.02f);
        EXPECT_TRUE(near(fill, base, accented ? 30 : 6));
        EXPECT_NE(fill, base);
        if (accented)
        {
            // Tinted towards the accent, the outline more than the fill.
            const auto towardsAccent = [&](juce::Colour c) {
                // The dot product of the colour's shift from the base with the accent's own shift:
                // zero for no change, negative for a move away. It grows in step with the share of
                // accent mixed in, so a fill tinted by 10 % asks for an outline beyond 20 %.
                return (c.getFloatRed() - base.getFloatRed()) * (VorlanLookAndFeel::accent.getFloatRed() - base.getFloatRed())
                       + (c.getFloatGreen() - base.getFloatGreen()) * (VorlanLookAndFeel::accent.getFloatGreen() - base.getFloatGreen())
                       + (c.getFloatBlue() - base.getFloatBlue()) * (VorlanLookAndFeel::accent.getFloatBlue() - base.getFloatBlue());
            };
            EXPECT_GT(towardsAccent(fill), 0.0f);
            EXPECT_GT(towardsAccent(outline), 2.0f * towardsAccent(fill));
        }
    }

    // Degenerate sizes draw without harm.
    Rendering::render(4, 4, base, [](juce::Graphics& g) {
        // The corner radius far exceeds these sizes, and one side is zero. No pixel is checked;
        // the test only has to get through the calls.
        FramePainting::drawPanel(g, { 1.0f, 1.0f, 0.5f, 0.0f }, 8.0f, true);
        FramePainting::drawChassis(g, { 1.0f, 1.0f, 0.0f, 0.5f }, 14.0f);
    });
}
