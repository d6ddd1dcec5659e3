#include "HostedPlugin.h"

#include <cstdlib>
#include <stdexcept>

namespace HostedPlugin
{
juce::File fromEnvironmentOr(const char* variable, const char* builtPath)
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable(variable, {});
    return juce::File(fromEnvironment.isNotEmpty() ? fromEnvironment : juce::String(builtPath));
}

namespace
{

#if PULVEX_HOSTS_LV2
// A home folder whose ~/.lv2 holds the build's bundle alone, for as long as the program runs (the
// world reads the bundle's files again when it makes an instance).
struct HomeWithTheBuiltBundle
{
    HomeWithTheBuiltBundle()
    {
        const auto lv2 = folder.getChildFile(".lv2");
        lv2.createDirectory();
        bundle(Format::lv2).createSymbolicLink(lv2.getChildFile(bundle(Format::lv2).getFileName()), true);
    }
    ~HomeWithTheBuiltBundle() { folder.deleteRecursively(); }

    const juce::File folder = juce::File::createTempFile("pulvex-lv2-home");
};

// One LV2 world per test program: building it reads every installed bundle, once (the world's
// library leaks when asked to read them all again). It is built with the home folder above, so that
// a copy installed in the user's ~/.lv2 (which has the same URI) never stands in for the build's.
juce::LV2PluginFormat& lv2Format()
{
    static const HomeWithTheBuiltBundle home;
    static const auto format = [] {
        const auto previousHome = juce::SystemStats::getEnvironmentVariable("HOME", {});
        setenv("HOME", home.folder.getFullPathName().toRawUTF8(), 1);
        auto made = std::make_unique<juce::LV2PluginFormat>();
        setenv("HOME", previousHome.toRawUTF8(), 1);
        return made;
    }();
    return *format;
}
#endif

// The VST3 host state is an XML document whose "IComponent" element holds the component's state in
// base64; with nothing after the plug-in's own bytes, the wrapper hands them over whole.
struct Vst3HostState
{
    explicit Vst3HostState(const juce::MemoryBlock& hostState)
        : document(juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize())))
    {
        component = document != nullptr ? document->getChildByName("IComponent") : nullptr;
        if (component == nullptr)
            throw std::runtime_error("the VST3 host state holds no component state");
    }

    std::unique_ptr<juce::XmlElement> document;
    juce::XmlElement* component = nullptr;
};

juce::MemoryBlock vst3WithPluginState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    Vst3HostState state(hostState);
    state.component->deleteAllTextElements();
    state.component->addTextElement(pluginState.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary(*state.document, result);
    return result;
}

juce::AudioProcessorParameter* parameterWithId(juce::AudioPluginInstance& plugin, const juce::String& hostedId)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*>(parameter))
            if (withId->getParameterID() == hostedId)
                return parameter;
    return nullptr;
}

// The LV2 host state is a Turtle document; the plug-in's state is one string property, the
// framework's base64 text of the plug-in's bytes. Where that text lies in the document.
juce::Range<int> lv2PluginStateText(const juce::String& text)
{
    const auto property = text.indexOf(":StateString>");
    const auto open = text.indexOf(property, "\"");
    const auto close = text.indexOf(open + 1, "\"");
    if (property < 0 || open < 0 || close < 0)
        throw std::runtime_error("the LV2 host state holds no plug-in state: " + text.toStdString());
    return { open + 1, close };
}

juce::MemoryBlock lv2WithPluginState(const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    const auto text = hostState.toString();
    const auto stateText = lv2PluginStateText(text);
    const auto replaced = text.substring(0, stateText.getStart()) + pluginState.toBase64Encoding()
                          + text.substring(stateText.getEnd());
    return juce::MemoryBlock(replaced.toRawUTF8(), replaced.getNumBytesAsUTF8());
}
} // namespace

std::vector<Format> formats()
{
#if PULVEX_HOSTS_LV2
    return { Format::vst3, Format::lv2 };
#else
    return { Format::vst3 };
#endif
}

