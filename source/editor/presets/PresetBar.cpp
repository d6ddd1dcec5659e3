/*
 * Turns clicks, menu choices and undo keys into calls on the PresetSession, and shows the
 * session's state on seven buttons. The bar keeps no copy of that state: refresh() reads it back
 * after an action and on each timer tick, which also picks up changes made elsewhere. The same
 * timer serves the menu, which opens from timerCallback() some ticks after openMenu() has asked
 * for a rescan. Saving, renaming and deleting run through dialogs that answer later by callback,
 * and their results end in report().
 */
#include "editor/presets/PresetBar.h"

#include "editor/tips/EditorTexts.h"
#include "editor/tips/VorlanTooltips.h"
#include "presets/PresetFileName.h"
#include "processor/VorlanPulvexProcessor.h"

namespace
{
constexpr int refreshPeriodMs = 100;
// While a click on the name waits for the folders to be read (a few milliseconds, unless the folder
// holds thousands of new files), the bar looks every 10 ms, and opens the menu with what it has
// after 300 ms at most.
constexpr int menuWaitPeriodMs = 10, menuWaitTicks = 30;
constexpr int arrowWidth = 22, slotWidth = 22, historyWidth = 40, gap = 2, groupGap = 8;
constexpr int oneRowHeight = 24, rowHeight = 18;
} // namespace

PresetBar::PresetBar(VorlanPulvexProcessor& owner)
    : processor(owner), session(owner.getPresetSession()),
      previousButton("<", "Previous preset", juce::AccessibilityRole::button),
      nameButton({}, "Preset", juce::AccessibilityRole::button),
      nextButton(">", "Next preset", juce::AccessibilityRole::button),
      slotAButton("A", "Settings A", juce::AccessibilityRole::toggleButton),
      slotBButton("B", "Settings B", juce::AccessibilityRole::toggleButton),
      undoButton("UNDO", "Undo", juce::AccessibilityRole::button),
      redoButton("REDO", "Redo", juce::AccessibilityRole::button)
{
    dialogs = PresetDialogs::inWindow(*this);
    for (auto* button : buttonsInReadingOrder())
        addAndMakeVisible(button);

    // The handlers call refresh() themselves so that the bar answers at once instead of up to 100
    // ms later at the next tick.
    previousButton.onClick = [this] { session.step(-1); refresh(); };
    nextButton.onClick = [this] { session.step(+1); refresh(); };
    nameButton.onClick = [this] { openMenu(); };
    slotAButton.onClick = [this] { session.switchToSlot(PresetSession::slotA); refresh(); };
    slotBButton.onClick = [this] { session.switchToSlot(PresetSession::slotB); refresh(); };
    undoButton.onClick = [this] { session.undo(); refresh(); };
    redoButton.onClick = [this] { session.redo(); refresh(); };

    session.getCatalogue().rescan();
    refresh();
    startTimer(refreshPeriodMs);
}

PresetBar::~PresetBar()
{
    stopTimer();
    // The window holds a plain pointer to this listener, so it must be removed before the bar
    // goes. keyWindow is a SafePointer and turns null if the window was deleted first.
    if (keyWindow != nullptr)
        keyWindow->removeKeyListener(this);
}

void PresetBar::addTips(VorlanTooltips& tooltips)
{
    // The tips name the keys as Windows and Linux do; a Mac's keyboard says Cmd.
    const auto inLanguage = [](const EditorTexts::Bilingual& text, bool spanish) {
        const auto tip = EditorTexts::inLanguage(text, spanish);
        // Replaces each "Ctrl+" in the tip, so "Ctrl+Shift+Z or Ctrl+Y" becomes "Cmd+Shift+Z or
        // Cmd+Y". A tip that spells the key differently, such as "Ctrl-Z", would stay as it is.
        return (juce::SystemStats::getOperatingSystemType() & juce::SystemStats::MacOSX) != 0 ? tip.replace("Ctrl+", "Cmd+") : tip;
    };
    const auto addTip = [&tooltips, &inLanguage](WindowTextButton& component, const EditorTexts::Bilingual& text) {
        tooltips.add(component, inLanguage(text, false), inLanguage(text, true));
    };
    addTip(previousButton, EditorTexts::previousPresetTip);
    addTip(nameButton, EditorTexts::presetMenuTip);
    addTip(nextButton, EditorTexts::nextPresetTip);
    addTip(slotAButton, EditorTexts::slotATip);
    addTip(slotBButton, EditorTexts::slotBTip);
    addTip(undoButton, EditorTexts::undoTip);
    addTip(redoButton, EditorTexts::redoTip);
}

