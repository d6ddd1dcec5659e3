// The preset bar in the window's header: where it sits at every size, what its buttons, keys and
// menu do to the settings and what the host hears of it, its questions before a file is replaced,
// its message when a folder cannot be written, and what a screen reader hears of it.

#include "editor/tips/EditorTexts.h"
#include "editor/JuceVersionCompat.h"
#include "editor/look/Palette.h"
#include "editor/tips/SuiteSettings.h"
#include "editor/VorlanPulvexEditor.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "support/PresetFixtures.h"
#include "support/Rendering.h"
#include "support/TemporaryHome.h"
#include "support/WindowPicture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// Answers the bar's questions as a user would, and keeps what it was asked and told.
struct ScriptedDialogs : PresetDialogs
{
    juce::String nameToGive;
    bool confirm = true;
    juce::StringArray questions, messages;
    juce::File shownFolder;

    void askForName(const juce::String& title, const juce::String&, std::function<void(const juce::String&)> onName) override
    {
        questions.add(title);
        onName(nameToGive);
    }
    void askToConfirm(const juce::String& question, const juce::String&, std::function<void()> onYes) override
    {
        questions.add(question);
        if (confirm)
            onYes();
    }
    void tell(const juce::String& message) override { messages.add(message); }
    void showFolder(const juce::File& folder) override { shownFolder = folder; }
};

// Counts what the host hears of each parameter: gestures begun, and values changed.
struct GestureTally : juce::AudioProcessorListener
{
    explicit GestureTally(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~GestureTally() override { processor.removeListener(this); }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int index, float) override { ++changes[index]; }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ended[index]; }

    juce::AudioProcessor& processor;
    std::map<int, int> begun, ended, changes;
};

const juce::PopupMenu::Item* findItem(const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator item(menu, true); item.next();)
        if (item.getItem().text == text)
            return &item.getItem();
    return nullptr;
}

juce::KeyPress command(char letter, bool shift = false)
{
    const auto modifiers = juce::ModifierKeys::commandModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
    return juce::KeyPress(letter, juce::ModifierKeys(modifiers), 0);
}

class PresetBarTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Where the home folder cannot be redirected (Windows), the user's own preset folder is used:
        // whatever a test adds there goes again.
        userFolder = processor.getPresetSession().getCatalogue().getFolders().user;
        userFolderExisted = userFolder.isDirectory();
        editor = std::make_unique<VorlanPulvexEditor>(processor);
        dialogs = new ScriptedDialogs();
        bar().setDialogs(std::unique_ptr<PresetDialogs>(dialogs));
    }

    void TearDown() override
    {
        editor.reset();
        for (const auto& file : created)
            file.deleteFile();
        if (! userFolderExisted)
            userFolder.deleteRecursively();
    }

    PresetBar& bar() { return editor->getPresetBar(); }

    juce::File userPreset(const juce::String& fileName)
    {
        created.push_back(userFolder.getChildFile(fileName));
        return created.back();
    }

    void waitForTheFolders()
    {
        auto& catalogue = processor.getPresetSession().getCatalogue();
        const int before = catalogue.getGeneration();
        catalogue.rescan();
        for (int i = 0; i < 1000 && catalogue.getGeneration() == before; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_GT(catalogue.getGeneration(), before);
    }

    TemporaryHome home { SuiteSettings::settingsFile() };
    VorlanPulvexProcessor processor;
    std::unique_ptr<VorlanPulvexEditor> editor;
    ScriptedDialogs* dialogs = nullptr; // the bar's
    juce::File userFolder;
    bool userFolderExisted = false;
    std::vector<juce::File> created;
};
} // namespace

