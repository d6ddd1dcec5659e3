#pragma once

#include "presets/PresetFolders.h"
#include "presets/Vst3PresetFile.h"
#include "support/ProcessorFixtures.h"

#include <juce_core/juce_core.h>

#include <map>

// Preset folders of a test's own, removed with it.
struct TemporaryPresetFolders
{
    TemporaryPresetFolders()
    {
        root.createDirectory();
        folders.user = root.getChildFile("user/VorlanLabs/VorlanLabs Pulvex");
        folders.shared.add(root.getChildFile("shared/VorlanLabs/VorlanLabs Pulvex"));
    }
    ~TemporaryPresetFolders() { root.deleteRecursively(); }
    TemporaryPresetFolders(const TemporaryPresetFolders&) = delete;
    TemporaryPresetFolders& operator=(const TemporaryPresetFolders&) = delete;

    const juce::File root = juce::File::createTempFile("pulvex-presets");
    PresetFolders folders;
};

// The state a processor saves with these values (attack, sustain, speed, output).
inline juce::MemoryBlock stateWith(float attack, float sustain, float speed, float outputDb)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, "attack", attack);
    setParameter(processor, "sustain", sustain);
    setParameter(processor, "speed", speed);
    setParameter(processor, "outputTrim", outputDb);
    return savedState(processor);
}

// A .vstpreset of this plug-in holding the state, as a host's preset browser saves one.
inline juce::MemoryBlock presetHolding(const juce::MemoryBlock& state, const juce::String& name,
                                       const juce::String& classId = PULVEX_VST3_PROCESSOR_CLASS_ID)
{
    return Vst3PresetFile::write({ classId, "VorlanLabs Pulvex", name, "User" }, state);
}

inline void writeFile(const juce::File& file, const juce::MemoryBlock& data)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData(data.getData(), data.getSize());
}

// The chunks a .vstpreset lists, by their four-letter IDs with their sizes, read from the bytes as the
// format lays them out (little-endian): the header's list offset at byte 40, then "List", a count and
// one ID, offset and size per chunk.
inline std::map<juce::String, juce::int64> presetChunks(const juce::MemoryBlock& data)
{
    std::map<juce::String, juce::int64> chunks;
    const auto* bytes = static_cast<const char*>(data.getData());
    const auto size = static_cast<juce::int64>(data.getSize());
    if (size < 48)
        return chunks;
    const auto listAt = static_cast<juce::int64>(juce::ByteOrder::littleEndianInt64(bytes + 40));
    if (listAt < 48 || listAt + 8 > size || std::memcmp(bytes + listAt, "List", 4) != 0)
        return chunks;
    const auto count = static_cast<juce::int64>(juce::ByteOrder::littleEndianInt(bytes + listAt + 4));
    for (juce::int64 i = 0; i < count && listAt + 8 + (i + 1) * 20 <= size; ++i)
    {
        const char* entry = bytes + listAt + 8 + i * 20;
        chunks[juce::String(entry, 4)] = static_cast<juce::int64>(juce::ByteOrder::littleEndianInt64(entry + 12));
    }
    return chunks;
}
