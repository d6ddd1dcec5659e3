#pragma once

#include <juce_core/juce_core.h>

// The metadata blocks of FLAC files that the framework's FLAC reader and writer pass over: tags
// (Vorbis comments), pictures, cue sheets and application data.
namespace FlacMetadata
{
// The kinds of those blocks a file holds, in words ("tags", "pictures", ...), each once.
juce::StringArray describe(const juce::File& flac);

// Copies those blocks from one file into another (whose own tags they replace); false when either
// file cannot be read as FLAC, the result cannot be written, or the build has no FLAC library.
bool copy(const juce::File& from, const juce::File& to);
} // namespace FlacMetadata
