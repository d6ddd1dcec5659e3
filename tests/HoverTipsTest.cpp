/*
 * Checks how the language of the hover tips is stored, read back, switched and drawn. The fixture
 * points the settings path at a temporary home and clears the file, so a test starts in English
 * unless it writes the file itself. SuiteSettings turns the file's text into a TipLanguage;
 * VorlanTooltips takes that language when it is built, gives it to the registered components and
 * writes it back on a click. The last test needs no settings: it renders the switch alone and
 * compares pixels.
 */
#include "editor/look/Palette.h"
#include "editor/tips/SuiteSettings.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "editor/tips/VorlanTooltips.h"
#include "support/Rendering.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The accented letters are written as UTF-8 bytes and decoded by fromUTF8, so the text does not
// depend on the source file's encoding. A hex escape runs on while hex digits follow; here it ends
// at the "s" and the "o".
const juce::String spanishSwitchTip = juce::String::fromUTF8("Idioma de estos textos de ayuda: ingl\xc3\xa9s / espa\xc3\xb1ol");

// Each test runs with its own application-data folder and without a settings file.
class SettingsFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        // settingsFile() is called twice on purpose: this argument is evaluated before the
        // temporary home exists, and the later call gives the path that holds once it does.
        // Setting file any earlier could leave it pointing at the real home.
        temporaryHome = std::make_unique<TemporaryHome>(SuiteSettings::settingsFile());
        home = temporaryHome->folder;
        file = SuiteSettings::settingsFile();
        file.deleteFile();
        removeFolderIfEmpty();
    }

    void TearDown() override
    {
        // The clean-up comes before the reset, while the temporary home that file was resolved in
        // still exists.
        file.deleteFile();
        removeFolderIfEmpty();
        temporaryHome.reset();
    }

    // Where the home cannot be moved (Windows), an earlier run may have left the suite's folder
    // behind, empty; without the file it holds nothing of the user's.
    void removeFolderIfEmpty()
    {
        const auto folder = file.getParentDirectory();
        if (folder.isDirectory() && folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 0)
            folder.deleteFile();
    }

    std::unique_ptr<TemporaryHome> temporaryHome;
    juce::File home, file;
};

void click(VorlanTooltips& tips)
{
    // Calls the handler directly, so the tests need neither mouse events nor a running message
    // loop.
    tips.langSwitch.onClick();
}

std::string bytesOf(const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // The size is passed along so that a zero byte cannot cut the text short, and line endings
    // stay visible to the comparison.
    return std::string(static_cast<const char*>(bytes.getData()), bytes.getSize());
}
} // namespace

TEST_F(SettingsFolder, FileLivesInTheSuiteFolderOfTheUsersApplicationData)
{
    EXPECT_EQ(file.getFileName(), "suite-settings.txt");
    EXPECT_EQ(file.getParentDirectory().getFileName(), "vorlanlabs");
    EXPECT_EQ(file.getParentDirectory().getParentDirectory(),
              juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory));
#if JUCE_LINUX || JUCE_BSD
    EXPECT_TRUE(file.isAChildOf(home)) << "tests must not touch the real user's folder";
#endif
}

TEST_F(SettingsFolder, ReadsAnyContent)
{
    struct Case
    {
        const char* content;
        TipLanguage expected;
    };
    // Key and value match in either case, CRLF is accepted and unrelated lines are skipped. An
    // "en" line does not settle the matter when an "es" line follows, while spaces around the
    // equals sign make the line unrecognised, which gives English.
    const Case cases[] = {
        { "tooltips=es\r\n", TipLanguage::Spanish }, { "ToolTips=ES", TipLanguage::Spanish },
        { "tooltips=en\r\n", TipLanguage::English }, { "other=1\ntooltips=en\ntooltips=es\n", TipLanguage::Spanish },
        { "", TipLanguage::English },                { "tooltips = es", TipLanguage::English },
    };
    const auto probe = home.getChildFile("probe.txt");
    for (const auto& c : cases)
    {
        probe.replaceWithText(c.content);
        EXPECT_EQ(SuiteSettings::readLanguage(probe), c.expected) << '"' << c.content << '"';
    }

    EXPECT_EQ(SuiteSettings::readLanguage(home.getChildFile("missing.txt")), TipLanguage::English);
    const auto folderInPlace = home.getChildFile("folder.txt");
    folderInPlace.createDirectory();
    // The entry inside the directory is named like a valid Spanish line, so a reader that took
    // names in the directory for content would be caught.
    folderInPlace.getChildFile("tooltips=es").create();
    EXPECT_EQ(SuiteSettings::readLanguage(folderInPlace), TipLanguage::English) << "a directory in the file's place";
    EXPECT_EQ(SuiteSettings::readLanguage(juce::File()), TipLanguage::English) << "no path at all";
}

