#include "render/FileMetadata.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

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

juce::StringPairArray carriable(const juce::StringPairArray& metadata, juce::StringArray& cut)
{
    // Each count, the prefix of the keys of the entries it counts (followed by the entry's number),
    // the key that every entry holds, and what its entries are in words. The longer prefixes that
    // begin like a shorter one come first.
    struct List
    {
        const char *count, *prefix, *entryKey, *kind;
    };
    const List lists[] = { { "NumCueLabels", "CueLabel", "Identifier", "markers and regions" },
                           { "NumCueNotes", "CueNote", "Identifier", "markers and regions" },
                           { "NumCueRegions", "CueRegion", "Identifier", "markers and regions" },
                           { "NumCuePoints", "Cue", "Offset", "markers and regions" },
                           { "NumSampleLoops", "Loop", "Start", "loop points" } };

    // Each key is looked up and copied once, ignoring case as the array does: a file may claim, and
    // its reader then hold, tens of thousands of entries, and a search of the whole array for each
    // one took minutes.
    std::set<juce::String> keys;
    for (const auto& key : metadata.getAllKeys())
        keys.insert(key.toLowerCase());

    int carried[std::size(lists)] = {}; // -1 where the file has no count: its entries are all kept
    for (size_t list = 0; list < std::size(lists); ++list)
    {
        const auto& [count, prefix, entryKey, kind] = lists[list];
        carried[list] = -1;
        if (! metadata.containsKey(count))
            continue;
        const int promised = std::max(0, metadata[count].getIntValue());
        int held = 0;
        while (held < promised && keys.count((juce::String(prefix) + juce::String(held) + entryKey).toLowerCase()) != 0)
            ++held;
        if (held > maxCarriedEntries)
        {
            cut.addIfNotAlreadyThere(kind);
            held = maxCarriedEntries;
        }
        carried[list] = held;
    }

    // Each count becomes what is carried, and the entries past it are left out.
    std::map<juce::String, juce::String> kept;
    for (int i = 0; i < metadata.size(); ++i)
    {
        const auto& key = metadata.getAllKeys()[i];
        auto value = metadata.getAllValues()[i];
        bool keep = true;
        for (size_t list = 0; list < std::size(lists); ++list)
        {
            if (carried[list] < 0)
                continue;
            if (key.equalsIgnoreCase(lists[list].count))
            {
                value = juce::String(carried[list]);
                break;
            }
            const auto prefixLength = static_cast<int>(std::strlen(lists[list].prefix));
            if (key.startsWithIgnoreCase(lists[list].prefix) && juce::CharacterFunctions::isDigit(key[prefixLength]))
            {
                keep = juce::CharacterFunctions::getIntValue<int>(key.getCharPointer() + prefixLength) < carried[list];
                break;
            }
        }
        if (keep)
            kept.emplace(key, value);
    }
    juce::StringPairArray result;
    result.addMap(kept);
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
