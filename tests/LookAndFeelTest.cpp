#include "editor/JuceVersionCompat.h"
#include "editor/look/Palette.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "support/Rendering.h"

#include <gtest/gtest.h>

#include <cmath>

using Rendering::isAccentLike;
using Rendering::near;
using Rendering::pixelAt;

namespace
{
const AccentSet pulvexAccents { juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) };
constexpr float pi = juce::MathConstants<float>::pi;
constexpr float startAngle = 1.2f * pi, endAngle = 2.8f * pi;

juce::Point<float> onCircle(float cx, float cy, float r, float a)
{
    return { cx + r * std::sin(a), cy - r * std::cos(a) };
}

class LookAndFeelTest : public testing::Test
{
protected:
    VorlanLookAndFeel lookAndFeel { pulvexAccents };
};
} // namespace

// The accents are the set it is given (another plug-in of the suite gives its own), class-wide.
TEST(LookAndFeelAccents, AreTheSetItIsGiven)
{
    const AccentSet others { juce::Colour(0xFF20C060), juce::Colour(0xFFE07010), juce::Colour(0xFFC030A0) };
    {
        VorlanLookAndFeel lookAndFeel { others };
        EXPECT_EQ(VorlanLookAndFeel::accentLight, others.light);
        EXPECT_EQ(VorlanLookAndFeel::accent, others.main);
        EXPECT_EQ(VorlanLookAndFeel::accentMid, others.mid);
        EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId), others.main);
    }
    const VorlanLookAndFeel putBack { pulvexAccents }; // the class-wide accents the other tests draw with
}

TEST_F(LookAndFeelTest, SetsTheAccentsAndColours)
{
    EXPECT_EQ(lookAndFeel.findColour(juce::ResizableWindow::backgroundColourId), Palette::bgDeep);
    EXPECT_EQ(lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId), VorlanLookAndFeel::accent);
    EXPECT_EQ(lookAndFeel.findColour(juce::TextButton::textColourOnId), Palette::bgDeep);
    EXPECT_EQ(lookAndFeel.findColour(juce::Slider::textBoxOutlineColourId), Palette::textDim);
}

