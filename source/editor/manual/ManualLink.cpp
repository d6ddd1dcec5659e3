#include "editor/manual/ManualLink.h"

namespace
{
juce::String fileNameFor(bool spanish) { return spanish ? "pulvex-manual-es.html" : "pulvex-manual-en.html"; }

// The .vst3 or .lv2 bundle that holds this file, or nothing when it is not in one.
juce::File enclosingBundle(const juce::File& file)
{
    // A root (or an empty path) is its own parent.
    for (auto folder = file.getParentDirectory(); folder != folder.getParentDirectory(); folder = folder.getParentDirectory())
        if (folder.hasFileExtension("vst3") || folder.hasFileExtension("lv2"))
            return folder;
    return {};
}

// A copy worth handing to a viewer: a file that opens and is not empty. Anything else (missing, a
// folder, unreadable, cut short to nothing) passes the turn to the next copy.
bool isReadableManual(const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return false;
    juce::FileInputStream stream(file);
    return stream.openedOk();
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
            if (const auto manual = folder.getChildFile(fileNameFor(inSpanish)); isReadableManual(manual))
                return manual.getFullPathName();
    return webAddress;
}

void ManualLink::open(bool spanish) const
{
    const auto target = targetFor(spanish);
    if (! launch(target) && target != webAddress)
        launch(webAddress);
}

juce::File ManualLink::folderInBundle(const juce::File& bundle)
{
    return bundle.hasFileExtension("vst3") ? bundle.getChildFile("Contents/Resources/Manual") : bundle.getChildFile("Manual");
}

juce::Array<juce::File> ManualLink::foldersFor(const juce::File& pluginBinary, const juce::File& programFolder)
{
    juce::Array<juce::File> found;
    const auto bundle = enclosingBundle(pluginBinary);
    if (bundle != juce::File())
        found.add(folderInBundle(bundle));
    if (programFolder != juce::File())
        found.add(programFolder);
    if (bundle != juce::File())
    {
        const auto pluginFolders = bundle.getParentDirectory();
        found.add(pluginFolders.getParentDirectory().getParentDirectory().getChildFile("share/doc/pulvex"));
        found.add(pluginFolders.getParentDirectory().getChildFile(".local/share/doc/pulvex"));
    }
    return found;
}

juce::Array<juce::File> ManualLink::installedFolders()
{
    juce::File programFolder;
#if JUCE_WINDOWS
    const auto installLocation = juce::WindowsRegistry::getValue(
        "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" JucePlugin_Name "\\InstallLocation");
    if (juce::File::isAbsolutePath(installLocation))
        programFolder = juce::File(installLocation);
#endif
    return foldersFor(juce::File::getSpecialLocation(juce::File::currentExecutableFile), programFolder);
}

bool ManualLink::launchWithSystemViewer(const juce::String& target)
{
    if (target.startsWith("https://"))
        return juce::URL(target).launchInDefaultBrowser();
    return juce::File(target).startAsProcess();
}
