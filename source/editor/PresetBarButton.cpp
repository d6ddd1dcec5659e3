/*
 * Gives keyboard and screen reader the same button: activation keys run onClick directly, and the
 * accessibility handler gets a callback that reads the button's current text.
 */
#include "editor/PresetBarButton.h"

#include "editor/SwitchAccessibility.h"

PresetBarButton::PresetBarButton(const juce::String& buttonText, const juce::String& title, juce::AccessibilityRole buttonRole)
    : role(buttonRole)
{
    setButtonText(buttonText);
    setTitle(title);
}

PresetBarButton::~PresetBarButton() = default;

bool PresetBarButton::keyPressed(const juce::KeyPress& key)
{
    // False passes the key on to the parent components.
    if (! SwitchAccessibility::isActivationKey(key) || ! isEnabled())
        return false;
    if (onClick)
        onClick();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> PresetBarButton::createAccessibilityHandler()
{
    return SwitchAccessibility::makeHandler(*this, role, [this] { return getButtonText(); });
}
