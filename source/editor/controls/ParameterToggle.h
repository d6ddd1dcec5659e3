#pragma once

#include "editor/controls/KeyboardFocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The bypass toggle, bound to its parameter: Space and Return switch it (one gesture for the host,
// as a click), and a screen reader hears it as the host shows it, "On" or "Off".
class ParameterToggle : public WithKeyboardFocusRing<juce::ToggleButton>
{
public:
    ParameterToggle() = default;
    ~ParameterToggle() override;

    // Binds the toggle to the parameter; one the set does not have leaves it unattached.
    void attach(juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId);

    bool keyPressed(const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterToggle)
};