// No file: English, and nothing is written until the first click. A click writes exactly one line
// and switches every tip; a second click goes back.
TEST_F(SettingsFolder, ClickFlipsEveryTipAndWritesTheFile)
{
    juce::Component window;
    juce::Slider knob;
    juce::ToggleButton bypass;
    // Declared after the components it refers to, so it is destroyed before them.
    VorlanTooltips tips(window);
    tips.add(knob, "Attack", juce::String::fromUTF8("Ataque"));
    tips.add(bypass, "Bypass", "");

    EXPECT_EQ(tips.getLanguage(), TipLanguage::English);
    EXPECT_EQ(tips.langSwitch.getLanguage(), TipLanguage::English);
    EXPECT_EQ(knob.getTooltip(), "Attack");
    EXPECT_EQ(tips.langSwitch.getTooltip(), "Language of these hover tips: English / Spanish");
    EXPECT_FALSE(file.exists());
    // Holds only because SetUp removed the empty folder; building the tips and registering
    // components must not create it.
    EXPECT_FALSE(file.getParentDirectory().exists()) << "the folder is made by the first click";

    click(tips);
    EXPECT_EQ(tips.getLanguage(), TipLanguage::Spanish);
    EXPECT_EQ(tips.langSwitch.getLanguage(), TipLanguage::Spanish);
    EXPECT_EQ(knob.getTooltip(), "Ataque");
    EXPECT_EQ(bypass.getTooltip(), "Bypass") << "an empty Spanish text falls back to English";
    EXPECT_EQ(tips.langSwitch.getTooltip(), spanishSwitchTip);

    EXPECT_EQ(bytesOf(file), "tooltips=es\r\n");
    EXPECT_EQ(file.getParentDirectory().findChildFiles(juce::File::findFiles, false, "*").size(), 1)
        << "no temporary file is left behind";

    click(tips);
    EXPECT_EQ(knob.getTooltip(), "Attack");
    EXPECT_EQ(bytesOf(file), "tooltips=en\r\n");
}

TEST_F(SettingsFolder, RegistrationInSpanishAppliesTheSpanishText)
{
    // The file has to be in place before the tips are built, since the language is already Spanish
    // before anything is registered. add() must then apply the Spanish text at once, without a
    // click.
    file.getParentDirectory().createDirectory();
    file.replaceWithText("tooltips=es\n");

    juce::Component window;
    juce::Slider knob;
    VorlanTooltips tips(window);
    EXPECT_EQ(tips.getLanguage(), TipLanguage::Spanish);
    tips.add(knob, "Speed", "Velocidad");
    EXPECT_EQ(knob.getTooltip(), "Velocidad");
}

// Two windows: a click in one changes only that one; the other reads the file when reopened.
TEST_F(SettingsFolder, OtherOpenWindowsKeepTheirLanguageUntilReopened)
{
    juce::Component firstWindow, secondWindow;
    juce::Slider firstKnob, secondKnob;
    auto first = std::make_unique<VorlanTooltips>(firstWindow);
    auto second = std::make_unique<VorlanTooltips>(secondWindow);
    first->add(firstKnob, "Attack", "Ataque");
    second->add(secondKnob, "Attack", "Ataque");

    click(*first);
    EXPECT_EQ(firstKnob.getTooltip(), "Ataque");
    EXPECT_EQ(second->getLanguage(), TipLanguage::English);
    EXPECT_EQ(secondKnob.getTooltip(), "Attack");

    // The new object is built before the assignment destroys the old one, so both briefly share
    // secondWindow. It reads the "es" that the click in the first window wrote.
    second = std::make_unique<VorlanTooltips>(secondWindow);
    EXPECT_EQ(second->getLanguage(), TipLanguage::Spanish);
}

