#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <ostream>
#include <vector>

// The built plug-in, loaded through JUCE's plug-in hosting as a host would load it: the VST3 bundle
// everywhere, and on Linux the LV2 bundle too.
namespace HostedPlugin
{
enum class Format
{
    vst3,
    lv2
};

// The formats this platform builds, VST3 first.
std::vector<Format> formats();
const char* nameOf(Format format);

// The file this build made at builtPath, unless the environment variable names another one (the same
// file from an installed package, say).
juce::File fromEnvironmentOr(const char* variable, const char* builtPath);

// The bundle this build made, unless PULVEX_VST3_BUNDLE or PULVEX_LV2_BUNDLE in the environment
// names another one.
juce::File bundle(Format format = Format::vst3);

// The shared library inside the VST3 bundle, which holds the module's entry points.
juce::File moduleBinary();

// The bundle's one plug-in description, or nothing when the bundle does not scan.
std::unique_ptr<juce::PluginDescription> describe(Format format = Format::vst3);

// A fresh instance, not yet prepared; null when loading fails.
std::unique_ptr<juce::AudioPluginInstance> load(Format format = Format::vst3, double sampleRate = 48000.0,
                                                int blockSize = 512);

// The ID under which the host knows a parameter. VST3: the 31-based string hash of the parameter ID
// with the top bit cleared, which hosts store automation under. LV2: the parameter's URI (the
// plug-in's URI, ":" and the ID), which JUCE's hosting marks with "des:" as a described property.
juce::String hostedParameterId(Format format, const char* id);

// The hosted parameter for one of the plug-in's parameter IDs; throws when there is none.
juce::AudioProcessorParameter& parameter(Format format, juce::AudioPluginInstance& plugin, const char* id);

// A host's saved state (as getStateInformation gives it) with the plug-in's own state inside it
// replaced by pluginState: what a project file damaged or crafted at that place would hand over.
juce::MemoryBlock withPluginState(Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState);

// The plug-in's own state inside a host's saved state (as getStateInformation gives it).
juce::MemoryBlock pluginStateIn(Format format, const juce::MemoryBlock& hostState);

// The values of the plug-in's parameters as its own saved state holds them, by parameter ID.
juce::NamedValueSet savedParameterValues(Format format, juce::AudioPluginInstance& plugin);

// A .vstpreset as a VST3 host writes one from the instance's current state (JUCE's hosting, through
// the SDK's preset writer), or applies one to it; empty, or false, for an instance of another format.
juce::MemoryBlock vst3Preset(juce::AudioPluginInstance& instance);
bool applyVst3Preset(juce::AudioPluginInstance& instance, const juce::MemoryBlock& preset);

// Test names and messages name the format.
inline std::ostream& operator<<(std::ostream& out, Format format)
{
    return out << nameOf(format);
}
} // namespace HostedPlugin
