#include "editor/look/Palette.h"
#include "editor/meters/PulvexView.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

#include <vector>

using Rendering::near;
using Rendering::pixelAt;

namespace
{
// Where the view puts things at a size: the plot's right edge, the step between points, the lanes.
struct Geometry
{
    explicit Geometry(float width, float height)
    {
        const float innerWidth = std::max(width - 16.0f, 0.0f), innerHeight = std::max(height - 16.0f, 0.0f);
        plotRight = 8.0f + innerWidth;
        plotLeft = 8.0f + std::min(innerWidth, 38.0f);
        step = (plotRight - plotLeft) / 899.0f;
        levelBottom = 8.0f + 0.58f * innerHeight;
        const float rest = innerHeight - 0.58f * innerHeight;
        gainTop = levelBottom + std::min(rest, 16.0f);
        gainMid = gainTop + (rest - std::min(rest, 16.0f)) / 2.0f;
        gainBottom = gainTop + rest - std::min(rest, 16.0f);
    }

    float plotLeft, plotRight, step, levelBottom, gainTop, gainMid, gainBottom;
};

void push(PulvexView& view, int count, float levelDb, float gainDb)
{
    const std::vector<float> levels(static_cast<size_t>(count), levelDb), gains(static_cast<size_t>(count), gainDb);
    view.pushHistory(levels.data(), gains.data(), count);
}

juce::Image paintView(PulvexView& view, int width, int height)
{
    view.setBounds(0, 0, width, height);
    return Rendering::render(width, height, juce::Colours::black, [&](juce::Graphics& g) { view.paintEntireComponent(g, false); });
}

// True when some pixel in the few columns around x, on the rows around y, passes the test: thin bars
// at the newest end are less than a pixel wide and spread over neighbouring pixels.
template <typename Test>
bool anyAround(const juce::Image& image, float x, float y, Test test)
{
    for (int dx = -2; dx <= 1; ++dx)
        for (int dy = 0; dy <= 1; ++dy)
            if (test(image.getPixelAt(static_cast<int>(x) + dx, static_cast<int>(y) + dy)))
                return true;
    return false;
}

// Hue tests that also hold for a thin bar blended half into the dark background.
bool bluish(juce::Colour c)
{
    return c.getBlue() > c.getRed() + 20;
}

bool reddish(juce::Colour c)
{
    return c.getRed() > c.getBlue() + 20;
}

bool sameImage(const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return false;
    return true;
}

class PulvexViewTest : public testing::Test
{
protected:
    VorlanLookAndFeel lookAndFeel { { juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) } };
    PulvexView view;
    const Geometry geometry { 442.0f, 418.0f };
};
} // namespace

TEST_F(PulvexViewTest, OnePointDrawsOnlyTheScales)
{
    const auto empty = paintView(view, 442, 418);
    Rendering::save(empty, "history-empty");
    push(view, 0, 0.0f, 0.0f);
    EXPECT_EQ(view.getNumFilled(), 0);
    push(view, 1, -6.0f, 6.0f);
    EXPECT_EQ(view.getNumFilled(), 1);
    EXPECT_TRUE(sameImage(empty, paintView(view, 442, 418)));

    push(view, 1, -6.0f, 6.0f);
    const auto two = paintView(view, 442, 418);
    EXPECT_FALSE(sameImage(empty, two));
    EXPECT_TRUE(anyAround(two, geometry.plotRight, geometry.gainMid - 5.0f, bluish)) << "one bar, up to +6 dB";
    EXPECT_FALSE(anyAround(two, geometry.plotRight - 4.0f, geometry.gainMid - 5.0f, bluish)) << "and only one";
}

