/*
 * Paints the switch from one stored value and hands key presses to onClick. Nothing here flips the
 * language by itself: whoever sets onClick must answer by calling setLanguage, which stores the
 * value and repaints. The painting and the accessibility text both read that value, so what is lit
 * and what is spoken agree.
 */
#include "editor/tips/VorlanLangSwitch.h"

#include "editor/look/Palette.h"
#include "editor/controls/SwitchAccessibility.h"
#include "editor/look/VorlanLookAndFeel.h"

VorlanLangSwitch::VorlanLangSwitch() : WithKeyboardFocusRing<juce::Button>("language") {}

VorlanLangSwitch::~VorlanLangSwitch() = default;

void VorlanLangSwitch::setLanguage(TipLanguage newLanguage)
{
    if (newLanguage == language)
        return;
    language = newLanguage;
    repaint();
}

void VorlanLangSwitch::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const float width = static_cast<float>(getWidth()), height = static_cast<float>(getHeight());
    // The one-pixel inset on each side leaves room for the outline; the limit at zero keeps a
    // component under two pixels wide from giving a negative size.
    const float ww = std::max(width - 2.0f, 0.0f), hh = std::max(height - 2.0f, 0.0f);

    g.setColour(shouldDrawButtonAsHighlighted ? Palette::bgPanel.brighter(0.15f) : Palette::bgPanel);
    g.fillRoundedRectangle(1.0f, 1.0f, ww, hh, 4.0f);

    if (auto* vorlanLook = dynamic_cast<VorlanLookAndFeel*>(&getLookAndFeel()))
        g.setFont(vorlanLook->getDisplayFont(13.0f));
    else
        g.setFont(g.getCurrentFont().withHeight(12.0f));

    const float half = ww / 2.0f;
    // The pill sits 1.5 pixels inside its half. At a width of 62, ww is 60 and half is 30: the EN
    // text spans 1 to 31 with its pill from 2.5 to 29.5, the ES text 31 to 61 with its pill from
    // 32.5 to 59.5.
    const auto drawSegment = [&](const char* label, bool lit, float pillX, float pillWidth, float boxX, float boxWidth) {
        if (lit)
        {
            g.setColour(VorlanLookAndFeel::accentLight.withAlpha(0.22f));
            g.fillRoundedRectangle(pillX, 2.5f, std::max(pillWidth, 0.0f), std::max(hh - 3.0f, 0.0f), 3.0f);
        }
        g.setColour(lit ? VorlanLookAndFeel::accentLight : Palette::textDim);
        g.drawText(label, juce::Rectangle<float>(boxX, 1.0f, boxWidth, hh), juce::Justification::centred, true);
    };
    drawSegment("EN", language == TipLanguage::English, 2.5f, half - 3.0f, 1.0f, half);
    drawSegment("ES", language == TipLanguage::Spanish, half + 2.5f, ww - half - 3.0f, half + 1.0f, ww - half);

    g.setColour(Palette::textDim.withAlpha(0.55f));
    g.drawRoundedRectangle(1.0f, 1.0f, std::max(width - 2.0f, 0.0f), std::max(height - 2.0f, 0.0f), 4.0f, 1.0f);

    if (showsFocusRing())
        VorlanLookAndFeel::drawKeyboardFocusRing(g, getLocalBounds().toFloat(), 4.0f);
}

bool VorlanLangSwitch::keyPressed(const juce::KeyPress& key)
{
    // False lets JUCE offer the key to the parent component.
    if (! SwitchAccessibility::isActivationKey(key))
        return false;
    if (onClick != nullptr)
        onClick(); // what a click does
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> VorlanLangSwitch::createAccessibilityHandler()
{
    // The lambda reads the language when it is called, so the handler need not be rebuilt after a
    // change.
    return SwitchAccessibility::makeHandler(*this, juce::AccessibilityRole::button, [this] {
        return language == TipLanguage::Spanish ? juce::String::fromUTF8("Espa\xc3\xb1ol") : juce::String("English");
    });
}
