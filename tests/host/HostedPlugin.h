#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The built VST3 bundle, loaded through JUCE's VST3 hosting as a host would load it.
namespace HostedPlugin
{
juce::File bundle();

// The shared library inside the bundle, which holds the module's entry points.
juce::File moduleBinary();

// The bundle's one plug-in description, or nothing when the bundle does not scan.
std::unique_ptr<juce::PluginDescription> describe();

// A fresh instance, not yet prepared; null when loading fails.
std::unique_ptr<juce::AudioPluginInstance> load(double sampleRate = 48000.0, int blockSize = 512);

// The VST3 parameter number a JUCE plug-in gives a parameter ID: the 31-based string hash with the
// top bit cleared. Hosts store automation under these numbers.
juce::uint32 vst3ParameterId(const char* id);

// The hosted parameter with the given VST3 parameter number, or null.
juce::AudioProcessorParameter* parameterWithId(juce::AudioPluginInstance& plugin, juce::uint32 vst3Id);
} // namespace HostedPlugin