// Both typefaces load from the compiled-in fonts and hold every character our texts use.
TEST_F(LookAndFeelTest, TypefacesCoverEnglishAndSpanish)
{
    const auto text = juce::String::fromUTF8("Idioma:ingl\xc3\xa9s/espa\xc3\xb1ol\xc2\xbf\xc3\xa1\xc3\xad\xc3\xb3\xc3\xba\xc3\x91?0.0dB-12%");
    juce::Label label;
    for (const auto& font : { lookAndFeel.getDisplayFont(18.0f), lookAndFeel.getLabelFont(label) })
    {
        SCOPED_TRACE(font.getTypefaceName().toStdString());
        EXPECT_NE(font.getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        for (const auto character : text)
            EXPECT_TRUE(JuceVersionCompat::hasGlyph(font, character)) << "no glyph for " << juce::String::charToString(character);
    }
    // FreeType names the face "VT323"; Windows gives its full name, "VT323 Regular".
    EXPECT_TRUE(lookAndFeel.getDisplayFont(22.0f).getTypefaceName().startsWith("VT323"));
}

// The value arc runs from the start angle to the value, and the pointer points at the value.
TEST_F(LookAndFeelTest, KnobArcAndPointerFollowTheValue)
{
    juce::Slider slider;
    for (const float position : { 0.0f, 0.5f, 1.0f })
    {
        SCOPED_TRACE("position " + std::to_string(position));
        const auto image = Rendering::render(106, 106, Palette::bgDeep, [&](juce::Graphics& g) {
            lookAndFeel.drawRotarySlider(g, 0, 0, 106, 106, position, startAngle, endAngle, slider);
        });
        Rendering::save(image, "knob-" + std::to_string(static_cast<int>(position * 100)));

        const float r = 50.0f, c = 53.0f;
        const float angle = startAngle + position * (endAngle - startAngle);
        EXPECT_TRUE(isAccentLike(pixelAt(image, onCircle(c, c, 0.45f * r, angle).x, onCircle(c, c, 0.45f * r, angle).y)))
            << "pointer";
        EXPECT_FALSE(isAccentLike(pixelAt(image, onCircle(c, c, 0.45f * r, angle + 1.0f).x,
                                          onCircle(c, c, 0.45f * r, angle + 1.0f).y)))
            << "beside the pointer lies the body";

        const auto beyondArc = onCircle(c, c, 0.78f * r, angle + 0.2f);
        EXPECT_FALSE(isAccentLike(pixelAt(image, beyondArc.x, beyondArc.y))) << "no arc past the value";
        if (position > 0.0f)
        {
            const auto onArc = onCircle(c, c, 0.78f * r, angle - 0.1f);
            EXPECT_TRUE(isAccentLike(pixelAt(image, onArc.x, onArc.y))) << "arc up to the value";
            const auto arcStart = onCircle(c, c, 0.78f * r, startAngle + 0.1f);
            EXPECT_TRUE(isAccentLike(pixelAt(image, arcStart.x, arcStart.y))) << "arc from the start";
        }
        const auto lastTick = onCircle(c, c, 0.92f * r, endAngle);
        EXPECT_TRUE(near(pixelAt(image, lastTick.x, lastTick.y), Palette::bgDeep.overlaidWith(Palette::textDim.withAlpha(0.5f)), 25))
            << "tick 20 at the end angle";
    }
}

// The fill rises from the bottom of the travel to the value, clamped to the track; the zero mark
// sits 24/36 of the way up for a range of -24 to +12.
TEST_F(LookAndFeelTest, FaderFillClampsAndMarksZero)
{
    juce::Slider slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    slider.setLookAndFeel(&lookAndFeel);
    slider.setRange(-24.0, 12.0, 0.1);
    slider.setBounds(0, 0, 30, 240);
    const float hi = static_cast<float>(slider.getPositionOfValue(-24.0));
    const float lo = static_cast<float>(slider.getPositionOfValue(12.0));
    ASSERT_GT(hi, lo);

    // Drawn 100 px down an image of 440, so that a cap beyond either end of the travel shows.
    constexpr float margin = 100.0f;
    const auto draw = [&](float sliderPos) {
        return Rendering::render(30, 440, Palette::bgDeep, [&](juce::Graphics& g) {
            g.setOrigin(0, static_cast<int>(margin));
            lookAndFeel.drawLinearSlider(g, 0, 0, 30, 240, sliderPos, 0, 0, juce::Slider::LinearVertical, slider);
        });
    };
    // The brightest of the rows around y at column x, since a thin line falls between two rows.
    const auto brightestAround = [](const juce::Image& image, float x, float y) {
        float brightness = 0.0f;
        for (float dy = -1.0f; dy <= 1.0f; dy += 1.0f)
            brightness = std::max(brightness, pixelAt(image, x, y + dy).getBrightness());
        return brightness;
    };

    const float value = static_cast<float>(slider.getPositionOfValue(-6.0));
    const auto atValue = draw(value);
    Rendering::save(atValue, "fader-minus6");
    EXPECT_TRUE(isAccentLike(pixelAt(atValue, 15.0f, margin + (value + hi) / 2.0f))) << "filled below the value";
    EXPECT_FALSE(isAccentLike(pixelAt(atValue, 15.0f, margin + (value + lo) / 2.0f))) << "empty above it";

    const float zeroY = margin + hi + 24.0f / 36.0f * (lo - hi);
    EXPECT_GT(brightestAround(atValue, 2.0f, zeroY), 0.2f) << "zero mark at " << zeroY;
    EXPECT_LT(brightestAround(atValue, 2.0f, zeroY + 12.0f), 0.1f);

    // Beyond the top of the travel the fill stops at the top, and the cap is drawn where asked.
    const auto beyond = draw(lo - 60.0f);
    EXPECT_TRUE(isAccentLike(pixelAt(beyond, 15.0f, margin + lo + 3.0f)));
    EXPECT_FALSE(isAccentLike(pixelAt(beyond, 15.0f, margin + lo - 30.0f)));
    EXPECT_GT(pixelAt(beyond, 15.0f, margin + lo - 62.0f).getBrightness(), 0.6f) << "the cap's metal top";

    // A range that does not cross zero has no mark.
    slider.setRange(0.0, 100.0, 1.0);
    const auto noZero = draw(static_cast<float>(slider.getPositionOfValue(50.0)));
    EXPECT_LT(brightestAround(noZero, 2.0f, zeroY), 0.1f);
    slider.setLookAndFeel(nullptr);
}

// Processing: a red dot and "REC" in the main text colour. Bypassed: a dim dot and "BYPASS".
TEST_F(LookAndFeelTest, BypassToggleShowsItsState)
{
    juce::ToggleButton toggle("bypass");
    toggle.setLookAndFeel(&lookAndFeel);
    toggle.setBounds(0, 0, 120, 30);

    for (const bool on : { false, true })
    {
        SCOPED_TRACE(on ? "bypassed" : "processing");
        toggle.setToggleState(on, juce::dontSendNotification);
        const auto image = Rendering::render(120, 30, Palette::bgDeep, [&](juce::Graphics& g) {
            lookAndFeel.drawToggleButton(g, toggle, false, false);
        });
        Rendering::save(image, on ? "toggle-on" : "toggle-off");

        const auto dot = pixelAt(image, 15.0f, 15.0f);
        if (on)
            EXPECT_TRUE(near(dot, Palette::textDim, 4));
        else
            EXPECT_TRUE(dot.getRed() > dot.getBlue() && dot.getRed() > dot.getGreen()) << "red, at any phase of its pulse";

        int mainText = 0, dimText = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 34; x < 120; ++x)
            {
                mainText += near(image.getPixelAt(x, y), Palette::textMain, 20) ? 1 : 0;
                dimText += near(image.getPixelAt(x, y), Palette::textDim, 20) ? 1 : 0;
            }
        EXPECT_EQ(mainText > 10, ! on);
        EXPECT_EQ(dimText > 10, on);
    }
    toggle.setLookAndFeel(nullptr);
}

