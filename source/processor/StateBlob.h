#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace StateBlob
{
// The XML document of a saved state, read as the framework reads it ("VC2!", a 32-bit length, the
// text), or null when the blob is refused. Text is refused before the framework's XML reader sees
// it where the reader fails on it: malformed UTF-8, overlong forms included (it reads past
// the end of its buffer, or writes back what it cannot read again), and a processing instruction
// ("<?") anywhere but the leading XML declaration (it never returns). So are ill-formed character
// references, entity references other than XML's predefined five, document type declarations and
// CDATA sections, on which it reads past the end of its text.
// None of them ever occurs in a state this plug-in writes.
std::unique_ptr<juce::XmlElement> parse(const void* data, int sizeInBytes);

// Makes a parsed state safe to hand to the parameter state, as a damaged or hand-edited project may
// hold anything. It is prepared before the framework swaps it in, so that the document stays
// untouched once it is shared; afterwards, the values the parameters hold are the values the next
// save writes and the next load restores:
// - an attribute repeated in one element keeps only its first occurrence (the framework's tree
//   would keep both and save another value than the one it restored);
// - of several elements with one parameter's id, only the last stays: the framework sets the
//   parameter from each in turn and binds the parameter to the last one;
// - a value that does not read as a finite number, or whose exponent is too long for the framework's
//   number reader, becomes the parameter's current value, so that it can neither reach the audio nor
//   leave a parameter outside its range;
// - an element with no value gets the parameter's default, which the framework gives it;
// - a parameter with no element gets one with its current value, which it keeps (without it, the
//   framework would add an element with no value, and the next save would lose the value).
void makeUsable(juce::XmlElement& state, const juce::AudioProcessorValueTreeState& parameters);

// The state without the element of one parameter, which a restore then leaves as it stands (a
// preset holds no bypass); a blob that does not parse comes back as it was.
juce::MemoryBlock withoutParameter(const juce::MemoryBlock& state, const char* parameterId);
} // namespace StateBlob
