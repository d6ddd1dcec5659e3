/*
 * Composes the preset folder paths for the platform the code is compiled for, the plug-in's folder
 * inside the maker's; nothing is created here, and PresetCatalogue passes over a folder that does
 * not exist.
 */
#include "presets/PresetFolders.h"

PresetFolders PresetFolders::standard()
{
    const auto below = [](const juce::File& root) {
        return root.getChildFile(JucePlugin_Manufacturer).getChildFile(JucePlugin_Name);
    };
    PresetFolders folders;
#if JUCE_WINDOWS
    folders.user = below(juce::File::getSpecialLocation(juce::File::userDocumentsDirectory).getChildFile("VST3 Presets"));
    folders.shared.add(below(juce::File::getSpecialLocation(juce::File::commonApplicationDataDirectory).getChildFile("VST3 Presets")));
#elif JUCE_MAC
    folders.user = below(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("Library/Audio/Presets"));
    folders.shared.add(below(juce::File("/Library/Audio/Presets")));
#else
    // Every platform other than Windows and macOS takes this branch, with two shared folders.
    folders.user = below(juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".vst3/presets"));
    folders.shared.add(below(juce::File("/usr/share/vst3/presets")));
    folders.shared.add(below(juce::File("/usr/local/share/vst3/presets")));
#endif
    return folders;
}