// The tip goes up and left of the pointer in the right and lower halves, down and right otherwise,
// and never leaves the parent area.
TEST_F(LookAndFeelTest, TooltipBoundsFollowTheQuadrantAndStayInside)
{
    const juce::Rectangle<int> parent(0, 0, 960, 540);
    const auto text = juce::String("Raises or softens the start of each hit");
    const auto centred = lookAndFeel.getTooltipBounds(text, { 480, 270 }, parent);
    const int w = centred.getWidth(), h = centred.getHeight();
    ASSERT_GT(w, 40);
    ASSERT_GT(h, 14);
    ASSERT_LE(w, 340 + 20);

    struct Case
    {
        juce::Point<int> mouse, expectedTopLeft;
    };
    const Case cases[] = {
        { { 200, 100 }, { 224, 108 } },                 // upper left: right of and below the pointer
        { { 700, 100 }, { 700 - w - 12, 108 } },        // upper right: left of it
        { { 200, 400 }, { 224, 400 - h - 6 } },         // lower left: above it
        { { 700, 400 }, { 700 - w - 12, 400 - h - 6 } } // lower right: above and left
    };
    for (const auto& c : cases)
        EXPECT_EQ(lookAndFeel.getTooltipBounds(text, c.mouse, parent).getPosition(), c.expectedTopLeft)
            << "mouse at " << c.mouse.toString();

    const auto atEdge = lookAndFeel.getTooltipBounds(text, { 470, 2 }, juce::Rectangle<int>(0, 0, 500, 300));
    EXPECT_TRUE(juce::Rectangle<int>(0, 0, 500, 300).contains(atEdge));
    const auto cut = lookAndFeel.getTooltipBounds(text, { 10, 10 }, juce::Rectangle<int>(0, 0, 60, 20));
    EXPECT_EQ(cut, juce::Rectangle<int>(0, 0, 60, 20));

    const auto longTip = lookAndFeel.getTooltipBounds(juce::String::repeatedString(text + " ", 8), { 100, 100 }, parent);
    EXPECT_LE(longTip.getWidth(), 340 + 20);
    EXPECT_GT(longTip.getHeight(), 3 * h) << "a long tip wraps";

    const auto tipImage = Rendering::render(w, h, Palette::bgPanel, [&](juce::Graphics& g) {
        lookAndFeel.drawTooltip(g, text, w, h);
    });
    Rendering::save(tipImage, "tooltip");
    EXPECT_TRUE(near(pixelAt(tipImage, 3.0f, static_cast<float>(h) / 2.0f), Palette::bgDeep, 6));
}

TEST_F(LookAndFeelTest, TextButtonBodyAndComboBox)
{
    juce::TextButton button("ok");
    button.setBounds(0, 0, 60, 24);
    const auto bodyColour = [&](bool highlighted, bool down) {
        const auto image = Rendering::render(60, 24, juce::Colours::black, [&](juce::Graphics& g) {
            lookAndFeel.drawButtonBackground(g, button, juce::Colours::red, highlighted, down);
        });
        return pixelAt(image, 30.0f, 12.0f);
    };
    EXPECT_EQ(bodyColour(false, false), Palette::bgPanel);
    EXPECT_GT(bodyColour(true, false).getBrightness(), Palette::bgPanel.getBrightness() + 0.03f) << "highlighted is lighter";
    EXPECT_FALSE(isAccentLike(bodyColour(true, false))) << "but not yet the accent of a pressed button";
    EXPECT_EQ(bodyColour(true, true), VorlanLookAndFeel::accent) << "pressed wins over highlighted";

    juce::ComboBox box;
    box.setBounds(0, 0, 120, 24);
    const auto combo = Rendering::render(120, 24, juce::Colours::black, [&](juce::Graphics& g) {
        lookAndFeel.drawComboBox(g, 120, 24, false, 0, 0, 0, 0, box);
    });
    EXPECT_EQ(pixelAt(combo, 60.0f, 12.0f), Palette::bgPanel);
    EXPECT_TRUE(near(pixelAt(combo, 111.0f, 10.5f), VorlanLookAndFeel::accentLight, 30)) << "the arrow";
}
