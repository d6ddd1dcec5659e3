// Writes the factory presets where hosts find them, at build time:
//   - one .vstpreset per preset into VST3_FOLDER, named after the preset, through the VST3 SDK's
//     preset writer: the processor's class ID, the state the plug-in saves for those values (without
//     the framework's private-data trailer, which holds nothing of a preset's), and the name and
//     category as meta information; neither kind holds bypass, which a host applying a preset
//     then leaves as it is;
//   - with LV2_BUNDLE, presets.ttl in the LV2 bundle, one pset:Preset per preset holding the values
//     of the parameters' control ports, which every host applies, and the state as the framework's
//     LV2 wrapper stores it (base64 in the framework's own form, under the property it reads, which
//     is defined there too), and their entries in manifest.ttl, which also
//     loses the framework's own preset of program 0 (this plug-in's one program sets nothing).
//
// Usage: pulvex_write_presets VST3_FOLDER [LV2_BUNDLE]

#include "lv2/Lv2ControlPorts.h"
#include "presets/PresetValues.h"
#include "presets/Vst3PresetFile.h"
#include "processor/ParameterIds.h"
#include "processor/StateBlob.h"
#include "processor/VorlanPulvexProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <memory>

namespace
{
// A processor holding the preset's values.
std::unique_ptr<VorlanPulvexProcessor> processorWith(const FactoryPreset& preset)
{
    auto processor = std::make_unique<VorlanPulvexProcessor>();
    PresetValues::of(preset).applyTo(processor->parameters);
    return processor;
}

// The state a preset holds: every setting but bypass, which a host applying it leaves as it is.
juce::MemoryBlock stateOf(VorlanPulvexProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation(state);
    return StateBlob::withoutParameter(state, ParamIds::bypass);
}

// "Punchy Kick" -> "punchy-kick"
juce::String slugOf(const juce::String& name)
{
    return name.toLowerCase().replaceCharacter(' ', '-').retainCharacters("abcdefghijklmnopqrstuvwxyz0123456789-");
}

bool writeVst3Presets(const juce::File& folder)
{
    if (! folder.createDirectory())
        return false;
    for (const auto& preset : factoryPresets)
    {
        const auto file = Vst3PresetFile::write({ PULVEX_VST3_PROCESSOR_CLASS_ID, JucePlugin_Name, preset.name, preset.category },
                                                stateOf(*processorWith(preset)));
        if (file.isEmpty() || ! folder.getChildFile(juce::String(preset.name) + ".vstpreset").replaceWithData(file.getData(), file.getSize()))
            return false;
    }
    return true;
}

bool writeLv2Presets(const juce::File& bundle)
{
    const juce::String uri = PULVEX_LV2_URI;
    juce::String presets = "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                           "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                           "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                           "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
                           "\n<" + uri + ":StateString>\n"
                           "\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;\n"
                           "\trdfs:label \"State\" .\n";
    juce::String entries;
    using Lv2ControlPorts::turtleString;
    for (const auto& preset : factoryPresets)
    {
        const auto processor = processorWith(preset);
        const auto presetUri = "<" + uri + "/presets/" + slugOf(preset.name) + ">";
        presets << "\n" << presetUri << "\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n\trdfs:label "
                << turtleString(preset.name) << " ;\n\trdfs:comment " << turtleString(preset.purpose) << " ;\n"
                << Lv2ControlPorts::presetPortValues(*processor, ParamIds::bypass) << "\tstate:state [ <" << uri << ":StateString> "
                << turtleString(stateOf(*processor).toBase64Encoding())
                << " ] .\n";
        entries << "\n" << presetUri << "\n\ta pset:Preset ;\n\tlv2:appliesTo <" << uri << "> ;\n\trdfs:seeAlso <presets.ttl> .\n";
    }
    if (! bundle.getChildFile("presets.ttl").replaceWithText(presets))
        return false;

    const auto manifestFile = bundle.getChildFile("manifest.ttl");
    auto manifest = manifestFile.loadFileAsString();
    const auto programPreset = "\n<" + uri + ":preset1>\n\ta pset:Preset ;\n\tlv2:appliesTo <" + uri
                               + "> ;\n\trdfs:label \"Default\" ;\n\tstate:state [ <" + uri + ":Program> \"0\"^^xsd:int ; ] .\n";
    manifest = manifest.replace(programPreset, {});
    if (! manifest.contains("<presets.ttl>"))
        manifest << entries;
    return manifest.isNotEmpty() && manifestFile.replaceWithText(manifest);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3)
    {
        std::fprintf(stderr, "usage: pulvex_write_presets VST3_FOLDER [LV2_BUNDLE]\n");
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto here = juce::File::getCurrentWorkingDirectory();
    if (! writeVst3Presets(here.getChildFile(argv[1])))
    {
        std::fprintf(stderr, "could not write the VST3 presets into %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && ! writeLv2Presets(here.getChildFile(argv[2])))
    {
        std::fprintf(stderr, "could not write the LV2 presets into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
