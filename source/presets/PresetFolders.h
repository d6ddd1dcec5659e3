#pragma once

#include <juce_core/juce_core.h>

// Where .vstpreset files of this plug-in are kept: the user's own folder, where the window saves and
// where hosts save with their own browsers, and the folders for every user that installers fill.
// These are the VST3 preset locations that hosts read, under the maker's and the plug-in's names.
struct PresetFolders
{
    juce::File user;
    juce::Array<juce::File> shared;

    // Windows: Documents\VST3 Presets and %ProgramData%\VST3 Presets; Linux: ~/.vst3/presets,
    // /usr/share/vst3/presets and /usr/local/share/vst3/presets; macOS: ~/Library/Audio/Presets and
    // /Library/Audio/Presets; each followed by "VorlanLabs/VorlanLabs Pulvex".
    static PresetFolders standard();
};
