#include "editor/look/VorlanLookAndFeel.h"

#include "editor/JuceVersionCompat.h"
#include "editor/controls/KeyboardFocusRing.h"
#include "editor/look/Palette.h"

#include <BinaryData.h>

#include <cmath>

namespace
{
constexpr float tooltipMaxWidth = 340.0f;
constexpr float tooltipTextHeight = 13.0f;

juce::Typeface::Ptr typefaceFrom(const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}

// The point at angle a (radians clockwise from twelve o'clock) and radius r around a centre.
juce::Point<float> pointOnCircle(float cx, float cy, float r, float a)
{
    return { cx + r * std::sin(a), cy - r * std::cos(a) };
}
} // namespace

VorlanLookAndFeel::VorlanLookAndFeel(const AccentSet& accents)
{
    accentLight = accents.light;
    accent = accents.main;
    accentMid = accents.mid;

    typefaceRegular = typefaceFrom(BinaryData::ChakraPetchRegular_ttf, BinaryData::ChakraPetchRegular_ttfSize);
    typefaceDisplay = typefaceFrom(BinaryData::VT323Regular_ttf, BinaryData::VT323Regular_ttfSize);

    using namespace Palette;
    setColour(juce::ResizableWindow::backgroundColourId, bgDeep);
    setColour(juce::Label::textColourId, textMain);
    setColour(juce::ComboBox::backgroundColourId, bgPanel);
    setColour(juce::ComboBox::textColourId, textMain);
    setColour(juce::ComboBox::outlineColourId, textDim);
    setColour(juce::PopupMenu::backgroundColourId, bgPanel);
    setColour(juce::PopupMenu::textColourId, textMain);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, accent);
    setColour(juce::Slider::textBoxTextColourId, textMain);
    setColour(juce::Slider::textBoxBackgroundColourId, bgPanel);
    setColour(juce::Slider::textBoxOutlineColourId, textDim);
    setColour(juce::TextButton::textColourOffId, textMain);
    setColour(juce::TextButton::textColourOnId, bgDeep);
    // The preset bar's dialogs.
    setColour(juce::AlertWindow::backgroundColourId, bgPanel);
    setColour(juce::AlertWindow::textColourId, textMain);
    setColour(juce::AlertWindow::outlineColourId, textDim);
    setColour(juce::TextEditor::backgroundColourId, bgDeep);
    setColour(juce::TextEditor::textColourId, textMain);
    setColour(juce::TextEditor::outlineColourId, textDim);
    setColour(juce::TextEditor::focusedOutlineColourId, accentLight);
    setColour(juce::TextEditor::highlightColourId, accent);
    setColour(juce::CaretComponent::caretColourId, accentLight);
}

VorlanLookAndFeel::~VorlanLookAndFeel() = default;

juce::Font VorlanLookAndFeel::makeFont(const juce::Typeface::Ptr& typeface, float height)
{
    return JuceVersionCompat::fontOf(typeface, height);
}

juce::Font VorlanLookAndFeel::getDisplayFont(float height) const
{
    return makeFont(typefaceDisplay, height);
}

void VorlanLookAndFeel::drawKeyboardFocusRing(juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    const float thickness = juce::jlimit(1.5f, 3.0f, std::min(area.getWidth(), area.getHeight()) * 0.02f);
    g.setColour(accentLight);
    g.drawRoundedRectangle(area.reduced(0.5f * thickness), cornerSize, thickness);
}

void VorlanLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = button.getLocalBounds().toFloat();
    // A button that is on (the active settings slot) is lit like one held down.
    g.setColour(shouldDrawButtonAsDown || button.getToggleState() ? accent
                : shouldDrawButtonAsHighlighted                  ? Palette::bgPanel.brighter(0.2f)
                                                                  : Palette::bgPanel);
    g.fillRect(area);
    g.setColour(Palette::textDim);
    g.drawRect(area, 1.0f);
    if (KeyboardFocusRing::isShownOn(button))
        drawKeyboardFocusRing(g, area, 2.0f);
}

// The display face, smaller in the preset bar's short buttons so that the text keeps a margin.
juce::Font VorlanLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return makeFont(typefaceDisplay, std::min(18.0f, 0.8f * static_cast<float>(buttonHeight)));
}

juce::Rectangle<float> VorlanLookAndFeel::bypassDotArea(juce::Rectangle<float> bounds)
{
    const float d = std::min(bounds.getWidth(), bounds.getHeight());
    return { bounds.getX() + 5.0f, bounds.getY() + 5.0f, std::max(0.0f, d - 10.0f), std::max(0.0f, bounds.getHeight() - 10.0f) };
}

