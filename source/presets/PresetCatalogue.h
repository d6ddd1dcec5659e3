#pragma once

#include "presets/PresetFolders.h"
#include "presets/PresetValues.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// One preset that can be loaded: a factory preset from the compiled-in table, or a .vstpreset file.
struct PresetEntry
{
    enum class Kind
    {
        factory, // compiled in: works in a plug-in copied by hand
        user,    // in the user's folder: can be renamed and deleted
        shared   // in a folder for every user, filled by an installer: read only
    };

    juce::String name, category;
    PresetValues values;
    Kind kind = Kind::factory;
    juce::File file; // none for a factory preset
};

// Every preset the plug-in offers: the factory presets, then the .vstpreset files of this plug-in in
// the preset folders (the user's, then the shared ones). The folders are read on a thread of the
// catalogue's own, so that a folder of thousands of files stalls neither the window nor the audio;
// a file read before is read again only when its size or date changed. A file that is damaged, cut
// short, another plug-in's, very large, or holds values out of range or not finite is left out, and
// so is an installed copy of a factory preset.
class PresetCatalogue
{
public:
    PresetCatalogue(PresetFolders folders, PresetRanges ranges, juce::String processorClassId);
    ~PresetCatalogue(); // ends a reading under way

    // Reads the folders again in the background; what was read before stays offered until then.
    void rescan();
    // Reads them at once, on the calling thread (for a program that needs the list before it goes on).
    void scanNow();
    // Stops offering a file at once (one just deleted or renamed), before the next reading sees it gone.
    void forget(const juce::File& file);

    // Grows by one each time the list changes: a reading of the folders has finished, or a file was
    // forgotten.
    int getGeneration() const noexcept { return generation.load(); }

    std::vector<PresetEntry> getEntries() const;
    const PresetFolders& getFolders() const noexcept { return folders; }

    // A file of at most this size is read as a preset; a preset of ours takes well under 1 kB.
    static constexpr juce::int64 maxPresetFileBytes = 1 << 20;

private:
    struct ReadFile
    {
        juce::Time modified;
        juce::int64 size = 0;
        std::optional<PresetEntry> entry; // none: not a usable preset of ours
    };

    void scanLoop();
    std::vector<PresetEntry> readFolders();
    std::optional<PresetEntry> readFile(const juce::File& file, PresetEntry::Kind kind) const;
    bool isFactoryCopy(const PresetEntry& entry) const;

    const PresetFolders folders;
    const PresetRanges ranges;
    const juce::String classId;
    const std::vector<PresetEntry> factoryEntries;

    std::mutex readingMutex; // one reading of the folders at a time
    std::map<juce::String, ReadFile> readBefore; // by full path, guarded by readingMutex

    mutable std::mutex mutex; // guards what follows, between the reading thread and its callers
    std::condition_variable wake;
    std::vector<PresetEntry> fileEntries;
    bool scanRequested = false;
    std::atomic<bool> stopping { false }; // set under the mutex, read by the reading without it
    std::thread reader;
    std::atomic<int> generation { 0 };
};
