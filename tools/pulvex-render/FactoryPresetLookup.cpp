/*
 * Finds factory presets by name, loads one into a processor and lists them as text, all from the
 * factoryPresets table.
 */
#include "FactoryPresetLookup.h"

#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"

namespace FactoryPresetLookup
{
const FactoryPreset* find(const juce::String& name)
{
    // Only the requested name is trimmed, so " punchy KICK " finds "Punchy Kick"; the first match
    // wins, and the pointer refers to the table's own entry.
    for (const auto& preset : factoryPresets)
        if (name.trim().equalsIgnoreCase(preset.name))
            return &preset;
    return nullptr;
}

void apply(VorlanPulvexProcessor& processor, const FactoryPreset& preset)
{
    // Presets hold plain values but setValueNotifyingHost takes 0 to 1, hence the conversion
    // through the parameter's own range.
    const auto set = [&processor](const char* id, float value) {
        auto* parameter = processor.parameters.getParameter(id);
        parameter->setValueNotifyingHost(parameter->convertTo0to1(value));
    };
    set(ParamIds::attack, preset.attack);
    set(ParamIds::sustain, preset.sustain);
    set(ParamIds::speed, preset.speed);
    set(ParamIds::outputTrim, preset.outputDb);
    set(ParamIds::bypass, 0.0f);
}

juce::StringArray listing()
{
    juce::StringArray lines;
    // Padding doesn't truncate: a name longer than 18 characters shifts the rest of its line
    // right.
    for (const auto& preset : factoryPresets)
        lines.add(juce::String(preset.name).paddedRight(' ', 18) + juce::String(preset.category).paddedRight(' ', 9)
                  + "attack " + juce::String(preset.attack, 0) + " %, sustain " + juce::String(preset.sustain, 0)
                  + " %, speed " + juce::String(preset.speed, 0) + " %, output " + juce::String(preset.outputDb, 1)
                  + " dB: " + preset.purpose);
    return lines;
}
} // namespace FactoryPresetLookup