// When the file cannot be written, the language still flips in the open window.
TEST_F(SettingsFolder, FailedWriteStillFlipsInMemory)
{
    const auto blocker = home.getChildFile("blocked");
    blocker.replaceWithText("a file where a folder should be");
    // The parent "blocked" is a plain file, so no folder can be created beneath it and the write
    // has to fail quietly. Reading the same path then falls back to English.
    const auto unwritable = blocker.getChildFile("vorlanlabs").getChildFile("suite-settings.txt");
    SuiteSettings::writeLanguage(unwritable, TipLanguage::Spanish);
    EXPECT_FALSE(unwritable.exists());
    EXPECT_EQ(SuiteSettings::readLanguage(unwritable), TipLanguage::English);

    // The same through a window, with the settings folder's place taken by a file.
    file.getParentDirectory().getParentDirectory().createDirectory();
    file.getParentDirectory().replaceWithText("not a folder");
    juce::Component window;
    juce::Slider knob;
    VorlanTooltips tips(window);
    tips.add(knob, "Attack", "Ataque");
    click(tips);
    EXPECT_EQ(tips.getLanguage(), TipLanguage::Spanish);
    EXPECT_EQ(knob.getTooltip(), "Ataque");
    // TearDown would leave this behind, because removeFolderIfEmpty only deletes directories, and
    // a plain file here would block the folder for later tests.
    file.getParentDirectory().deleteFile();
}

// The lit segment shows the language: a tinted pill behind "EN" or "ES".
TEST(LanguageSwitch, LightsTheSegmentOfItsLanguage)
{
    VorlanLookAndFeel lookAndFeel({ juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) });
    VorlanLangSwitch languageSwitch;
    languageSwitch.setLookAndFeel(&lookAndFeel);
    languageSwitch.setBounds(0, 0, 60, 17);

    // The expected colour is bgPanel tinted with accentLight at 22% opacity, computed here because
    // the switch's pixels are the blended result.
    const auto pill = Palette::bgPanel.overlaidWith(VorlanLookAndFeel::accentLight.withAlpha(0.22f));
    for (const auto language : { TipLanguage::English, TipLanguage::Spanish })
    {
        const bool english = language == TipLanguage::English;
        SCOPED_TRACE(english ? "English" : "Spanish");
        languageSwitch.setLanguage(language);
        const auto image = Rendering::render(60, 17, Palette::bgDeep, [&](juce::Graphics& g) {
            languageSwitch.paintEntireComponent(g, false);
        });
        Rendering::save(image, english ? "switch-en" : "switch-es");

        // Near the left edge of each pill, clear of the letters.
        EXPECT_EQ(Rendering::near(Rendering::pixelAt(image, 4.5f, 8.5f), pill, 6), english);
        // The switch is 60 wide, so x = 33.5 lies just right of the middle at 30, and y = 8.5 is
        // half of the height 17. The comparison with the flag demands a match when lit and a
        // mismatch when not, so the pill must differ from bgPanel by more than the tolerance of 6.
        EXPECT_EQ(Rendering::near(Rendering::pixelAt(image, 33.5f, 8.5f), pill, 6), ! english);
        // Looks at the unlit side, x = 33.5 for English and 4.5 for Spanish: it must show the
        // plain panel colour, not merely something other than the pill.
        EXPECT_TRUE(Rendering::near(Rendering::pixelAt(image, english ? 33.5f : 4.5f, 8.5f), Palette::bgPanel, 6));
    }
    // Detaches the switch while lookAndFeel is still alive, as JUCE expects no component to use a
    // look-and-feel that is being destroyed.
    languageSwitch.setLookAndFeel(nullptr);
}
