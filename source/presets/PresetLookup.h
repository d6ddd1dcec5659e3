#pragma once

#include "presets/PresetCatalogue.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// The presets by name, for programs that run once (the renderer, the preset writer): the same list
// as the window's menu, with the preset folders read at once.
namespace PresetLookup
{
// The factory presets and the .vstpreset files of the standard preset folders.
std::vector<PresetEntry> allPresets();

// The first preset of that name, whatever its letter case and surrounding spaces.
std::optional<PresetEntry> find(const std::vector<PresetEntry>& presets, const juce::String& name);

// One line per preset: name, category, values, and what a factory preset is for or where a file is.
juce::StringArray listing(const std::vector<PresetEntry>& presets);
} // namespace PresetLookup
