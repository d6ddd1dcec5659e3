/*
 * Binds a toggle button to a plug-in parameter through an attachment, flips it from the keyboard,
 * and keeps the parameter pointer as well, to word the button's state for a screen reader.
 */
#include "editor/controls/ParameterToggle.h"

#include "editor/controls/SwitchAccessibility.h"

ParameterToggle::~ParameterToggle() = default;

void ParameterToggle::attach(juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId)
{
    parameter = parameters.getParameter(parameterId);
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(parameters, parameterId, *this);
}

bool ParameterToggle::keyPressed(const juce::KeyPress& key)
{
    if (! SwitchAccessibility::isActivationKey(key))
        return false;
    // What a click does, at once: the attachment hands the host the change as one gesture.
    setToggleState(! getToggleState(), juce::sendNotificationSync);
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> ParameterToggle::createAccessibilityHandler()
{
    return SwitchAccessibility::makeHandler(*this, juce::AccessibilityRole::toggleButton, [this] {
        // Asked anew for each reading, so it follows the current state.
        if (parameter == nullptr)
            return juce::String(getToggleState() ? "On" : "Off");
        // getText expects a normalised value, and 1 and 0 are the ends of that range.
        return parameter->getText(getToggleState() ? 1.0f : 0.0f, 0);
    });
}
