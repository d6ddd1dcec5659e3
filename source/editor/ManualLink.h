#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// Where the user manual is and how it is opened: the installed manual in the tip language (the other
// language's when only that one is installed), else the manual on the web. Opening never waits for
// the viewer; when no program opens the installed file, the web address is opened instead.
class ManualLink
{
public:
    // Asks the system to open a file path or a web address; false when nothing took it.
    using Launch = std::function<bool(const juce::String& target)>;

    static constexpr const char* webAddress = "https://vorlanlabs.com/pulvex/manual";

    ManualLink(juce::Array<juce::File> folders, Launch launch);

    juce::String targetFor(bool spanish) const;
    void open(bool spanish) const;

    // The folders the packages install the manual into, found from where this plug-in is installed
    // (and, on Windows, where its installer says it put the program folder).
    static juce::Array<juce::File> installedFolders();
    // The system's viewer: the program that opens the file's type, or the web browser.
    static bool launchWithSystemViewer(const juce::String& target);

private:
    juce::Array<juce::File> folders;
    Launch launch;
};
