#pragma once

#include <juce_core/juce_core.h>

// What an audio file carries besides its samples, for the renderer to pass on to an output of the
// same format, or to name where the output's format cannot take it.
namespace FileMetadata
{
// The kinds of metadata a WAV, AIFF or Ogg Vorbis reader found, in words ("the Broadcast WAV chunk",
// "markers", "loop points", "tags"), each once.
juce::StringArray describe(const juce::StringPairArray& metadata);

// A WAV or AIFF reader's metadata as its format's writer may take it: each count of markers, labels,
// notes, regions and loops no larger than the entries the file really held. A damaged chunk's count
// is taken on trust by both, and a writer handed a count of billions would loop and allocate for it.
juce::StringPairArray carriable(const juce::StringPairArray& metadata);

// Whether an MP3 file starts with an ID3v2 tag or ends with an ID3v1 one.
bool hasId3Tags(const juce::File& mp3);
} // namespace FileMetadata
