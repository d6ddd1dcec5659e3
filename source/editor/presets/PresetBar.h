#pragma once

#include "editor/controls/WindowTextButton.h"
#include "editor/presets/PresetDialogs.h"
#include "presets/PresetSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class VorlanPulvexProcessor;
class VorlanTooltips;

// The slim bar in the window's header: the preset's name (a menu of the factory presets by category,
// the user's presets, and saving, renaming, deleting and resetting), previous and next, the A and B
// settings slots, and undo and redo, which also answer Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y (Cmd on
// macOS) while the window has keyboard focus. Everything it does goes through the processor's
// PresetSession; it only shows and asks.
class PresetBar : public juce::Component, private juce::Timer, private juce::KeyListener
{
public:
    // Below this width the bar takes two rows: the name with its arrows, then A, B, undo and redo.
    static constexpr int oneRowMinWidth = 330;
    static constexpr int maxWidth = 460;

    explicit PresetBar(VorlanPulvexProcessor& processor);
    ~PresetBar() override;

    // Tips in both languages for every button, after the window's own.
    void addTips(VorlanTooltips& tooltips);
    // Places the buttons in the Tab order from firstOrder on, in reading order.
    void setFocusOrderFrom(int firstOrder);
    // Takes the undo and redo keys of the window (the keys its controls leave unused).
    void listenToKeysOf(juce::Component& window);

    // What the name's menu offers now (the factory presets by category, the user's, the actions).
    juce::PopupMenu buildMenu();
    // Reads the preset folders again and opens the menu under the name once they are read.
    void openMenu();

    // Brings the name, the slot and the undo and redo buttons up to date (also ten times a second).
    void refresh();

    void resized() override;

    void setDialogs(std::unique_ptr<PresetDialogs> newDialogs) { dialogs = std::move(newDialogs); }

    WindowTextButton& getPreviousButton() noexcept { return previousButton; }
    WindowTextButton& getNameButton() noexcept { return nameButton; }
    WindowTextButton& getNextButton() noexcept { return nextButton; }
    WindowTextButton& getSlotButton(int slot) noexcept { return slot == PresetSession::slotA ? slotAButton : slotBButton; }
    WindowTextButton& getUndoButton() noexcept { return undoButton; }
    WindowTextButton& getRedoButton() noexcept { return redoButton; }

    // The undo and redo keys, from the window's key listeners; the bar's own keys are Component's.
    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;

private:
    void timerCallback() override;

    std::array<WindowTextButton*, 7> buttonsInReadingOrder() noexcept
    {
        return { &previousButton, &nameButton, &nextButton, &slotAButton, &slotBButton, &undoButton, &redoButton };
    }

    void saveAs();
    void saveAs(const juce::String& name);
    void renameLoaded();
    void deleteLoaded();
    // Runs the action at once, or after a yes where it would replace another file than ownFile.
    void unlessReplacing(const juce::String& name, const juce::File& ownFile, std::function<void()> action);
    void report(const juce::String& error);

    VorlanPulvexProcessor& processor;
    PresetSession& session;
    std::unique_ptr<PresetDialogs> dialogs;
    juce::Component::SafePointer<juce::Component> keyWindow;

    WindowTextButton previousButton, nameButton, nextButton, slotAButton, slotBButton, undoButton, redoButton;

    bool menuWanted = false;
    int menuGeneration = 0;
    int ticksWaitingForMenu = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetBar)
};