const char* nameOf(Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

juce::File bundle(Format format)
{
#if PULVEX_HOSTS_LV2
    if (format == Format::lv2)
        return fromEnvironmentOr("PULVEX_LV2_BUNDLE", PULVEX_LV2_BUNDLE);
#endif
    if (format != Format::vst3)
        throw std::logic_error("this platform builds no such format");
    return fromEnvironmentOr("PULVEX_VST3_BUNDLE", PULVEX_VST3_BUNDLE);
}

juce::File moduleBinary()
{
#if JUCE_WINDOWS
    return bundle().getChildFile("Contents/x86_64-win").getChildFile(bundle().getFileName());
#else
    return bundle().getChildFile("Contents/x86_64-linux").getChildFile(bundle().getFileNameWithoutExtension() + ".so");
#endif
}

std::unique_ptr<juce::PluginDescription> describe(Format format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    if (format == Format::vst3)
    {
        // JUCE 7's hosting on Windows opens the DLL inside the bundle rather than the bundle itself.
#if JUCE_WINDOWS && JUCE_MAJOR_VERSION < 8
        const auto path = moduleBinary().getFullPathName();
#else
        const auto path = bundle().getFullPathName();
#endif
        juce::VST3PluginFormat().findAllTypesForFile(found, path);
    }
#if PULVEX_HOSTS_LV2
    else
    {
        lv2Format().findAllTypesForFile(found, PULVEX_LV2_URI);
    }
#endif
    if (found.size() != 1)
        return nullptr;
    return std::make_unique<juce::PluginDescription>(*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> load(Format format, double sampleRate, int blockSize)
{
    const auto description = describe(format);
    if (description == nullptr)
        return nullptr;

    juce::String error;
#if PULVEX_HOSTS_LV2
    if (format == Format::lv2)
        return lv2Format().createInstanceFromDescription(*description, sampleRate, blockSize, error);
#endif
    return juce::VST3PluginFormat().createInstanceFromDescription(*description, sampleRate, blockSize, error);
}

juce::String hostedParameterId(Format format, const char* id)
{
#if PULVEX_HOSTS_LV2
    if (format == Format::lv2)
        return "sym:" + juce::String(id); // a control port, by its symbol
#endif
    juce::ignoreUnused(format);
    juce::uint32 hash = 0;
    for (const auto* c = id; *c != 0; ++c)
        hash = hash * 31 + static_cast<unsigned char>(*c);
    return juce::String(hash & 0x7fffffffu);
}

juce::AudioProcessorParameter& parameter(Format format, juce::AudioPluginInstance& plugin, const char* id)
{
    auto* found = parameterWithId(plugin, hostedParameterId(format, id));
    if (found == nullptr)
        throw std::runtime_error(std::string("no hosted parameter for ") + id);
    return *found;
}

juce::MemoryBlock pluginStateIn(Format format, const juce::MemoryBlock& hostState)
{
    juce::String base64;
    if (format == Format::vst3)
    {
        base64 = Vst3HostState(hostState).component->getAllSubText().trim();
    }
    else
    {
        const auto text = hostState.toString();
        const auto stateText = lv2PluginStateText(text);
        base64 = text.substring(stateText.getStart(), stateText.getEnd());
    }
    juce::MemoryBlock state;
    if (base64.isEmpty() || ! state.fromBase64Encoding(base64))
        throw std::runtime_error("the host state holds no plug-in state");
    return state;
}

juce::NamedValueSet savedParameterValues(Format format, juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation(hostState);
    const auto state = pluginStateIn(format, hostState);
    juce::NamedValueSet values;
    if (auto document = juce::AudioProcessor::getXmlFromBinary(state.getData(), static_cast<int>(state.getSize())))
        for (auto* element : document->getChildWithTagNameIterator("PARAM"))
            values.set(element->getStringAttribute("id"), element->getDoubleAttribute("value"));
    return values;
}

juce::MemoryBlock withPluginState(Format format, const juce::MemoryBlock& hostState, const juce::MemoryBlock& pluginState)
{
    return format == Format::vst3 ? vst3WithPluginState(hostState, pluginState)
                                  : lv2WithPluginState(hostState, pluginState);
}
namespace
{
// Runs action with the instance's VST3 extensions, when it has them.
template <typename Action>
void withVst3Extensions(juce::AudioPluginInstance& instance, Action&& action)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        explicit Visitor(Action& a) : act(a) {}
        void visitVST3Client(const VST3Client& client) override { act(client); }
        Action& act;
    } visitor(action);
    instance.getExtensions(visitor);
}
} // namespace

juce::MemoryBlock vst3Preset(juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock preset;
    withVst3Extensions(instance, [&preset](const juce::ExtensionsVisitor::VST3Client& client) { preset = client.getPreset(); });
    return preset;
}

bool applyVst3Preset(juce::AudioPluginInstance& instance, const juce::MemoryBlock& preset)
{
    bool applied = false;
    withVst3Extensions(instance, [&](const juce::ExtensionsVisitor::VST3Client& client) { applied = client.setPreset(preset); });
    return applied;
}
} // namespace HostedPlugin
