#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// An on/off parameter that reports the state it acts on. A host may set any normalised value, such
// as 0.4656; the framework's boolean keeps that value and reports it back, although the plug-in
// acts on "off" and a save and restore yield 0. Reporting 0 or 1 as soon as the value is set makes
// what a host reads, what is saved and what is restored agree.
class TwoStateParameter : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};
