#pragma once

#include "editor/controls/KeyboardFocusRing.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// A knob or the fader, bound to one of the processor's parameters. Besides the mouse it answers the
// keyboard (arrows: a small step; Page Up and Page Down: a large one; Home and End: the ends of the
// range; Delete and Backspace: the default, as a double-click), each key press reaching the host as
// one gesture, and it tells a screen reader its value as the host shows it, with the unit.
class ParameterSlider : public WithKeyboardFocusRing<juce::Slider>
{
public:
    struct KeySteps
    {
        double small, large;
    };

    ParameterSlider();
    ~ParameterSlider() override;

    // Binds the slider to the parameter (range, texts, double-click value); a parameter the set does
    // not have leaves the slider unattached, as the framework's attachment does.
    void attach(juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId, KeySteps steps);

    KeySteps getKeySteps() const noexcept { return keySteps; }

    // The value as the host shows it: "35 %", "-3.5 dB".
    juce::String getValueTextWithUnit();

    // Moves to a value as one gesture of the user's, as a drag would.
    void setValueAsGesture(double newValue);

    bool keyPressed(const juce::KeyPress&) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    juce::RangedAudioParameter* parameter = nullptr;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    KeySteps keySteps { 1.0, 10.0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterSlider)
};
