// A host window of the tests' own, for the tests that drive a plug-in's window as a user would,
// where no host of the platform's own can run (Windows, under Wine): loads the VST3 bundle through
// JUCE's hosting, opens its editor in a window titled "Pulvex host", and runs until that window is
// closed or the program is ended. With --scale, the window sets the plug-in's scale as a host on a
// high-density screen does (the VST3 content scale).
//
// Usage: pulvex_host_window BUNDLE [--scale S]

#include "HostedPlugin.h"

#include <cstdio>
#include <cstdlib>
#include <string>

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
    const float scale = argc == 4 && std::string(argv[2]) == "--scale" ? std::strtof(argv[3], nullptr) : 1.0f;
    if ((argc != 2 && argc != 4) || ! (scale > 0.0f))
    {
        std::fprintf(stderr, "usage: pulvex_host_window BUNDLE [--scale S]\n");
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
    if (scale != 1.0f)
        editor->setScaleFactor(scale);
    {
        HostWindow window(*editor);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }
    editor.reset();
    return 0;
}
