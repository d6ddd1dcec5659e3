#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Where the user manual is and how it is opened: the first readable copy in the tip language (the
// other language's when only that one is there), else the manual on the web. Opening never waits
// for the viewer; when no program opens the local file, the web address is opened instead.
class ManualLink
{
public:
    // Asks the system to open a file path or a web address; false when nothing took it.
    using Launch = std::function<bool(const juce::String& target)>;

    static constexpr const char* webAddress = "https://vorlanlabs.com/pulvex/manual";

    ManualLink(juce::Array<juce::File> folders, Launch launch);

    juce::String targetFor(bool spanish) const;
    void open(bool spanish) const;

    // The folders that may hold the manual, in the order they are tried: the plug-in's own bundle,
    // which carries it wherever the bundle is copied, then where its package put the manual: the
    // Windows program folder (when given), <prefix>/share/doc/pulvex beside <prefix>/lib/vst3 or
    // <prefix>/lib/lv2, ~/.local/share/doc/pulvex beside ~/.vst3 or ~/.lv2.
    static juce::Array<juce::File> foldersFor(const juce::File& pluginBinary, const juce::File& programFolder);
    // Those of this plug-in as it runs here.
    static juce::Array<juce::File> installedFolders();
    // The manual's folder inside a .vst3 or .lv2 bundle.
    static juce::File folderInBundle(const juce::File& bundle);
    // The system's viewer: the program that opens the file's type, or the web browser.
    static bool launchWithSystemViewer(const juce::String& target);

private:
    juce::Array<juce::File> folders;
    Launch launch;
};