// Right of the product name, left of the VU meter, in one row from a width where everything fits
// and in two below it; every button keeps a usable size and none covers another.
TEST_F(PresetBarTest, SitsBetweenTheTitleAndTheMeterAtEverySize)
{
    VorlanLookAndFeel lookAndFeel(AccentSet { VorlanLookAndFeel::accentLight, VorlanLookAndFeel::accent, VorlanLookAndFeel::accentMid });
    const float titleWidth = JuceVersionCompat::textWidth(lookAndFeel.getDisplayFont(22.0f), "PULVEX");
    for (int width = 800; width <= 1700; width += 50)
    {
        SCOPED_TRACE(width);
        editor->setSize(width, 480 + (width - 800) / 2);
        const auto barBounds = bar().getBounds();
        const auto header = editor->getPanels().header;
        EXPECT_TRUE(header.contains(barBounds)) << barBounds.toString();
        EXPECT_GE(static_cast<float>(barBounds.getX()), 296.0f + titleWidth) << "the title is covered";
        EXPECT_LE(barBounds.getRight(), editor->getVuArc().getX() - 8);
        EXPECT_LE(barBounds.getWidth(), PresetBar::maxWidth);

        std::vector<juce::Rectangle<int>> placed;
        for (auto* button : bar().getChildren())
        {
            const auto bounds = button->getBounds();
            EXPECT_TRUE(bar().getLocalBounds().contains(bounds)) << bounds.toString();
            EXPECT_GE(bounds.getWidth(), 22);
            EXPECT_GE(bounds.getHeight(), 18);
            for (const auto& other : placed)
                EXPECT_FALSE(other.intersects(bounds)) << other.toString() << " overlaps " << bounds.toString();
            placed.push_back(bounds);
        }
        EXPECT_GE(bar().getNameButton().getWidth(), 100) << "no room for a preset's name";
    }
}

TEST_F(PresetBarTest, ButtonsAndKeysStepUndoAndCompareWithOneGestureAParameter)
{
    GestureTally host(processor);
    bar().getNextButton().onClick();
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Punchy Kick");
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 60.0f);
    for (const auto* id : { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim })
    {
        const int index = processor.parameters.getParameter(id)->getParameterIndex();
        EXPECT_EQ(host.begun[index], 1) << id;
        EXPECT_EQ(host.ended[index], 1) << id;
        EXPECT_EQ(host.changes[index], 1) << id;
    }

    bar().getNextButton().onClick(); // Snare Less Ring
    // A drag of the attack knob in the window: one step of its own.
    editor->getAttackSlider().setValueAsGesture(5.0);
    bar().refresh(); // as its timer does, ten times a second
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Snare Less Ring *");

    const auto key = [this](const juce::KeyPress& press) { return bar().keyPressed(press, editor.get()); };
    EXPECT_TRUE(key(command('z')));
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 20.0f);
    EXPECT_TRUE(key(command('z')));
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Punchy Kick");
    EXPECT_TRUE(key(command('z', true)));
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Snare Less Ring");
    EXPECT_TRUE(key(command('y')));
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 5.0f);
    EXPECT_FALSE(bar().getRedoButton().isEnabled());
    EXPECT_FALSE(key(juce::KeyPress('z'))) << "a plain Z is the host's";
    EXPECT_FALSE(key(command('x')));

    bar().getUndoButton().onClick();
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 20.0f);
    bar().getRedoButton().onClick();

    // A and B: the lit button is the active slot; switching keeps and brings back each one's settings.
    EXPECT_TRUE(bar().getSlotButton(PresetSession::slotA).getToggleState());
    bar().getSlotButton(PresetSession::slotB).onClick();
    EXPECT_TRUE(bar().getSlotButton(PresetSession::slotB).getToggleState());
    EXPECT_FALSE(bar().getSlotButton(PresetSession::slotA).getToggleState());
    editor->getOutputSlider().setValueAsGesture(-12.0);
    bar().getSlotButton(PresetSession::slotA).onClick();
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), factoryPresets[2].outputDb);
    EXPECT_TRUE(key(command('z'))); // the switch back to A is undone
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -12.0f);
    EXPECT_TRUE(bar().getSlotButton(PresetSession::slotB).getToggleState());
}

TEST_F(PresetBarTest, TheNameIsMarkedChangedWhenTheHostAutomatesASetting)
{
    bar().getNextButton().onClick();
    setParameter(processor, ParamIds::speed, 80.0f); // as the host's automation sets it
    bar().refresh();
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Punchy Kick *");
    EXPECT_FALSE(bar().getRedoButton().isEnabled());
    bar().getUndoButton().onClick(); // the load is undone; the automation was never a step
    EXPECT_FALSE(bar().getUndoButton().isEnabled());
}

