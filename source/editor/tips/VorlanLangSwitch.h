#pragma once

#include "editor/controls/KeyboardFocusRing.h"
#include "editor/tips/TipLanguage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The two-segment "EN" / "ES" switch in the window's footer; the lit segment shows the language.
// A click, or Space or Return when it has keyboard focus, reaches onClick like any button's; the
// switch itself only displays. A screen reader hears the language by its own name.
class VorlanLangSwitch : public WithKeyboardFocusRing<juce::Button>
{
public:
    VorlanLangSwitch();
    ~VorlanLangSwitch() override;

    void setLanguage(TipLanguage newLanguage);
    TipLanguage getLanguage() const noexcept { return language; }

    bool keyPressed(const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

protected:
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    TipLanguage language = TipLanguage::English;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VorlanLangSwitch)
};
