#pragma once

#include "editor/tips/TipLanguage.h"
#include "presets/PresetValues.h"

#include <juce_core/juce_core.h>

#include <optional>

// What one call of pulvex-render asks for, read from its command line.
struct RenderOptions
{
    juce::Array<juce::File> inputs; // files and folders as given
    juce::File outputFolder;

    // The settings in the units the window shows; each is applied only when given.
    std::optional<float> attack, sustain, speed, output;
    std::optional<PresetValues> preset; // the values of the preset named to start from
    juce::File stateFile;     // a saved state of the plug-in to start from
    juce::File saveStateFile; // where to write the state of the settings used

    bool floatOutput = false;
    int blockSize = 512;
    int jobs = 0; // 0: one per core
    juce::File plot; // one input: the picture; several: a folder of pictures
    bool plotIsFolder = false; // given with a separator at its end
    TipLanguage plotLanguage = TipLanguage::English; // of the pictures' labels
    bool listPresets = false; // print the presets instead of shaping
};

namespace RenderOptionsParser
{
// The options, or an error message (the usage, or what was wrong and the allowed range).
struct Result
{
    std::optional<RenderOptions> options;
    juce::String error;
};

Result parse(const juce::StringArray& arguments, const juce::File& workingFolder);

juce::String usage();
} // namespace RenderOptionsParser
