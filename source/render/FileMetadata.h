#pragma once

#include <juce_core/juce_core.h>

// What an audio file carries besides its samples, for the renderer to pass on to an output of the
// same format, or to name where the output's format cannot take it.
namespace FileMetadata
{
// The kinds of metadata a WAV, AIFF or Ogg Vorbis reader found, in words ("the Broadcast WAV chunk",
// "markers", "loop points", "tags"), each once.
juce::StringArray describe(const juce::StringPairArray& metadata);

// The most markers, labels, notes, regions or loops of each kind carried to an output: the writers
// look every entry up through the whole metadata (the AIFF writer every label for every marker), so
// that a file holding tens of thousands (a 5 KB AIFF file claiming 23,297 markers does, as its
// reader reads them) took hours to write.
constexpr int maxCarriedEntries = 128;

// A WAV or AIFF reader's metadata as its format's writer may take it: each count of markers, labels,
// notes, regions and loops no larger than the entries the file really held, nor than
// maxCarriedEntries. A damaged chunk's count is taken on trust by both, and a writer handed a count
// of billions would loop and allocate for it. The kinds cut short are added to cut, in words.
juce::StringPairArray carriable(const juce::StringPairArray& metadata, juce::StringArray& cut);

// Whether an MP3 file starts with an ID3v2 tag or ends with an ID3v1 one.
bool hasId3Tags(const juce::File& mp3);
} // namespace FileMetadata
