/*
 * Gives switch-like buttons a shared activation key test and a shared accessibility handler. The
 * caller supplies the role and a function for the value text, which the handler calls whenever the
 * value is read. Nothing is cached, so a changed button needs no update here.
 */
#include "editor/controls/SwitchAccessibility.h"

#include "editor/controls/ReadOnlyTextValue.h"

namespace
{
// Its press action goes through triggerClick, so a screen reader's press runs the button's
// ordinary click handling.
class SwitchHandler : public juce::AccessibilityHandler
{
public:
    SwitchHandler(juce::Button& b, juce::AccessibilityRole switchRole, std::function<juce::String()> valueText)
        : juce::AccessibilityHandler(b, switchRole,
                                     juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                                            [&b] { b.triggerClick(); }),
                                     Interfaces { std::make_unique<ReadOnlyTextValue>(std::move(valueText)) }),
          button(b)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = juce::AccessibilityHandler::getCurrentState();
        // Other roles keep the basic state, so a plain button is not announced as something to
        // check.
        if (getRole() != juce::AccessibilityRole::toggleButton)
            return state;
        // Set in both positions, so that an unchecked toggle still counts as one that can be
        // checked.
        state = state.withCheckable();
        return button.getToggleState() ? state.withChecked() : state;
    }

private:
    juce::Button& button;
};
} // namespace

namespace SwitchAccessibility
{
bool isActivationKey(const juce::KeyPress& key)
{
    return ! key.getModifiers().isAnyModifierKeyDown()
           && (key.getKeyCode() == juce::KeyPress::spaceKey || key.getKeyCode() == juce::KeyPress::returnKey);
}

std::unique_ptr<juce::AccessibilityHandler> makeHandler(juce::Button& button, juce::AccessibilityRole role,
                                                        std::function<juce::String()> valueText)
{
    return std::make_unique<SwitchHandler>(button, role, std::move(valueText));
}
} // namespace SwitchAccessibility
