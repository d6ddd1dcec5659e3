// A host window of the tests' own, for the tests that drive a plug-in's window as a user would,
// where no host of the platform's own can run (Windows, under Wine): loads the VST3 bundle through
// JUCE's hosting, opens its editor in a window titled "Pulvex host", and runs until that window is
// closed or the program is ended.
//
// Usage: pulvex_host_window BUNDLE

#include "HostedPlugin.h"

#include <cstdio>

namespace
{
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow(juce::AudioProcessorEditor& editor)
        : juce::DocumentWindow("Pulvex host", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentNonOwned(&editor, true);
        centreWithSize(getWidth(), getHeight());
        setVisible(true);
    }

    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }
};
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: pulvex_host_window BUNDLE\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
#if JUCE_WINDOWS
    _putenv_s("PULVEX_VST3_BUNDLE", argv[1]);
#else
    setenv("PULVEX_VST3_BUNDLE", argv[1], 1);
#endif
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3);
    if (plugin == nullptr)
    {
        std::fprintf(stderr, "could not load %s\n", argv[1]);
        return 1;
    }
    std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::fprintf(stderr, "the plug-in made no window\n");
        return 1;
    }
    {
        HostWindow window(*editor);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    editor.reset();
    return 0;
}
