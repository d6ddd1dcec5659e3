// The plug-in's window as a host opens it through JUCE's hosting, in every format built: its size,
// its resize limits, and closing and reopening it while audio is processed on another thread. Needs
// a display.

#include "support/BareXDisplay.h"
#include "HostedPlugin.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#if JUCE_WINDOWS
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
 #include <cstdint>
 #include <vector>
#endif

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

#if JUCE_WINDOWS
// What the window shows, read back through GDI: the host's window and the plug-in's inside it.
std::vector<std::uint32_t> windowPixels(HWND window)
{
    RECT area {};
    GetClientRect(window, &area);
    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = area.right;
    format.bmiHeader.biHeight = -area.bottom;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    HDC shown = GetDC(window);
    HDC copy = CreateCompatibleDC(shown);
    void* bits = nullptr;
    HBITMAP image = CreateDIBSection(copy, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    const auto previous = SelectObject(copy, image);
    BitBlt(copy, 0, 0, area.right, area.bottom, shown, 0, 0, SRCCOPY);
    const auto* first = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(area.right) * static_cast<size_t>(area.bottom));
    SelectObject(copy, previous);
    DeleteObject(image);
    DeleteDC(copy);
    ReleaseDC(window, shown);
    return pixels;
}
#endif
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

#if JUCE_WINDOWS
// Windows sends a window its paint message only when nothing else waits in the thread's queue. In a
// host whose message thread is never idle (messages posted faster than it takes them), the window
// must still draw what changed: here a typed-in value, while the queue is kept full.
TEST(HostedEditorOnABusyThread, DrawsWhatChanges)
{
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3, 48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    pumpMessages(500);
    const auto window = static_cast<HWND>(editor->getPeer()->getNativeHandle());
    const auto before = windowPixels(window);

    juce::AudioProcessorParameter* speed = nullptr;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName(32) == "Speed")
            speed = parameter;
    ASSERT_NE(speed, nullptr);

    std::atomic<bool> flooding { true };
    std::atomic<int> waiting { 0 };
    std::thread flood([&] {
        while (flooding)
        {
            if (waiting < 16)
            {
                ++waiting;
                juce::MessageManager::callAsync([&waiting] { --waiting; });
            }
            else
            {
                std::this_thread::yield();
            }
        }
    });
    speed->setValueNotifyingHost(0.81f);
    pumpMessages(1500);
    const auto during = windowPixels(window);
    flooding = false;
    flood.join();
    while (waiting > 0)
        pumpMessages(10);

    EXPECT_NE(during, before) << "the window did not draw the new value while the queue was never empty";
    plugin->editorBeingDeleted(editor.get());
    editor.reset();
    pumpMessages(50);
}
#endif

INSTANTIATE_TEST_SUITE_P(Formats, HostedEditor, testing::ValuesIn(HostedPlugin::formats()),
                         testing::PrintToStringParamName());