void PresetBar::setFocusOrderFrom(int firstOrder)
{
    for (auto* button : buttonsInReadingOrder())
        button->setExplicitFocusOrder(firstOrder++);
}

void PresetBar::listenToKeysOf(juce::Component& window)
{
    // Only the window remembered here is released in the destructor, so call this for one window
    // per bar.
    keyWindow = &window;
    window.addKeyListener(this);
}

bool PresetBar::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    const auto modifiers = key.getModifiers();
    // The command modifier is Ctrl on Windows and Linux and Cmd on macOS. Alt is turned away
    // because AltGr arrives as Ctrl+Alt on Windows, where it types characters. Returning false
    // leaves the key to other listeners.
    if (! modifiers.isCommandDown() || modifiers.isAltDown())
        return false;
    const auto letter = juce::CharacterFunctions::toUpperCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
    if (letter == 'Z' && ! modifiers.isShiftDown())
        session.undo();
    else if ((letter == 'Z' && modifiers.isShiftDown()) || (letter == 'Y' && ! modifiers.isShiftDown()))
        session.redo();
    else
        return false;
    refresh();
    return true;
}

void PresetBar::timerCallback()
{
    // Opens on a new catalogue generation or on the 30th tick, whichever comes first. The flag is
    // cleared and the slow period restored before the menu is shown, so one click opens one menu.
    if (menuWanted && (session.getCatalogue().getGeneration() != menuGeneration || ++ticksWaitingForMenu >= menuWaitTicks))
    {
        menuWanted = false;
        startTimer(refreshPeriodMs);
        buildMenu().showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&nameButton));
    }
    refresh();
}

void PresetBar::refresh()
{
    const auto name = session.getDisplayName();
    if (nameButton.getButtonText() != name)
        nameButton.setButtonText(name);
    // Without a notification, so that showing the active slot does not count as a click and switch
    // slots again.
    slotAButton.setToggleState(session.getActiveSlot() == PresetSession::slotA, juce::dontSendNotification);
    slotBButton.setToggleState(session.getActiveSlot() == PresetSession::slotB, juce::dontSendNotification);
    undoButton.setEnabled(session.canUndo());
    redoButton.setEnabled(session.canRedo());
}

void PresetBar::openMenu()
{
    // The generation must be noted before rescan(): noted afterwards, a scan that had already
    // finished would go unnoticed and the menu would wait the full 300 ms. A second click during
    // the wait starts the count again.
    menuGeneration = session.getCatalogue().getGeneration();
    ticksWaitingForMenu = 0;
    menuWanted = true;
    session.getCatalogue().rescan();
    startTimer(menuWaitPeriodMs);
}

juce::PopupMenu PresetBar::buildMenu()
{
    const auto entries = session.getCatalogue().getEntries();
    const auto loadedName = session.getPresetName();
    const auto loadedUser = session.getLoadedUserPreset();

    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel()); // a menu draws with the default look unless told
    menu.addSectionHeader("Factory presets");
    juce::StringArray categories;
    // Submenus follow the order in which the categories first appear among the entries.
    for (const auto& entry : entries)
        if (entry.kind == PresetEntry::Kind::factory)
            categories.addIfNotAlreadyThere(entry.category);
    for (const auto& category : categories)
    {
        juce::PopupMenu presets;
        presets.setLookAndFeel(&getLookAndFeel());
        // The entry is captured by value, because the item is chosen after this method and its
        // local list are gone.
        for (const auto& entry : entries)
            if (entry.kind == PresetEntry::Kind::factory && entry.category == category)
                presets.addItem(entry.name, true, entry.name == loadedName, [this, entry] { session.load(entry); refresh(); });
        menu.addSubMenu(category, presets);
    }

    menu.addSectionHeader("User presets");
    bool anyOfTheUsers = false;
    for (const auto& entry : entries)
        if (entry.kind != PresetEntry::Kind::factory)
        {
            anyOfTheUsers = true;
            // With a user preset loaded, the file decides which entry is ticked; the name is
            // compared only when the session reports no such preset.
            const bool loaded = loadedUser ? loadedUser->file == entry.file : entry.name == loadedName;
            menu.addItem(entry.name, true, loaded, [this, entry] { session.load(entry); refresh(); });
        }
    if (! anyOfTheUsers)
        menu.addItem("(none saved yet)", false, false, [] {});

    menu.addSeparator();
    menu.addItem("Save as...", [this] { saveAs(); });
    menu.addItem("Rename...", loadedUser.has_value(), false, [this] { renameLoaded(); });
    menu.addItem("Delete...", loadedUser.has_value(), false, [this] { deleteLoaded(); });
    menu.addItem("Show preset folder", [this] { dialogs->showFolder(session.getCatalogue().getFolders().user); });
    menu.addItem("Reset to default", [this] { session.resetToDefault(); refresh(); });
    menu.addSeparator();
    menu.addItem("Copy A to B", [this] { session.copySlot(PresetSession::slotA, PresetSession::slotB); refresh(); });
    menu.addItem("Copy B to A", [this] { session.copySlot(PresetSession::slotB, PresetSession::slotA); refresh(); });
    return menu;
}