// A full history spans the whole plot, newest on the right; the 901st point pushes out the first.
TEST_F(PulvexViewTest, KeepsTheNewest900Points)
{
    push(view, 450, -6.0f, -9.0f);  // older half: loud, cut
    push(view, 450, -60.0f, 9.0f);  // newer half: quiet, boosted
    EXPECT_EQ(view.getNumFilled(), 900);
    const auto full = paintView(view, 442, 418);
    Rendering::save(full, "history-full");

    const float oldX = geometry.plotLeft + 10.0f * geometry.step, newX = geometry.plotRight - 10.0f * geometry.step;
    const float levelProbeY = 8.0f + 20.0f / 72.0f * (geometry.levelBottom - 8.0f); // -20 dB
    EXPECT_GT(pixelAt(full, oldX, levelProbeY).getBrightness(), pixelAt(full, newX, levelProbeY).getBrightness() + 0.05f)
        << "the loud old points on the left";
    EXPECT_TRUE(Rendering::isAccentLike(pixelAt(full, newX, geometry.gainMid - 10.0f)));
    EXPECT_GT(pixelAt(full, oldX, geometry.gainMid + 10.0f).getRed(), 150) << "cuts in red";

    push(view, 451, -60.0f, 9.0f);
    EXPECT_EQ(view.getNumFilled(), 900);
    const auto pushedOut = paintView(view, 442, 418);
    EXPECT_TRUE(Rendering::isAccentLike(pixelAt(pushedOut, oldX, geometry.gainMid - 10.0f)));
}

TEST_F(PulvexViewTest, ClampsOnlyWhenDrawing)
{
    push(view, 3, 3.0f, 20.0f); // above both scales
    const auto high = paintView(view, 442, 418);
    const float x = geometry.plotRight - geometry.step / 2.0f;
    EXPECT_GT(pixelAt(high, x, 9.0f).getBrightness(), 0.15f) << "+3 dBFS on the lane's top edge";
    EXPECT_TRUE(Rendering::isAccentLike(pixelAt(high, x, geometry.gainTop + 1.0f))) << "+20 dB up to the lane's top";

    PulvexView low;
    push(low, 3, -100.0f, -20.0f);
    const auto image = paintView(low, 442, 418);
    EXPECT_LT(pixelAt(image, x, geometry.levelBottom - 3.0f).getBrightness(), 0.1f) << "-100 dBFS on the bottom edge";
    EXPECT_GT(pixelAt(image, x, geometry.gainBottom - 1.0f).getRed(), 150) << "-20 dB down to the lane's bottom";
}

// 0 dB is a 1-px accent bar and -0.01 dB a 1-px red one, both just below the centre line. What the
// second point adds is found by comparing with the picture of the first point alone.
TEST_F(PulvexViewTest, ZeroGainIsAccentAndTheSmallestCutIsRed)
{
    for (const float gain : { 0.0f, -0.01f })
    {
        SCOPED_TRACE(gain);
        PulvexView fresh;
        push(fresh, 1, -80.0f, gain);
        const auto before = paintView(fresh, 442, 418);
        push(fresh, 1, -80.0f, gain);
        const auto after = paintView(fresh, 442, 418);

        int bluePixels = 0, redPixels = 0, aboveCentre = 0;
        for (int y = static_cast<int>(geometry.gainTop); y < static_cast<int>(geometry.gainBottom); ++y)
            for (int x = static_cast<int>(geometry.plotRight) - 3; x <= static_cast<int>(geometry.plotRight) + 2; ++x)
            {
                const auto c = after.getPixelAt(x, y);
                if (c == before.getPixelAt(x, y))
                    continue;
                bluePixels += bluish(c) ? 1 : 0;
                redPixels += reddish(c) ? 1 : 0;
                aboveCentre += y < static_cast<int>(geometry.gainMid) ? 1 : 0;
            }
        EXPECT_EQ(bluePixels > 0, gain == 0.0f);
        EXPECT_EQ(redPixels > 0, gain < 0.0f);
        EXPECT_EQ(aboveCentre, 0) << "the bar starts on the centre line and goes down";
    }
}

TEST_F(PulvexViewTest, NarrowViewPutsEveryPointOnTheRightEdge)
{
    push(view, 900, -10.0f, 6.0f);
    const auto narrow = paintView(view, 54, 200);
    Rendering::save(narrow, "history-narrow");
    const Geometry small(54.0f, 200.0f);
    EXPECT_EQ(small.plotLeft, small.plotRight);
    EXPECT_LT(pixelAt(narrow, 20.0f, small.gainMid - 5.0f).getBrightness(), 0.2f) << "no grid line, no bar in the labels";
}
