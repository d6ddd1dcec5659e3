#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace StateBlob
{
// The XML document of a saved state, read as the framework reads it ("VC2!", a 32-bit length, the
// text), or null when the blob is refused. Two kinds of text are refused before the framework's XML
// reader sees them, because it fails on them: malformed UTF-8 (it reads past the end of its buffer)
// and a processing instruction ("<?") anywhere but the leading XML declaration (it never returns).
// Neither ever occurs in a state this plug-in writes.
std::unique_ptr<juce::XmlElement> parse(const void* data, int sizeInBytes);

// Makes a parsed state safe to hand to the parameter state, as a damaged or hand-edited project may
// hold anything:
// - an attribute repeated in one element keeps only its first occurrence (the framework's tree
//   would keep both and save another value than the one it restored);
// - a value that does not read as a finite number becomes the parameter's current value, so that it
//   can neither reach the audio nor leave a parameter outside its range.
void makeUsable(juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);
// Writes every parameter's current value into the parameter state's tree. After a restore, the
// framework leaves a value out of the tree when the parameter did not change; a later save would
// then store no value for it, and restoring that would give the default instead.
void writeCurrentValues(juce::AudioProcessorValueTreeState& parameters);
} // namespace StateBlob
