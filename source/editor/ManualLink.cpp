#include "editor/ManualLink.h"

namespace
{
juce::String fileNameFor(bool spanish) { return spanish ? "pulvex-manual-es.html" : "pulvex-manual-en.html"; }

// The plug-in bundle this code runs in (a .vst3 or .lv2 folder), or nothing when it runs elsewhere.
juce::File enclosingBundle()
{
    for (auto folder = juce::File::getSpecialLocation(juce::File::currentExecutableFile); folder.exists();
         folder = folder.getParentDirectory())
    {
        if (folder.hasFileExtension("vst3") || folder.hasFileExtension("lv2"))
            return folder;
        if (folder.isRoot())
            break;
    }
    return {};
}
} // namespace

ManualLink::ManualLink(juce::Array<juce::File> foldersIn, Launch launchIn)
    : folders(std::move(foldersIn)), launch(std::move(launchIn))
{
}

juce::String ManualLink::targetFor(bool spanish) const
{
    for (const bool inSpanish : { spanish, ! spanish })
        for (const auto& folder : folders)
            if (const auto manual = folder.getChildFile(fileNameFor(inSpanish)); manual.existsAsFile())
                return manual.getFullPathName();
    return webAddress;
}

void ManualLink::open(bool spanish) const
{
    const auto target = targetFor(spanish);
    if (! launch(target) && target != webAddress)
        launch(webAddress);
}

juce::Array<juce::File> ManualLink::installedFolders()
{
    juce::Array<juce::File> found;
#if JUCE_WINDOWS
    const auto programFolder = juce::WindowsRegistry::getValue(
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" JucePlugin_Name "\\InstallLocation");
    if (programFolder.isNotEmpty())
        found.add(juce::File(programFolder));
#endif
    // Beside the plug-in folders: a system package puts the plug-ins into <prefix>/lib/vst3 or
    // <prefix>/lib/lv2 and the manual into <prefix>/share/doc/pulvex; a per-user install puts them
    // into ~/.vst3 or ~/.lv2 and the manual into ~/.local/share/doc/pulvex.
    if (const auto bundle = enclosingBundle(); bundle != juce::File())
    {
        const auto pluginFolders = bundle.getParentDirectory();
        found.add(pluginFolders.getParentDirectory().getParentDirectory().getChildFile("share/doc/pulvex"));
        found.add(pluginFolders.getParentDirectory().getChildFile(".local/share/doc/pulvex"));
    }
    return found;
}

bool ManualLink::launchWithSystemViewer(const juce::String& target)
{
    if (target.startsWith("https://"))
        return juce::URL(target).launchInDefaultBrowser();
    return juce::File(target).startAsProcess();
}
