/*
 * Gives the preset list to programs that run once: a short-lived catalogue reads the folders on
 * the calling thread, and the entries it hands out are then searched by name or turned into lines
 * of text.
 */
#include "presets/PresetLookup.h"

#include "presets/FactoryPresets.h"
#include "presets/PresetFolders.h"

namespace PresetLookup
{
std::vector<PresetEntry> allPresets()
{
    PresetCatalogue catalogue(PresetFolders::standard(), presetRanges(), PULVEX_VST3_PROCESSOR_CLASS_ID);
    catalogue.scanNow();
    return catalogue.getEntries();
}

std::optional<PresetEntry> find(const std::vector<PresetEntry>& presets, const juce::String& name)
{
    // In the list from allPresets the factory presets stand first, so they win over a file of the
    // same name.
    for (const auto& preset : presets)
        if (name.trim().equalsIgnoreCase(preset.name))
            return preset;
    return std::nullopt;
}

juce::StringArray listing(const std::vector<PresetEntry>& presets)
{
    juce::StringArray lines;
    for (const auto& preset : presets)
    {
        // Empty for a factory preset, which has no file: its purpose takes the place below.
        juce::String about = preset.file.getFullPathName();
        for (const auto& factory : factoryPresets)
            if (preset.kind == PresetEntry::Kind::factory && preset.name == factory.name)
                about = factory.purpose;
        const auto& v = preset.values.values;
        lines.add(preset.name.paddedRight(' ', 18) + preset.category.paddedRight(' ', 9) + "attack " + juce::String(v[0], 0)
                  + " %, sustain " + juce::String(v[1], 0) + " %, speed " + juce::String(v[2], 0) + " %, output "
                  + juce::String(v[3], 1) + " dB: " + about);
    }
    return lines;
}
} // namespace PresetLookup
