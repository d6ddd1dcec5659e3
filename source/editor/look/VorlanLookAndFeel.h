#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The three accent colours of a plug-in of the suite, lightest first.
struct AccentSet
{
    juce::Colour light, main, mid;
};

// The window's dark hardware skin: colours, the two typefaces, and the drawing of knobs, the
// fader, the bypass toggle, text buttons, combo boxes, menus, dialogs and hover tips.
class VorlanLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit VorlanLookAndFeel(const AccentSet& accents);
    ~VorlanLookAndFeel() override;

    // Class-wide, so that custom components draw in the same accent without holding the instance.
    static inline juce::Colour accentLight { 0xFF9AA8FF };
    static inline juce::Colour accent { 0xFF4F5FE0 };
    static inline juce::Colour accentMid { 0xFF7A8BF5 };

    juce::Font getDisplayFont(float height) const;

    // The ring around a control that holds focus from the keyboard (see KeyboardFocusRing), inside
    // area, in the light accent; its width follows the control's size, so it scales with the window.
    static void drawKeyboardFocusRing(juce::Graphics&, juce::Rectangle<float> area, float cornerSize);

    // Where the bypass toggle draws its dot, in a toggle of these bounds.
    static juce::Rectangle<float> bypassDotArea(juce::Rectangle<float> bounds);

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;

    juce::Font getLabelFont(juce::Label&) override;
    juce::Font getPopupMenuFont() override;
    int getMenuWindowFlags() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& tipText, juce::Point<int> screenPos,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;

private:
    static juce::Font makeFont(const juce::Typeface::Ptr& typeface, float height);
    static juce::TextLayout layoutTooltipText(const juce::String& text, juce::Colour colour);

    juce::Typeface::Ptr typefaceRegular;
    juce::Typeface::Ptr typefaceDisplay;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VorlanLookAndFeel)
};
