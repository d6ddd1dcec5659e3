#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace StateBlob
{
// A saved state can hold any text in a value (a damaged or hand-edited project). Values that do not
// read as finite numbers are replaced by the parameter's current value, so that such a value can
// neither reach the audio nor leave a parameter outside its range.
void replaceUnusableValues(juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);
} // namespace StateBlob
