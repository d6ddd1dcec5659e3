#include "render/FileMetadata.h"

#include <algorithm>
#include <utility>

namespace FileMetadata
{
juce::StringArray describe(const juce::StringPairArray& metadata)
{
    juce::StringArray kinds;
    const auto add = [&](const char* kind) { kinds.addIfNotAlreadyThere(kind); };
    for (const auto& key : metadata.getAllKeys())
    {
        if (key == "MetaDataSource")
            continue;
        if (key.startsWith("bwav"))
            add("the Broadcast WAV chunk (its time reference too)");
        else if (key.startsWith("Cue") || key.startsWith("NumCue"))
            add("markers and regions");
        else if (key.startsWith("Loop") || key == "NumSampleLoops" || key.startsWith("Midi") || key.startsWith("Smpte"))
            add("loop points");
        else
            add("tags");
    }
    return kinds;
}

juce::StringPairArray carriable(const juce::StringPairArray& metadata)
{
    // Each count, and the key that every entry it counts holds.
    const std::pair<const char*, const char*> counts[] = { { "NumCuePoints", "Cue%dOffset" },
                                                           { "NumCueLabels", "CueLabel%dIdentifier" },
                                                           { "NumCueNotes", "CueNote%dIdentifier" },
                                                           { "NumCueRegions", "CueRegion%dIdentifier" },
                                                           { "NumSampleLoops", "Loop%dStart" } };
    auto result = metadata;
    for (const auto& [count, entryKey] : counts)
    {
        if (! metadata.containsKey(count))
            continue;
        const int claimed = std::max(0, metadata[count].getIntValue());
        int held = 0;
        while (held < claimed && metadata.containsKey(juce::String(entryKey).replace("%d", juce::String(held))))
            ++held;
        result.set(count, juce::String(held));
    }
    return result;
}

bool hasId3Tags(const juce::File& mp3)
{
    juce::FileInputStream stream(mp3);
    if (! stream.openedOk())
        return false;
    char head[3] = {}, tail[3] = {};
    stream.read(head, 3);
    if (stream.getTotalLength() >= 128 && stream.setPosition(stream.getTotalLength() - 128))
        stream.read(tail, 3);
    return juce::String(head, 3) == "ID3" || juce::String(tail, 3) == "TAG";
}
} // namespace FileMetadata
