#pragma once

#include "editor/KeyboardFocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A button of the preset bar, drawn by the look and feel as a text button. Space and Return work it
// when it has keyboard focus, as a click does; a screen reader hears its title, its role, and what
// it shows (the preset's name, or which settings slot is active).
class PresetBarButton : public WithKeyboardFocusRing<juce::TextButton>
{
public:
    PresetBarButton(const juce::String& buttonText, const juce::String& title, juce::AccessibilityRole role);
    ~PresetBarButton() override;

    bool keyPressed(const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    const juce::AccessibilityRole role;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBarButton)
};
