#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Buttons that switch something (the bypass toggle, the language switch).
namespace SwitchAccessibility
{
// Space or Return without a modifier: the keys that work a focused switch, as a click would.
bool isActivationKey(const juce::KeyPress& key);

// What a screen reader gets of the button: its role, a press action, and what it is set to as a
// read-only value ("On", "English"); a toggle is reported as checkable, and checked when on.
std::unique_ptr<juce::AccessibilityHandler> makeHandler(juce::Button& button, juce::AccessibilityRole role,
                                                        std::function<juce::String()> valueText);
} // namespace SwitchAccessibility
