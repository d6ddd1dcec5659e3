/*
 * Builds the list of loadable presets from the compiled-in table and the preset files on disk. A
 * reading walks the folders without holding the list's mutex, takes unchanged files from its
 * memory of the reading before, sorts the result and then swaps it in whole under the mutex. The
 * generation count moves after the swap, so a caller that keeps a copy can tell when it is out of
 * date. Readings run on a background thread, which the first rescan starts and the destructor
 * joins, or on the caller's thread through scanNow.
 */
#include "presets/PresetCatalogue.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFileName.h"
#include "presets/Vst3PresetFile.h"

#include <algorithm>

namespace
{
std::vector<PresetEntry> makeFactoryEntries()
{
    std::vector<PresetEntry> entries;
    for (const auto& preset : factoryPresets)
        entries.push_back({ preset.name, preset.category, PresetValues::of(preset), PresetEntry::Kind::factory, {} });
    return entries;
}
} // namespace

PresetCatalogue::PresetCatalogue(PresetFolders presetFolders, PresetRanges parameterRanges, juce::String processorClassId)
    : folders(std::move(presetFolders)), ranges(parameterRanges), classId(std::move(processorClassId)),
      factoryEntries(makeFactoryEntries())
{
}

PresetCatalogue::~PresetCatalogue()
{
    {
        // Set under the mutex, so that it cannot fall between the reader's test of its condition
        // and its sleep: the wake-up would be lost and join would wait forever.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (reader.joinable())
        reader.join();
}

void PresetCatalogue::rescan()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // A flag, not a count: several requests made before the reader wakes lead to one reading.
        scanRequested = true;
        if (! reader.joinable())
            reader = std::thread([this] { scanLoop(); });
    }
    wake.notify_all();
}

void PresetCatalogue::scanNow()
{
    auto entries = readFolders();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        fileEntries = std::move(entries);
    }
    ++generation;
}

void PresetCatalogue::forget(const juce::File& file)
{
    const std::lock_guard<std::mutex> lock(mutex);
    fileEntries.erase(std::remove_if(fileEntries.begin(), fileEntries.end(), [&file](const PresetEntry& entry) { return entry.file == file; }),
                      fileEntries.end());
    ++generation;
}

std::vector<PresetEntry> PresetCatalogue::getEntries() const
{
    // The factory list is const and needs no lock.
    auto entries = factoryEntries;
    const std::lock_guard<std::mutex> lock(mutex);
    entries.insert(entries.end(), fileEntries.begin(), fileEntries.end());
    return entries;
}

void PresetCatalogue::scanLoop()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;)
    {
        wake.wait(lock, [this] { return scanRequested || stopping; });
        if (stopping)
            return;
        // Cleared before the reading, so that a request made while it runs leads to another.
        scanRequested = false;
        lock.unlock();
        auto entries = readFolders();
        lock.lock();
        // A reading told to stop gives a partial list, which must not replace the whole one.
        if (stopping)
            return;
        fileEntries = std::move(entries);
        ++generation;
    }
}

std::vector<PresetEntry> PresetCatalogue::readFolders()
{
    const std::lock_guard<std::mutex> reading(readingMutex);
    std::vector<PresetEntry> user, shared;
    std::map<juce::String, ReadFile> stillThere;
    const auto readFolder = [&](const juce::File& folder, PresetEntry::Kind kind, std::vector<PresetEntry>& into) {
        if (! folder.isDirectory())
            return;
        for (const auto& found : juce::RangedDirectoryIterator(folder, true, "*.vstpreset", juce::File::findFiles))
        {
            if (stopping)
                return;
            const auto file = found.getFile();
            const auto path = file.getFullPathName();
            // A refused file is remembered too, with no entry, and is not opened again while its
            // size and date stay the same.
            auto known = readBefore.find(path);
            ReadFile read;
            if (known != readBefore.end() && known->second.modified == found.getModificationTime()
                && known->second.size == found.getFileSize())
                read = known->second;
            else
                read = { found.getModificationTime(), found.getFileSize(), readFile(file, kind) };
            if (read.entry && ! isFactoryCopy(*read.entry))
                into.push_back(*read.entry);
            stillThere[path] = std::move(read);
        }
    };
    readFolder(folders.user, PresetEntry::Kind::user, user);
    for (const auto& folder : folders.shared)
        readFolder(folder, PresetEntry::Kind::shared, shared);
    // Keeps just the paths met this time, so that deleted files drop out of the memory.
    readBefore = std::move(stillThere);

    const auto byName = [](const PresetEntry& a, const PresetEntry& b) {
        // Natural order puts "Kick 2" before "Kick 10"; equal names go by path, so that their
        // order does not depend on how the folder was walked.
        const int order = a.name.compareNatural(b.name);
        return order != 0 ? order < 0 : a.file.getFullPathName() < b.file.getFullPathName();
    };
    std::sort(user.begin(), user.end(), byName);
    std::sort(shared.begin(), shared.end(), byName);
    user.insert(user.end(), shared.begin(), shared.end());
    return user;
}

std::optional<PresetEntry> PresetCatalogue::readFile(const juce::File& file, PresetEntry::Kind kind) const
{
    juce::MemoryBlock data;
    // The size is asked first, so that a file over the limit is not loaded into memory.
    if (file.getSize() > maxPresetFileBytes || ! file.loadFileAsData(data))
        return std::nullopt;
    const auto contents = Vst3PresetFile::read(data, classId);
    if (contents.error.isNotEmpty())
        return std::nullopt;
    const auto values = PresetValues::fromState(contents.componentState, ranges);
    if (! values)
        return std::nullopt;
    auto name = PresetFileName::cleanName(contents.name);
    if (name.isEmpty())
        name = file.getFileNameWithoutExtension();
    const auto category = PresetFileName::cleanName(contents.category);
    return PresetEntry { name, category.isEmpty() ? juce::String("User") : category, *values, kind, file };
}

bool PresetCatalogue::isFactoryCopy(const PresetEntry& entry) const
{
    // Both must agree: a user's "Punchy Kick" with other values stays in the list.
    return std::any_of(factoryEntries.begin(), factoryEntries.end(), [&entry](const PresetEntry& factory) {
        return factory.name.equalsIgnoreCase(entry.name) && factory.values.matches(entry.values);
    });
}
