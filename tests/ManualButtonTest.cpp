// The footer's manual button: a click, Space or Return on it, or F1 in the window asks the system to
// open the installed manual in the tip language, or the manual on the web when none is installed or
// nothing opens the file; never at once, but later on the message thread. Checked through its seams:
// nothing is launched.

#include "editor/VorlanPulvexEditor.h"
#include "processor/VorlanPulvexProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{
class ManualButtonTest : public testing::Test
{
protected:
    void SetUp() override
    {
        editor = std::make_unique<VorlanPulvexEditor>(processor);
        button().setSchedule([this](std::function<void()> task) { scheduled.push_back(std::move(task)); });
    }

    ManualButton& button() { return editor->getManualButton(); }

    // The tip language is the user's saved choice: each test sets the one it needs.
    void useTipLanguage(TipLanguage language)
    {
        if (editor->getTooltips().getLanguage() != language)
            editor->getTooltips().langSwitch.onClick();
    }

    // The manual installed in these languages, and a system that opens files when it can.
    void install(std::initializer_list<const char*> languages, bool viewerOpensFiles = true)
    {
        for (const auto* language : languages)
            folder.getFile().getChildFile(juce::String("pulvex-manual-") + language + ".html").replaceWithText("manual");
        button().setLink(ManualLink({ juce::File("/nowhere/at/all"), folder.getFile() },
                                    [this, viewerOpensFiles](const juce::String& target) {
                                        launched.push_back(target);
                                        return viewerOpensFiles || target == ManualLink::webAddress;
                                    }));
    }

    // Runs what the button handed to the message thread.
    void runScheduled()
    {
        for (auto& task : std::exchange(scheduled, {}))
            task();
    }

    juce::String manualFile(const char* language) const
    {
        return folder.getFile().getChildFile(juce::String("pulvex-manual-") + language + ".html").getFullPathName();
    }

    VorlanPulvexProcessor processor;
    std::unique_ptr<VorlanPulvexEditor> editor;
    juce::TemporaryFile folder { "manual" };
    std::vector<std::function<void()>> scheduled;
    std::vector<juce::String> launched;
};
} // namespace

TEST_F(ManualButtonTest, OpensTheInstalledManualInTheTipLanguageLater)
{
    ASSERT_TRUE(folder.getFile().createDirectory());
    install({ "en", "es" });
    useTipLanguage(TipLanguage::English);
    button().onClick(); // as a click does
    EXPECT_TRUE(launched.empty()) << "the click only schedules the opening";
    runScheduled();
    EXPECT_EQ(launched, std::vector<juce::String> { manualFile("en") });

    useTipLanguage(TipLanguage::Spanish);
    launched.clear();
    EXPECT_TRUE(button().keyPressed(juce::KeyPress(juce::KeyPress::F1Key), editor.get()));
    EXPECT_FALSE(button().keyPressed(juce::KeyPress(juce::KeyPress::F2Key), editor.get())) << "other keys are the host's";
    EXPECT_TRUE(button().keyPressed(juce::KeyPress(juce::KeyPress::returnKey))) << "Return works the focused button";
    runScheduled();
    EXPECT_EQ(launched, (std::vector<juce::String> { manualFile("es"), manualFile("es") }));
}

TEST_F(ManualButtonTest, FallsBackToTheOtherLanguageThenToTheWeb)
{
    ASSERT_TRUE(folder.getFile().createDirectory());
    struct Case
    {
        const char* what;
        std::vector<const char*> installed;
        bool viewerOpensFiles;
        std::vector<juce::String> expected;
    };
    const Case cases[] = {
        { "no manual installed", {}, true, { ManualLink::webAddress } },
        { "only the Spanish manual", { "es" }, true, { "es" } },
        { "a manual, but nothing on the system opens it", { "en" }, false, { "en", ManualLink::webAddress } },
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        folder.getFile().deleteRecursively();
        ASSERT_TRUE(folder.getFile().createDirectory());
        launched.clear();
        install({}, testCase.viewerOpensFiles);
        useTipLanguage(TipLanguage::English);
        for (const auto* language : testCase.installed)
            install({ language }, testCase.viewerOpensFiles);
        button().onClick(); // as a click does
        runScheduled();
        std::vector<juce::String> expected;
        for (const auto& target : testCase.expected)
            expected.push_back(target == "en" || target == "es" ? manualFile(target.toRawUTF8()) : target);
        EXPECT_EQ(launched, expected);
    }
}