// The bypass control: a dot and a word. Off (processing) the red dot pulses with a period of about
// two seconds; on (bypassed) it is steady and dim. The window repaints the dot alone as it pulses,
// so the word is drawn only where the repaint reaches it.
void VorlanLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const float d = std::min(w, h);
    const bool on = button.getToggleState();

    if (on)
    {
        g.setColour(Palette::textDim);
    }
    else
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        g.setColour(Palette::recRed.withAlpha(static_cast<float>(0.55 + 0.45 * std::sin(0.003 * now))));
    }
    g.fillEllipse(bypassDotArea(bounds));

    const juce::Rectangle<float> wordArea(x + d + 4.0f, y, std::max(0.0f, w - d - 8.0f), h);
    if (g.clipRegionIntersects(wordArea.getSmallestIntegerContainer()))
    {
        g.setColour(on ? Palette::textDim : Palette::textMain);
        g.setFont(makeFont(typefaceDisplay, 18.0f));
        g.drawText(on ? "BYPASS" : "REC", wordArea, juce::Justification::centredLeft, true);
    }

    if (KeyboardFocusRing::isShownOn(button))
        drawKeyboardFocusRing(g, bounds, 4.0f);
}

void VorlanLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                     juce::ComboBox& box)
{
    const juce::Rectangle<float> area(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    g.setColour(Palette::bgPanel);
    g.fillRect(area);
    g.setColour(box.isMouseOver(false) ? accentMid : Palette::textDim);
    g.drawRect(area, 1.0f);

    // A small downward arrow in the middle of the rightmost 18 pixels.
    const float k = static_cast<float>(std::min(width, 18));
    const float cx = static_cast<float>(width) - 0.5f * k;
    const float cy = 0.5f * static_cast<float>(height);
    juce::Path arrow;
    arrow.addTriangle(cx - 4.0f, cy - 3.0f, cx + 4.0f, cy - 3.0f, cx, cy + 4.0f);
    g.setColour(accentLight);
    g.fillPath(arrow);
}

juce::Font VorlanLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return makeFont(typefaceDisplay, 20.0f);
}

juce::Font VorlanLookAndFeel::getPopupMenuFont()
{
    return makeFont(typefaceRegular, 16.0f);
}

// On Windows the framework closes an open menu whenever another of its windows moves, and it draws
// a menu's shadow in four windows of its own. Under Wine on a busy machine, a fresh shadow window was
// moved by the system (to the screen's corner) a few milliseconds after the menu opened, and the
// menu closed before it was seen. Menus there have no shadow windows.
int VorlanLookAndFeel::getMenuWindowFlags()
{
#if JUCE_WINDOWS
    return 0;
#else
    return LookAndFeel_V4::getMenuWindowFlags();
#endif
}

juce::Font VorlanLookAndFeel::getAlertWindowTitleFont()
{
    return makeFont(typefaceDisplay, 22.0f);
}

juce::Font VorlanLookAndFeel::getAlertWindowMessageFont()
{
    return makeFont(typefaceRegular, 15.0f);
}

juce::Font VorlanLookAndFeel::getAlertWindowFont()
{
    return makeFont(typefaceRegular, 15.0f);
}

juce::Font VorlanLookAndFeel::getLabelFont(juce::Label&)
{
    return makeFont(typefaceRegular, 15.0f);
}

// Every linear slider is a vertical fader: a narrow track filled from the bottom of the travel up
// to the value, a mark at zero when the range crosses it, and a metal cap at the raw position.
void VorlanLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                         float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    constexpr float trackWidth = 6.0f;
    constexpr float capHeight = 11.0f;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);

    const float trackX = fx + (fw - trackWidth) / 2.0f;
    const juce::Rectangle<float> track(trackX, fy, trackWidth, fh);
    g.setColour(Palette::bgTrack);
    g.fillRect(track);
    g.setColour(Palette::textDim.withAlpha(0.5f));
    g.drawRect(track, 1.0f);

    const float hi = static_cast<float>(slider.getPositionOfValue(slider.getMinimum())); // bottom end
    const float lo = static_cast<float>(slider.getPositionOfValue(slider.getMaximum())); // top end
    const float p = juce::jlimit(lo, hi, sliderPos);
    g.setGradientFill(juce::ColourGradient(accent, trackX, hi, accentLight, trackX, lo, false));
    g.fillRect(juce::Rectangle<float>(trackX, p, trackWidth, hi - p));

    if (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
    {
        const float q = static_cast<float>(slider.valueToProportionOfLength(0.0));
        const float y0 = hi + q * (lo - hi);
        g.setColour(Palette::textDim.withAlpha(0.8f));
        g.drawLine(fx, y0, fx + fw, y0, 1.0f);
    }

    const float capTop = sliderPos - capHeight / 2.0f;
    juce::Path cap;
    cap.addRoundedRectangle(fx, capTop, fw, capHeight, 2.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.55f), 5, { 0, 2 }).drawForPath(g, cap);

    juce::ColourGradient metal(juce::Colours::white, fx, capTop,
                               slider.isMouseOverOrDragging(false) ? accentMid : juce::Colour(0xFF5A6280), fx,
                               capTop + capHeight, false);
    metal.addColour(0.18, juce::Colour(0xFFD7DCE6));
    metal.addColour(0.46, juce::Colour(0xFF98A3BA));
    metal.addColour(0.58, juce::Colour(0xFFB7C0D4));
    g.setGradientFill(metal);
    g.fillPath(cap);

    g.setColour(juce::Colours::black.withAlpha(0.7f));
    g.strokePath(cap, juce::PathStrokeType(1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));

    g.setColour(Palette::bgDeep.withAlpha(0.6f));
    g.drawLine(fx + 2.0f, sliderPos, fx + fw - 2.0f, sliderPos, 1.5f); // grip line

    if (KeyboardFocusRing::isShownOn(slider))
        drawKeyboardFocusRing(g, slider.getLocalBounds().toFloat(), 4.0f);
}

