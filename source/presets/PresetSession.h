#pragma once

#include "presets/PresetCatalogue.h"
#include "presets/PresetValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <optional>
#include <vector>

// What the window's preset bar works on, kept for as long as the plug-in lives so that closing the
// window loses none of it: the preset last loaded or saved, the two comparison slots A and B, and
// the undo history of the changes made in the window. None of it is saved with the project.
//
// A change made in the window (a drag, a key, a double-click: one gesture of the user's) becomes one
// undo step, as do a preset load, a switch between A and B and a reset; a host's automation and
// changes made in the host are not recorded. Every value set here reaches the host as one gesture
// per parameter. Message thread only, but for noteStateRestored.
class PresetSession : private juce::AudioProcessorParameter::Listener
{
public:
    static constexpr int slotA = 0, slotB = 1;
    static constexpr size_t maxUndoSteps = 100;

    PresetSession(juce::AudioProcessorValueTreeState& parameters, PresetFolders folders, juce::String processorClassId);
    ~PresetSession() override;

    PresetCatalogue& getCatalogue() noexcept { return catalogue; }

    // Any thread: the host restored a state, so the preset last loaded no longer names the settings.
    void noteStateRestored() noexcept { ++stateRestores; }

    // The preset last loaded or saved; after a restore (or before any load), the first preset whose
    // values the settings match, or "Custom".
    juce::String getPresetName();
    // Whether the settings have moved away from that preset's values, whoever moved them.
    bool isModified();
    // The name, marked "*" when modified: "Punchy Kick *".
    juce::String getDisplayName();
    // The preset last loaded or saved when it is a file of the user's own (which can be renamed or
    // deleted).
    std::optional<PresetEntry> getLoadedUserPreset();

    void load(const PresetEntry& preset);
    // The next (+1) or previous (-1) preset of the catalogue, going round at either end.
    void step(int direction);
    void resetToDefault();

    int getActiveSlot() const noexcept { return activeSlot; }
    // Keeps the settings in the slot being left and loads the other's (or keeps them, the first time).
    void switchToSlot(int slot);
    void copySlot(int from, int to);

    bool canUndo() const noexcept { return nextStep > 0; }
    bool canRedo() const noexcept { return nextStep < steps.size(); }
    void undo();
    void redo();

    // The file a preset of that name is saved as in the user's folder.
    juce::File fileFor(const juce::String& typedName) const;
    // Each returns what went wrong for the window to say, or nothing; a failure changes no setting
    // and loses no file. A preset is saved without the bypass the state holds.
    juce::String saveAs(const juce::String& typedName, const juce::MemoryBlock& state);
    juce::String rename(const PresetEntry& preset, const juce::String& typedName);
    juce::String remove(const PresetEntry& preset);

private:
    struct Selection
    {
        juce::String name; // empty: no preset loaded
        juce::File file;
        PresetValues values;

        bool namesTheSamePreset(const Selection& other) const { return name == other.name && file == other.file; }
    };
    struct Snapshot
    {
        PresetValues values;
        int slot;
        Selection selection;
    };
    struct Step
    {
        Snapshot before, after;
    };
    struct Slot
    {
        bool filled = false;
        PresetValues values;
        Selection selection;
    };

    void parameterValueChanged(int, float) override {}
    void parameterGestureChanged(int, bool gestureIsStarting) override;

    void forgetSelectionAfterRestore();
    std::optional<PresetEntry> matchingPreset();
    Snapshot current() const;
    void apply(const PresetValues& values, PresetValues::Bypass bypass = PresetValues::Bypass::leave);
    void restore(const Snapshot& snapshot, PresetValues::Bypass bypass);
    void record(const Snapshot& before);
    juce::String writeUserPreset(const juce::File& file, const juce::String& name, const juce::MemoryBlock& state);

    juce::AudioProcessorValueTreeState& parameters;
    const juce::String classId;
    PresetCatalogue catalogue;

    Selection selection;
    Slot slots[2];
    int activeSlot = slotA;

    std::vector<Step> steps;
    size_t nextStep = 0;
    int gestureDepth = 0;
    Snapshot gestureStart {};
    bool applying = false; // our own gestures, recorded as one step by whoever applies them

    struct Match
    {
        int generation = -1; // of the catalogue's list it was found in
        PresetValues values;
        std::optional<PresetEntry> preset;
    };
    Match lastMatch; // the last search for the preset the settings match

    std::atomic<int> stateRestores { 0 };
    int stateRestoresSeen = 0;

    JUCE_DECLARE_NON_COPYABLE(PresetSession)
};