// What a screen reader and the keyboard find: its title, its tip in both languages, its place after
// the tip language in the Tab order.
TEST_F(ManualButtonTest, HasItsTitleTipAndPlaceInTheTabOrder)
{
    EXPECT_EQ(button().getTitle(), "User manual");
    EXPECT_EQ(button().getButtonText(), "MANUAL");
    useTipLanguage(TipLanguage::English);
    EXPECT_TRUE(button().getTooltip().contains("user manual"));
    useTipLanguage(TipLanguage::Spanish);
    EXPECT_TRUE(button().getTooltip().contains("manual de uso"));
    EXPECT_EQ(button().getExplicitFocusOrder(), editor->getTooltips().langSwitch.getExplicitFocusOrder() + 1);
    EXPECT_TRUE(button().isVisible());
    EXPECT_TRUE(editor->getLocalBounds().contains(button().getBounds()));
}

// Each way of installing leaves the plug-in's binary and the manual's copies in other places; the
// link takes the first readable copy, the bundle's own before the package's, the tip language first.
TEST(ManualLinkTest, FindsTheCopyEachInstallLeaves)
{
    struct Case
    {
        const char* what;
        const char* binary;                      // the plug-in as it runs
        const char* programFolder;               // Windows' record of the program folder, or ""
        std::vector<const char*> copies;         // manual files, with what they hold
        std::vector<const char*> emptyCopies;
        bool spanish;
        const char* expected;                    // the target, relative to the tree, or the web address
    };
    const auto* vst3Windows = "VST3/VorlanLabs Pulvex.vst3/Contents/x86_64-win/VorlanLabs Pulvex.vst3";
    const auto* vst3Deb = "usr/lib/vst3/VorlanLabs Pulvex.vst3/Contents/x86_64-linux/VorlanLabs Pulvex.so";
    const auto* lv2User = "home/.lv2/VorlanLabs Pulvex.lv2/libVorlanLabs Pulvex.so";
    const Case cases[] = {
        { "the zip's bundle copied alone", vst3Windows, "",
          { "VST3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-en.html",
            "VST3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-es.html" },
          {}, true, "VST3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-es.html" },
        { "the installer: the bundle's copy before the program folder's", vst3Windows, "Program Files/Pulvex",
          { "VST3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-en.html",
            "Program Files/Pulvex/pulvex-manual-en.html" },
          {}, false, "VST3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-en.html" },
        { "the installer, with a bundle of a build that carried none", vst3Windows, "Program Files/Pulvex",
          { "Program Files/Pulvex/pulvex-manual-en.html" }, {}, false, "Program Files/Pulvex/pulvex-manual-en.html" },
        { "the .deb: the tip language in the package before the other in the bundle", vst3Deb, "",
          { "usr/lib/vst3/VorlanLabs Pulvex.vst3/Contents/Resources/Manual/pulvex-manual-es.html",
            "usr/share/doc/pulvex/pulvex-manual-en.html" },
          {}, false, "usr/share/doc/pulvex/pulvex-manual-en.html" },
        { "a per-user LV2 whose bundle copy is empty", lv2User, "",
          { "home/.local/share/doc/pulvex/pulvex-manual-en.html" },
          { "home/.lv2/VorlanLabs Pulvex.lv2/Manual/pulvex-manual-en.html" }, false,
          "home/.local/share/doc/pulvex/pulvex-manual-en.html" },
        { "a per-user LV2 with its own copy", lv2User, "",
          { "home/.lv2/VorlanLabs Pulvex.lv2/Manual/pulvex-manual-es.html",
            "home/.local/share/doc/pulvex/pulvex-manual-es.html" },
          {}, true, "home/.lv2/VorlanLabs Pulvex.lv2/Manual/pulvex-manual-es.html" },
        { "a binary outside any bundle, manual or not beside it", "build/libVorlanLabs Pulvex.so", "",
          { "build/pulvex-manual-en.html" }, {}, false, ManualLink::webAddress },
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        const juce::TemporaryFile tree { "install" };
        for (const auto* copy : testCase.copies)
        {
            const auto file = tree.getFile().getChildFile(copy);
            ASSERT_TRUE(file.getParentDirectory().createDirectory());
            ASSERT_TRUE(file.replaceWithText(copy));
        }
        for (const auto* copy : testCase.emptyCopies)
            ASSERT_TRUE(tree.getFile().getChildFile(copy).create());
        const auto programFolder = juce::String(testCase.programFolder).isEmpty()
                                       ? juce::File()
                                       : tree.getFile().getChildFile(testCase.programFolder);
        const ManualLink link(ManualLink::foldersFor(tree.getFile().getChildFile(testCase.binary), programFolder),
                              [](const juce::String&) { return true; });
        const auto expected = juce::String(testCase.expected) == ManualLink::webAddress
                                  ? juce::String(ManualLink::webAddress)
                                  : tree.getFile().getChildFile(testCase.expected).getFullPathName();
        EXPECT_EQ(link.targetFor(testCase.spanish), expected);
        tree.getFile().deleteRecursively();
    }
}