TEST_F(PresetBarTest, TheMenuOffersFactoryPresetsByCategoryAndWhatAHostSavedInTheFolder)
{
    // A preset a host saved with its own browser into the user's folder.
    writeFile(userPreset("Host Saved.vstpreset"), presetHolding(stateWith(25.0f, -35.0f, 55.0f, -1.5f), "From The Host"));
    waitForTheFolders();

    auto menu = bar().buildMenu();
    for (const auto& preset : factoryPresets)
        EXPECT_NE(findItem(menu, preset.name), nullptr) << preset.name;
    juce::StringArray categories;
    for (juce::PopupMenu::MenuItemIterator item(menu); item.next();)
        if (item.getItem().subMenu != nullptr)
            categories.add(item.getItem().text);
    EXPECT_EQ(categories, juce::StringArray({ "Utility", "Drums", "Bass", "Guitar", "Loops" }));
    ASSERT_NE(findItem(menu, "Rename..."), nullptr);
    EXPECT_FALSE(findItem(menu, "Rename...")->isEnabled) << "a factory preset cannot be renamed";

    const auto* fromHost = findItem(menu, "From The Host");
    ASSERT_NE(fromHost, nullptr);
    fromHost->action();
    EXPECT_EQ(bar().getNameButton().getButtonText(), "From The Host");
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::sustain), -35.0f);

    menu = bar().buildMenu();
    EXPECT_TRUE(findItem(menu, "Rename...")->isEnabled);
    EXPECT_TRUE(findItem(menu, "Delete...")->isEnabled);
    findItem(menu, "Show preset folder")->action();
    EXPECT_EQ(dialogs->shownFolder, userFolder);

    dialogs->confirm = false;
    findItem(menu, "Delete...")->action();
    EXPECT_TRUE(userFolder.getChildFile("Host Saved.vstpreset").existsAsFile()) << "deleted without a yes";
    dialogs->confirm = true;
    findItem(menu, "Delete...")->action();
    EXPECT_FALSE(userFolder.getChildFile("Host Saved.vstpreset").exists());
    EXPECT_EQ(dialogs->questions.size(), 2);

    findItem(bar().buildMenu(), "Reset to default")->action();
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Default");
}

TEST_F(PresetBarTest, SaveAsAsksBeforeReplacingAndSaysWhyItCouldNot)
{
    editor->getAttackSlider().setValueAsGesture(42.0);
    dialogs->nameToGive = "Bar Test: Kick";
    userPreset("Bar Test_ Kick.vstpreset");
    findItem(bar().buildMenu(), "Save as...")->action();
    const auto file = userFolder.getChildFile("Bar Test_ Kick.vstpreset");
    ASSERT_TRUE(file.existsAsFile()) << dialogs->messages.joinIntoString("\n");
    EXPECT_EQ(bar().getNameButton().getButtonText(), "Bar Test: Kick");
    EXPECT_EQ(dialogs->questions, juce::StringArray({ "Save preset as" }));

    // The same name again: asked first, and a no keeps the file as it was.
    const auto firstSave = file.loadFileAsString();
    editor->getAttackSlider().setValueAsGesture(43.0);
    dialogs->confirm = false;
    findItem(bar().buildMenu(), "Save as...")->action();
    EXPECT_EQ(dialogs->questions.size(), 3);
    EXPECT_TRUE(dialogs->questions[2].contains("Replace")) << dialogs->questions[2];
    EXPECT_EQ(file.loadFileAsString(), firstSave);

    // A folder that cannot be made: the window says so, and the settings stay. Its place is taken by
    // a file, which only a folder of the test's own may be swapped for.
    ASSERT_TRUE(file.deleteFile());
    if (userFolderExisted)
        GTEST_SKIP() << "the user's own preset folder is left alone: " << userFolder.getFullPathName();
    userFolder.deleteRecursively();
    userFolder.getParentDirectory().createDirectory();
    ASSERT_TRUE(userFolder.replaceWithText("in the way"));
    created.push_back(userFolder);
    dialogs->confirm = true;
    findItem(bar().buildMenu(), "Save as...")->action();
    ASSERT_EQ(dialogs->messages.size(), 1);
    EXPECT_TRUE(dialogs->messages[0].contains("could not be made")) << dialogs->messages[0];
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::attack), 43.0f);
}

