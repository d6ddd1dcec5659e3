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