void PresetBar::saveAs()
{
    const auto current = session.getPresetName();
    // The name "Custom" is not offered as a suggestion; the field starts empty instead.
    dialogs->askForName("Save preset as", current == "Custom" ? juce::String() : current,
                        [this](const juce::String& typed) { saveAs(typed); });
}

void PresetBar::saveAs(const juce::String& typed)
{
    const auto name = PresetFileName::cleanName(typed);
    unlessReplacing(name, {}, [this, name] {
        // The state is taken inside the action, so after a question about replacing, the file gets
        // the settings as they are at the moment of the yes.
        juce::MemoryBlock state;
        processor.getStateInformation(state);
        report(session.saveAs(name, state));
    });
}

void PresetBar::renameLoaded()
{
    const auto preset = session.getLoadedUserPreset();
    if (! preset)
        return;
    // The lambda holds its own copy of the preset, so the rename applies to the one loaded when
    // the dialog opened, even if another is loaded before the answer.
    dialogs->askForName("Rename preset", preset->name, [this, preset](const juce::String& typed) {
        const auto name = PresetFileName::cleanName(typed);
        unlessReplacing(name, preset->file, [this, preset, name] { report(session.rename(*preset, name)); });
    });
}

void PresetBar::unlessReplacing(const juce::String& name, const juce::File& ownFile, std::function<void()> action)
{
    const auto target = session.fileFor(name);
    // An empty name skips the question and goes to the action, whose error, if there is one,
    // reaches report(). Renaming a preset to its present name does not ask either, as the target
    // is its own file; saveAs() passes an empty File, so there an existing target does ask.
    if (name.isNotEmpty() && target != ownFile && target.existsAsFile())
        dialogs->askToConfirm("A preset named \"" + name + "\" exists already. Replace it?", "Replace", std::move(action));
    else
        action();
}

void PresetBar::deleteLoaded()
{
    const auto preset = session.getLoadedUserPreset();
    if (! preset)
        return;
    dialogs->askToConfirm("Delete the preset \"" + preset->name + "\"? Its file goes too.", "Delete",
                          [this, preset] { report(session.remove(*preset)); });
}

void PresetBar::report(const juce::String& error)
{
    refresh();
    // An empty string means success. The refresh comes first so that the bar is current before a
    // message covers it.
    if (error.isNotEmpty())
        dialogs->tell(error + "\nYour settings are unchanged.");
}

void PresetBar::resized()
{
    auto area = getLocalBounds();
    const bool oneRow = area.getWidth() >= oneRowMinWidth;
    auto nameRow = oneRow ? area.withSizeKeepingCentre(area.getWidth(), std::min(area.getHeight(), oneRowHeight))
                          : area.removeFromTop(rowHeight);
    // In one row, 146 px go to the slots and history: 2 * 22 + 2 * 40 + 3 * 2 + 2 * 8. At the
    // minimum of 330 this leaves 184 for the name row, and the name itself gets 136 after two
    // arrows of 22 and a gap of 2 on each side.
    auto slotRow = oneRow ? nameRow.removeFromRight(2 * slotWidth + 2 * historyWidth + 3 * gap + 2 * groupGap)
                          : area.removeFromBottom(rowHeight);
    if (oneRow)
        slotRow.removeFromLeft(groupGap);

    previousButton.setBounds(nameRow.removeFromLeft(arrowWidth));
    nextButton.setBounds(nameRow.removeFromRight(arrowWidth));
    nameButton.setBounds(nameRow.reduced(gap, 0));

    slotAButton.setBounds(slotRow.removeFromLeft(slotWidth));
    slotRow.removeFromLeft(gap);
    slotBButton.setBounds(slotRow.removeFromLeft(slotWidth));
    slotRow.removeFromLeft(groupGap);
    undoButton.setBounds(slotRow.removeFromLeft(historyWidth));
    slotRow.removeFromLeft(gap);
    redoButton.setBounds(slotRow.removeFromLeft(historyWidth));
}
