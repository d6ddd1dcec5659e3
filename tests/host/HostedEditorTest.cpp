// The plug-in's window as a host opens it through JUCE's hosting, in every format built: its size,
// its resize limits, and closing and reopening it while audio is processed on another thread. Needs
// a display.

#include "support/BareXDisplay.h"
#include "HostedPlugin.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

void pumpMessages(int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
}
} // namespace

class HostedEditor : public testing::TestWithParam<HostedPlugin::Format>
{
};

TEST_P(HostedEditor, OpensResizesWithinLimitsAndReopensWhilePlaying)
{
    ASSERT_TRUE(createWindowManagerAtoms()) << "the display named by DISPLAY did not open";
    if (! haveDisplay())
        GTEST_SKIP() << "no display to open windows on";

    auto plugin = HostedPlugin::load(GetParam(), 48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->hasEditor());
    plugin->prepareToPlay(48000.0, 256);

    std::atomic<bool> running { true };
    std::thread audio([&] {
        const auto drums = TestSignals::drumLike(256, 48000.0);
        juce::AudioBuffer<float> buffer(2, 256);
        juce::MidiBuffer midi;
        while (running)
        {
            buffer.copyFrom(0, 0, drums.data(), 256);
            buffer.copyFrom(1, 0, drums.data(), 256);
            plugin->processBlock(buffer, midi);
        }
    });

    for (int opening = 0; opening < 3; ++opening)
    {
        SCOPED_TRACE("opening " + std::to_string(opening));
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        ASSERT_NE(editor, nullptr);
        editor->addToDesktop(0);
        editor->setVisible(true);
        pumpMessages(150);
        EXPECT_EQ(editor->getWidth(), 960);
        EXPECT_EQ(editor->getHeight(), 540);

        editor->setSize(1200, 700);
        pumpMessages(100);
        EXPECT_EQ(editor->getWidth(), 1200) << "a size within the limits is accepted";
        EXPECT_EQ(editor->getHeight(), 700);

        editor->setSize(1900, 300);
        pumpMessages(200);
        if (GetParam() == HostedPlugin::Format::vst3)
        {
            EXPECT_LE(editor->getWidth(), 1700) << "larger than the maximum is refused";
            EXPECT_GE(editor->getHeight(), 480) << "smaller than the minimum is refused";
        }
        else
        {
            // LV2 gives a plug-in no way to refuse the host's size: the host's window takes it, and
            // the plug-in's window fills it, its design scaled down to the height and centred on the
            // chassis, with no black band beside it.
            EXPECT_EQ(editor->getWidth(), 1900);
            // The plug-in draws on its own message loop, which the host drives: give it up to 5 s
            // (a loaded machine) to show the window at its new size.
            const auto window = reinterpret_cast<std::uintptr_t>(editor->getPeer()->getNativeHandle());
            const auto drawnRight = [&] { return nonBlackPixels(window, 1700, 0, 200, 300); };
            const auto drawnLeft = [&] { return nonBlackPixels(window, 0, 0, 300, 300); };
            for (int waited = 0; waited < 5000 && (drawnRight() < 200 * 300 || drawnLeft() < 300 * 300); waited += 50)
                pumpMessages(50);
            EXPECT_EQ(drawnRight(), 200 * 300) << "a band of black at the right of the window's design";
            EXPECT_EQ(drawnLeft(), 300 * 300) << "a band of black at the left of the window's design";
        }

        // The window system's answers to the resizes are all handled before the editor goes: JUCE 7's
        // host-side embedding would otherwise act on a late one for a window it has deleted.
        pumpMessages(300);
        plugin->editorBeingDeleted(editor.get());
        editor.reset();
        pumpMessages(50);
    }

    running = false;
    audio.join();
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P(Formats, HostedEditor, testing::ValuesIn(HostedPlugin::formats()),
                         testing::PrintToStringParamName());
