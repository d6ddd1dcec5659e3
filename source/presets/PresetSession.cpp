/*
 * Ties the chosen preset, the two slots and the undo history to the live parameters. Loading,
 * resetting and switching slots follow one path: drop a selection made stale by a state restore,
 * take a snapshot, change the selection and the values, then record the snapshot against the
 * result. Undo and redo put recorded snapshots back through restore, which records nothing.
 * Saving, renaming and deleting touch the file first, and change the selection only once that has
 * worked, then have the folders read again.
 */
#include "presets/PresetSession.h"

#include "presets/PresetFileName.h"
#include "presets/Vst3PresetFile.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"

PresetSession::PresetSession(juce::AudioProcessorValueTreeState& parameterState, PresetFolders folders,
                             juce::String processorClassId)
    : parameters(parameterState), classId(processorClassId),
      catalogue(std::move(folders), presetRanges(), processorClassId)
{
    // Each of these IDs must name a parameter of the given state, because the pointer is used
    // directly.
    for (const auto* id : presetParameterIds)
        parameters.getParameter(id)->addListener(this);
}

PresetSession::~PresetSession()
{
    for (const auto* id : presetParameterIds)
        parameters.getParameter(id)->removeListener(this);
}

// Makes one undo step of a whole drag. Overlapping gestures are counted: two controls held
// together take the depth through 1, 2, 1, 0, with the snapshot taken at the first start and the
// step recorded at the last end. Gestures during apply are ignored, as its callers do their own
// recording. An end whose start was not counted does nothing.
void PresetSession::parameterGestureChanged(int, bool gestureIsStarting)
{
    // Only the window's controls begin gestures on this side; hosts set values without them.
    if (applying || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    if (gestureIsStarting)
    {
        if (gestureDepth++ == 0)
            gestureStart = current();
    }
    else if (gestureDepth > 0 && --gestureDepth == 0)
        record(gestureStart);
}

// Must run before the selection is read or kept in a snapshot, since a restore replaces the
// settings it described. Several restores since the last call count as one.
void PresetSession::forgetSelectionAfterRestore()
{
    const int restores = stateRestores.load();
    if (restores != stateRestoresSeen)
    {
        stateRestoresSeen = restores;
        selection = {};
    }
}

std::optional<PresetEntry> PresetSession::matchingPreset()
{
    // The bar asks ten times a second: the list is searched again only when it or the values changed.
    const auto values = PresetValues::of(parameters);
    // Read before the entries: if the list changes in between, the remembered number is already
    // old and the next call searches again.
    const int generation = catalogue.getGeneration();
    if (lastMatch.generation == generation && lastMatch.values.values == values.values)
        return lastMatch.preset;
    // Stored with no preset first, so that a search without a match is remembered too.
    lastMatch = { generation, values, std::nullopt };
    for (const auto& entry : catalogue.getEntries())
        if (entry.values.matches(values))
        {
            lastMatch.preset = entry;
            break;
        }
    return lastMatch.preset;
}

// A chosen preset keeps its name after its values are changed, and getDisplayName then adds the
// star. Only without a selection is the name found from the values.
juce::String PresetSession::getPresetName()
{
    forgetSelectionAfterRestore();
    if (selection.name.isNotEmpty())
        return selection.name;
    const auto match = matchingPreset();
    return match ? match->name : juce::String("Custom");
}

bool PresetSession::isModified()
{
    forgetSelectionAfterRestore();
    return selection.name.isNotEmpty() && ! PresetValues::of(parameters).matches(selection.values);
}

juce::String PresetSession::getDisplayName()
{
    const auto name = getPresetName();
    return isModified() ? name + " *" : name;
}

// An empty file means a factory preset or no selection. A file just saved under a new name is
// found only once the catalogue has read it.
std::optional<PresetEntry> PresetSession::getLoadedUserPreset()
{
    forgetSelectionAfterRestore();
    if (selection.file == juce::File())
        return std::nullopt;
    for (const auto& entry : catalogue.getEntries())
        if (entry.kind == PresetEntry::Kind::user && entry.file == selection.file)
            return entry;
    return std::nullopt;
}

PresetSession::Snapshot PresetSession::current() const
{
    return { PresetValues::of(parameters), activeSlot, selection };
}

void PresetSession::apply(const PresetValues& values, PresetValues::Bypass bypass)
{
    const juce::ScopedValueSetter<bool> ours(applying, true);
    values.applyTo(parameters, bypass);
}

// Adds a step unless nothing changed, as when a control is clicked but not moved. Bypass, slot and
// selection are compared as well as the values, so switching between slots with equal settings
// still counts.
void PresetSession::record(const Snapshot& before)
{
    const auto after = current();
    if (before.values.matches(after.values) && before.values.isBypassed() == after.values.isBypassed()
        && before.slot == after.slot && before.selection.namesTheSamePreset(after.selection))
        return;
    // A new step discards the undone ones: with five steps and nextStep at 3, the last two go, the
    // new one takes index 3 and nextStep becomes 4.
    steps.erase(steps.begin() + static_cast<std::ptrdiff_t>(nextStep), steps.end());
    steps.push_back({ before, after });
    if (steps.size() > maxUndoSteps)
        steps.erase(steps.begin());
    nextStep = steps.size();
}

void PresetSession::restore(const Snapshot& snapshot, PresetValues::Bypass bypass)
{
    // The slot being left keeps its live settings, so they must be stored before activeSlot and
    // the parameters change.
    if (snapshot.slot != activeSlot)
    {
        slots[activeSlot] = { true, PresetValues::of(parameters), selection };
        activeSlot = snapshot.slot;
    }
    selection = snapshot.selection;
    apply(snapshot.values, bypass);
}

namespace
{
// An undo or redo sets bypass only when its step switched it (a click on the switch), so that taking
// back a preset load never switches the processing on or off.
PresetValues::Bypass bypassOf(const PresetValues& before, const PresetValues& after)
{
    return before.isBypassed() != after.isBypassed() ? PresetValues::Bypass::set : PresetValues::Bypass::leave;
}
} // namespace

void PresetSession::load(const PresetEntry& preset)
{
    forgetSelectionAfterRestore();
    const auto before = current();
    // The preset's values are kept with its name, as isModified compares the live ones against
    // them.
    selection = { preset.name, preset.file, preset.values };
    apply(preset.values);
    record(before);
}

void PresetSession::step(int direction)
{
    const auto entries = catalogue.getEntries();
    if (entries.empty())
        return;
    forgetSelectionAfterRestore();
    const int count = static_cast<int>(entries.size());
    int at = -1;
    const auto values = PresetValues::of(parameters);
    for (int i = 0; i < count && at < 0; ++i)
    {
        const auto& entry = entries[static_cast<size_t>(i)];
        // Both name and file must agree, as presets from different places can share a name.
        const bool isLoaded = selection.name.isNotEmpty() ? entry.name == selection.name && entry.file == selection.file
                                                          : entry.values.matches(values);
        if (isLoaded)
            at = i;
    }
    // Wraps round at both ends. With 12 presets, going on from 11 gives 0; going back from 0 gives
    // -1, whose remainder stays negative in C++ until count is added, making 11. When no entry is
    // the current one, forward starts at the first and back at the last.
    const int next = at < 0 ? (direction > 0 ? 0 : count - 1) : ((at + direction) % count + count) % count;
    load(entries[static_cast<size_t>(next)]);
}

void PresetSession::resetToDefault()
{
    forgetSelectionAfterRestore();
    const auto before = current();
    selection = {};
    apply(PresetValues::defaultsOf(parameters));
    record(before);
}

void PresetSession::switchToSlot(int slot)
{
    if (slot == activeSlot || (slot != slotA && slot != slotB))
        return;
    forgetSelectionAfterRestore();
    const auto before = current();
    slots[activeSlot] = { true, before.values, selection };
    // A slot not yet filled takes over the settings of the one being left, stored just above, so
    // the first switch to it leaves the values as they are.
    const auto target = slots[slot].filled ? slots[slot] : slots[activeSlot];
    activeSlot = slot;
    selection = target.selection;
    apply(target.values);
    record(before);
}

// Copying out of the active slot only fills the stored one and adds no undo step. In the other
// direction the target is the active slot, so the live parameters change and the step is recorded.
// An empty source changes nothing.
void PresetSession::copySlot(int from, int to)
{
    if (from == to || (from != slotA && from != slotB) || (to != slotA && to != slotB))
        return;
    forgetSelectionAfterRestore();
    if (from == activeSlot)
    {
        slots[to] = { true, PresetValues::of(parameters), selection }; // the live settings: nothing audible changes
        return;
    }
    if (! slots[from].filled)
        return;
    const auto before = current();
    selection = slots[from].selection;
    apply(slots[from].values);
    record(before);
}

// nextStep is the index of the step redo would take. After three steps it is 3: undo lowers it to
// 2 and puts back the settings before step 2, and redo applies those after step 2 and raises it to
// 3 again.
void PresetSession::undo()
{
    if (! canUndo())
        return;
    --nextStep;
    const auto& undone = steps[nextStep];
    restore(undone.before, bypassOf(undone.before.values, undone.after.values));
}

void PresetSession::redo()
{
    if (! canRedo())
        return;
    const auto& redone = steps[nextStep];
    restore(redone.after, bypassOf(redone.before.values, redone.after.values));
    ++nextStep;
}

// Different names can lead to one file: "a/b" and "a:b" both give "a_b.vstpreset".
juce::File PresetSession::fileFor(const juce::String& typedName) const
{
    return catalogue.getFolders().user.getChildFile(PresetFileName::forName(typedName));
}

// Returns an empty string on success, otherwise a sentence saying what failed.
juce::String PresetSession::writeUserPreset(const juce::File& file, const juce::String& name, const juce::MemoryBlock& state)
{
    const auto folder = catalogue.getFolders().user;
    if (! folder.createDirectory())
        return "The preset folder " + folder.getFullPathName() + " could not be made.";
    const auto data = Vst3PresetFile::write({ classId, JucePlugin_Name, name, "User" }, state);
    // Empty data is refused before the write, because replaceWithData deletes the file when given
    // no bytes.
    if (data.isEmpty() || ! file.replaceWithData(data.getData(), data.getSize()))
        return "The preset could not be written to " + file.getFullPathName() + ".";
    return {};
}

juce::String PresetSession::saveAs(const juce::String& typedName, const juce::MemoryBlock& state)
{
    const auto name = PresetFileName::cleanName(typedName);
    if (name.isEmpty())
        return "A preset needs a name.";
    const auto file = fileFor(name);
    // Bypass is taken out of the saved state, so the file holds no setting for it.
    if (auto error = writeUserPreset(file, name, StateBlob::withoutParameter(state, ParamIds::bypass)); error.isNotEmpty())
        return error;
    forgetSelectionAfterRestore();
    // The values come from the live parameters, not from the state passed in, so both must
    // describe the same settings or the new preset shows as modified.
    selection = { name, file, PresetValues::of(parameters) };
    catalogue.rescan();
    return {};
}

juce::String PresetSession::rename(const PresetEntry& preset, const juce::String& typedName)
{
    const auto name = PresetFileName::cleanName(typedName);
    if (name.isEmpty())
        return "A preset needs a name.";
    if (preset.kind != PresetEntry::Kind::user)
        return "Only your own presets can be renamed.";
    juce::MemoryBlock data;
    if (! preset.file.loadFileAsData(data))
        return "The preset " + preset.file.getFullPathName() + " could not be read.";
    const auto contents = Vst3PresetFile::read(data, classId);
    if (contents.error.isNotEmpty())
        return "The preset " + preset.file.getFullPathName() + " is " + contents.error + ".";

    // The new file is written before the old one is deleted, so a failed write does not cost the
    // user the preset. When both names lead to the same file, it is rewritten in place and neither
    // deleted nor forgotten.
    const auto file = fileFor(name);
    if (auto error = writeUserPreset(file, name, contents.componentState); error.isNotEmpty())
        return error;
    if (file != preset.file && ! preset.file.deleteFile())
        return "The preset was saved as " + file.getFullPathName() + ", but " + preset.file.getFullPathName()
               + " could not be removed.";
    forgetSelectionAfterRestore();
    // Only name and file change; keeping the values leaves the modified mark as it was.
    if (selection.file == preset.file)
        selection = { name, file, selection.values };
    if (file != preset.file)
        catalogue.forget(preset.file);
    catalogue.rescan();
    return {};
}

juce::String PresetSession::remove(const PresetEntry& preset)
{
    if (preset.kind != PresetEntry::Kind::user)
        return "Only your own presets can be deleted.";
    if (! preset.file.deleteFile())
        return "The preset " + preset.file.getFullPathName() + " could not be deleted.";
    forgetSelectionAfterRestore();
    // The parameters stay as they are: deleting the loaded preset only takes its name away, and
    // getPresetName goes by the values again.
    if (selection.file == preset.file)
        selection = {};
    catalogue.forget(preset.file);
    catalogue.rescan();
    return {};
}