TEST_F(PresetBarTest, EachButtonHasItsTitleRoleAndTipInBothLanguages)
{
    struct Case
    {
        WindowTextButton& button;
        const char* title;
        juce::AccessibilityRole role;
        const EditorTexts::Bilingual& tip;
    };
    const Case cases[] = {
        { bar().getPreviousButton(), "Previous preset", juce::AccessibilityRole::button, EditorTexts::previousPresetTip },
        { bar().getNameButton(), "Preset", juce::AccessibilityRole::button, EditorTexts::presetMenuTip },
        { bar().getNextButton(), "Next preset", juce::AccessibilityRole::button, EditorTexts::nextPresetTip },
        { bar().getSlotButton(PresetSession::slotA), "Settings A", juce::AccessibilityRole::toggleButton, EditorTexts::slotATip },
        { bar().getSlotButton(PresetSession::slotB), "Settings B", juce::AccessibilityRole::toggleButton, EditorTexts::slotBTip },
        { bar().getUndoButton(), "Undo", juce::AccessibilityRole::button, EditorTexts::undoTip },
        { bar().getRedoButton(), "Redo", juce::AccessibilityRole::button, EditorTexts::redoTip },
    };
    auto& tooltips = editor->getTooltips();
    for (const bool spanish : { false, true })
    {
        if ((tooltips.getLanguage() == TipLanguage::Spanish) != spanish)
            tooltips.langSwitch.onClick();
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.title) + (spanish ? " (es)" : " (en)"));
            const auto handler = c.button.createAccessibilityHandler();
            EXPECT_EQ(handler->getRole(), c.role);
            EXPECT_EQ(handler->getTitle(), c.title);
            EXPECT_EQ(handler->getHelp(), EditorTexts::inLanguage(c.tip, spanish));
            EXPECT_EQ(c.button.getTooltip(), EditorTexts::inLanguage(c.tip, spanish));
        }
    }
    const auto name = bar().getNameButton().createAccessibilityHandler();
    EXPECT_EQ(name->getValueInterface()->getCurrentValueAsString(), "Default");
    EXPECT_TRUE(bar().getSlotButton(PresetSession::slotA).createAccessibilityHandler()->getCurrentState().isChecked());
    EXPECT_TRUE(bar().getNameButton().keyPressed(juce::KeyPress(juce::KeyPress::returnKey))) << "Return opens the menu";
}

// The window with the menu open (which needs a display to place the menu on), for a person to look
// at: the menu is drawn in the window's palette, below the preset's name, over the knobs.
TEST(PresetBarPicture, TheMenuOpensBelowTheNameInTheWindowsColours)
{
#if ! (JUCE_LINUX || JUCE_BSD)
    GTEST_SKIP() << "the menu's width follows the platform's text rendering; its picture is checked on Linux";
#endif
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to place a menu on";
    WindowPicture::Settings settings;
    settings.preset = "Punchy Kick";
    settings.seconds = 1.0;
    const auto closed = WindowPicture::render(settings);
    settings.presetMenu = true;
    const auto open = WindowPicture::render(settings);
    Rendering::save(open, WindowPicture::nameOf(settings).toStdString());

    // Inside the menu, right of its entries, the menu's own background over what was the attack knob.
    const juce::Point<int> inMenu { 540, 200 };
    EXPECT_NE(open.getPixelAt(inMenu.x, inMenu.y), closed.getPixelAt(inMenu.x, inMenu.y));
    EXPECT_EQ(open.getPixelAt(inMenu.x - 300, inMenu.y), closed.getPixelAt(inMenu.x - 300, inMenu.y)) << "the history view shows beside it";
    const auto menuColour = open.getPixelAt(inMenu.x, inMenu.y);
    EXPECT_LE(std::abs(menuColour.getRed() - Palette::bgPanel.getRed()), 12);
    EXPECT_LE(std::abs(menuColour.getBlue() - Palette::bgPanel.getBlue()), 12);
}
