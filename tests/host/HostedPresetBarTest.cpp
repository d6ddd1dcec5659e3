// The window's preset bar in the built VST3 bundle, as a host embeds the window: a click on its next
// and previous buttons steps through the factory presets, and the host hears each changed parameter
// as one gesture (begin, value, end), as it records automation and its own undo from. Needs a display.

#include "support/BareXDisplay.h"
#include "HostedPlugin.h"
#include "processor/ParameterIds.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// The centres of the bar's previous and next buttons in the window at its first size, 960 x 540
// (the editor's tests hold the bar's layout).
constexpr int previousX = 375, nextX = 555, buttonsY = 45;

struct HostedGestures : juce::AudioProcessorListener
{
    explicit HostedGestures(juce::AudioProcessor& p) : processor(p) { processor.addListener(this); }
    ~HostedGestures() override { processor.removeListener(this); }
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin(juce::AudioProcessor*, int index) override { ++begun[index]; }
    void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int index) override { ++ended[index]; }

    juce::AudioProcessor& processor;
    std::map<int, int> begun, ended;
};

float valueOf(juce::AudioPluginInstance& plugin, const char* id)
{
    auto& parameter = HostedPlugin::parameter(HostedPlugin::Format::vst3, plugin, id);
    return parameter.getText(parameter.getValue(), 16).getFloatValue();
}
} // namespace

TEST(HostedPresetBar, NextAndPreviousStepThroughPresetsWithOneGestureAParameter)
{
#if ! (JUCE_LINUX || JUCE_BSD)
    GTEST_SKIP() << "clicks are sent through the X window system";
#endif
    ASSERT_TRUE(createWindowManagerAtoms()) << "the display named by DISPLAY did not open";
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "no display to open windows on";

    const TemporaryHome home; // no preset of the user's in the list
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3, 48000.0, 256);
    ASSERT_NE(plugin, nullptr);
    HostedGestures host(*plugin);
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    ASSERT_NE(editor, nullptr);
    editor->addToDesktop(0);
    editor->setVisible(true);
    // A click lands only once the plug-in's window is up inside the host's and drawn, which a loaded
    // machine may delay: until then the bar's row shows no pixel.
    const auto window = [&] { return reinterpret_cast<std::uintptr_t>(editor->getPeer()->getNativeHandle()); };
    const auto barShown = [&] { return nonBlackPixels(window(), previousX, buttonsY - 5, nextX - previousX, 10) > 0; };
    for (int waited = 0; waited < 10000 && ! barShown(); waited += 20)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    ASSERT_TRUE(barShown()) << "the preset bar was not shown within 10 s";

    // Clicks an arrow, then gives the plug-in (driven by the host's message loop) up to 5 s to act.
    const auto click = [&](int x, float expectedAttack) {
        ASSERT_TRUE(clickAt(window(), x, buttonsY));
        for (int waited = 0; waited < 5000 && valueOf(*plugin, ParamIds::attack) != expectedAttack; waited += 20)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        EXPECT_FLOAT_EQ(valueOf(*plugin, ParamIds::attack), expectedAttack);
    };

    click(nextX, 60.0f); // Default to Punchy Kick
    EXPECT_FLOAT_EQ(valueOf(*plugin, ParamIds::sustain), -15.0f);
    EXPECT_FLOAT_EQ(valueOf(*plugin, ParamIds::speed), 45.0f);
    EXPECT_FLOAT_EQ(valueOf(*plugin, ParamIds::outputTrim), -5.0f);
    for (const auto* id : { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim })
    {
        const int index = HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, id).getParameterIndex();
        EXPECT_EQ(host.begun[index], 1) << id;
        EXPECT_EQ(host.ended[index], 1) << id;
    }
    EXPECT_EQ(host.begun[HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, ParamIds::bypass).getParameterIndex()], 0);

    click(previousX, 0.0f); // back to Default
    EXPECT_FLOAT_EQ(valueOf(*plugin, ParamIds::speed), 50.0f);

    juce::MessageManager::getInstance()->runDispatchLoopUntil(200);
    plugin->editorBeingDeleted(editor.get());
    editor.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
}
