#include "HostedPlugin.h"

namespace HostedPlugin
{
// The bundle this build made, unless PULVEX_VST3_BUNDLE in the environment names another one.
juce::File bundle()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable("PULVEX_VST3_BUNDLE", {});
    return juce::File(fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String(PULVEX_VST3_BUNDLE));
}

juce::File moduleBinary()
{
#if JUCE_WINDOWS
    return bundle().getChildFile("Contents/x86_64-win").getChildFile(bundle().getFileName());
#else
    return bundle().getChildFile("Contents/x86_64-linux").getChildFile(bundle().getFileNameWithoutExtension() + ".so");
#endif
}

std::unique_ptr<juce::PluginDescription> describe()
{
    // JUCE 7's hosting on Windows opens the DLL inside the bundle rather than the bundle itself.
#if JUCE_WINDOWS && JUCE_MAJOR_VERSION < 8
    const auto path = moduleBinary().getFullPathName();
#else
    const auto path = bundle().getFullPathName();
#endif
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, path);
    if (found.size() != 1)
        return nullptr;
    return std::make_unique<juce::PluginDescription>(*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> load(double sampleRate, int blockSize)
{
    const auto description = describe();
    if (description == nullptr)
        return nullptr;

    juce::VST3PluginFormat format;
    juce::String error;
    return format.createInstanceFromDescription(*description, sampleRate, blockSize, error);
}

juce::uint32 vst3ParameterId(const char* id)
{
    juce::uint32 hash = 0;
    for (const auto* c = id; *c != 0; ++c)
        hash = hash * 31 + static_cast<unsigned char>(*c);
    return hash & 0x7fffffffu;
}

juce::AudioProcessorParameter* parameterWithId(juce::AudioPluginInstance& plugin, juce::uint32 vst3Id)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (withId->getParameterID() == juce::String(vst3Id))
                return parameter;
    return nullptr;
}
} // namespace HostedPlugin