// A knob: a scale of 21 ticks, the value arc from the start angle, a shaded body and a glowing
// pointer. R is half the smaller side of the bounds shrunk by 3 px on every side.
void VorlanLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                         juce::Slider& slider)
{
    const float wr = std::max(0.0f, static_cast<float>(width) - 6.0f);
    const float hr = std::max(0.0f, static_cast<float>(height) - 6.0f);
    const float radius = 0.5f * std::min(wr, hr);
    const float cx = static_cast<float>(x) + 3.0f + 0.5f * wr;
    const float cy = static_cast<float>(y) + 3.0f + 0.5f * hr;
    const float sweep = rotaryEndAngle - rotaryStartAngle;
    const float angle = rotaryStartAngle + sliderPosProportional * sweep;

    g.setColour(Palette::textDim.withAlpha(0.5f));
    for (int i = 0; i <= 20; ++i)
    {
        const float a = rotaryStartAngle + static_cast<float>(i) / 20.0f * sweep;
        g.drawLine(juce::Line<float>(pointOnCircle(cx, cy, 0.86f * radius, a), pointOnCircle(cx, cy, 0.98f * radius, a)),
                   1.0f);
    }

    juce::Path arc;
    arc.addCentredArc(cx, cy, 0.78f * radius, 0.78f * radius, 0.0f, rotaryStartAngle, angle, true);
    g.setGradientFill(juce::ColourGradient(accent, cx - radius, cy, accentLight, cx + radius, cy, false));
    g.strokePath(arc, juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    // Body: the circle of radius 0.66 R.
    const float side = std::max(0.0f, 1.32f * radius);
    const float left = cx - 0.5f * side, top = cy - 0.5f * side;
    juce::Path body;
    body.addEllipse(left, top, side, side);
    juce::DropShadow(juce::Colours::black.withAlpha(0.6f), 8, { 0, 3 }).drawForPath(g, body);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF454B60), left, top, juce::Colour(0xFF1A1C26), left + side,
                                           top + side, false));
    g.fillPath(body);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.35f), left + 0.32f * side, top + 0.26f * side,
                                           juce::Colours::transparentWhite, left + 0.32f * side, top + 0.75f * side,
                                           true));
    g.fillPath(body);
    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.strokePath(body, juce::PathStrokeType(1.0f));

    const auto tip = pointOnCircle(cx, cy, 0.6f * radius, angle);
    g.setColour(accentLight.withAlpha(0.4f));
    g.drawLine(cx, cy, tip.x, tip.y, 4.0f);
    g.setGradientFill(juce::ColourGradient(accentLight, cx, cy, accentMid, tip.x, tip.y, false));
    g.drawLine(cx, cy, tip.x, tip.y, 2.0f);

    // Around the scale, within the 3 px margin.
    if (KeyboardFocusRing::isShownOn(slider))
        drawKeyboardFocusRing(g, juce::Rectangle<float>(2.0f * radius, 2.0f * radius).withCentre({ cx, cy }).expanded(3.0f),
                              radius + 3.0f);
}

juce::TextLayout VorlanLookAndFeel::layoutTooltipText(const juce::String& text, juce::Colour colour)
{
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::topLeft);
    attributed.setWordWrap(juce::AttributedString::byWord);
    attributed.setReadingDirection(juce::AttributedString::natural);
    attributed.setLineSpacing(0.0f);
    attributed.append(text, makeFont(nullptr, tooltipTextHeight), colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths(attributed, tooltipMaxWidth);
    return layout;
}

// Up and to the left of the pointer in the right or lower half of the area, down and to the right
// otherwise, and always inside the area.
juce::Rectangle<int> VorlanLookAndFeel::getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                                        juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText(tipText, Palette::textMain);
    const int w = static_cast<int>(std::ceil(layout.getWidth())) + 20;
    const int h = static_cast<int>(std::ceil(layout.getHeight())) + 14;

    const int x = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPos.x - w - 12 : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPos.y - h - 6 : screenPos.y + 8;
    return juce::Rectangle<int>(x, y, w, h).constrainedWithin(parentArea);
}

void VorlanLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    g.setColour(Palette::bgDeep.withAlpha(0.98f));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 5.0f);
    g.setColour(accentLight.withAlpha(0.75f));
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f), 5.0f, 1.0f);

    layoutTooltipText(text, Palette::textMain)
        .draw(g, { 9.0f, 6.0f, std::max(0.0f, w - 18.0f), std::max(0.0f, h - 12.0f) });
}
