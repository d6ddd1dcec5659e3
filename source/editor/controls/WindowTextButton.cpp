/*
 * Makes a text button work from the keyboard and readable to a screen reader, with the key test
 * and the handler both taken from SwitchAccessibility.
 */
#include "editor/controls/WindowTextButton.h"

#include "editor/controls/SwitchAccessibility.h"

WindowTextButton::WindowTextButton(const juce::String& buttonText, const juce::String& title, juce::AccessibilityRole buttonRole)
    : role(buttonRole)
{
    setButtonText(buttonText);
    setTitle(title);
}

WindowTextButton::~WindowTextButton() = default;

bool WindowTextButton::keyPressed(const juce::KeyPress& key)
{
    // Returning false leaves the key to the parent components.
    if (! SwitchAccessibility::isActivationKey(key) || ! isEnabled())
        return false;
    if (onClick)
        onClick();
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> WindowTextButton::createAccessibilityHandler()
{
    return SwitchAccessibility::makeHandler(*this, role, [this] { return getButtonText(); });
}
