#pragma once

#include "editor/controls/KeyboardFocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A text button of the window (the preset bar's, the manual's), drawn by the look and feel. Space and Return work it
// when it has keyboard focus, as a click does; a screen reader hears its title, its role, and what
// it shows (the preset's name, or which settings slot is active).
class WindowTextButton : public WithKeyboardFocusRing<juce::TextButton>
{
public:
    WindowTextButton(const juce::String& buttonText, const juce::String& title, juce::AccessibilityRole role);
    ~WindowTextButton() override;

    bool keyPressed(const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    const juce::AccessibilityRole role;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WindowTextButton)
};
