// The built plug-in as hosts see it, in every format this platform builds, from one set of cases:
// identity, parameters, layouts, audio, state. Where a format's wrapper shows something differently,
// the case says what and why.

#include "HostedPlugin.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "support/StateCases.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
using HostedPlugin::Format;

constexpr double rate = 48000.0;

// What a format shows of a parameter as text. LV2 has no way for a plug-in to turn values into
// text: the host writes the number itself (JUCE's LV2 hosting as "12" or "-3.5"). JUCE's hosting
// reads no units:unit either (the Ardour session checks that Ardour does), and only a toggle with
// scale points ("Off", "On") gets words.
struct ShownText
{
    const char* vst3;
    const char* lv2;

    const char* in(Format format) const { return format == Format::vst3 ? vst3 : lv2; }
};

struct ExpectedHostedParameter
{
    const char* id;
    const char* name;
    ShownText label, lowest, highest, byDefault;
};

const ExpectedHostedParameter expectedParameters[] = {
    { ParamIds::attack, "Attack", { "%", "" }, { "-100", "-100" }, { "100", "100" }, { "0", "0" } },
    { ParamIds::sustain, "Sustain", { "%", "" }, { "-100", "-100" }, { "100", "100" }, { "0", "0" } },
    { ParamIds::speed, "Speed", { "%", "" }, { "0", "0" }, { "100", "100" }, { "50", "50" } },
    { ParamIds::outputTrim, "Output", { "dB", "" }, { "-24.0", "-24" }, { "12.0", "12" }, { "0.0", "0" } },
    { ParamIds::bypass, "Bypass", { "", "" }, { "Off", "Off" }, { "On", "On" }, { "Off", "Off" } },
};

bool setLayout(juce::AudioPluginInstance& plugin, const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(input);
    layout.outputBuses.add(output);
    return plugin.setBusesLayout(layout);
}

// Runs a mono signal through the plug-in (copied to every channel) in blocks of 512 and returns
// channel 0.
std::vector<float> process(juce::AudioPluginInstance& plugin, const std::vector<float>& signal, int channels)
{
    std::vector<float> out(signal.size());
    juce::MidiBuffer midi;
    for (size_t start = 0; start < signal.size(); start += 512)
    {
        const int n = static_cast<int>(std::min<size_t>(512, signal.size() - start));
        juce::AudioBuffer<float> buffer(channels, n);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom(c, 0, signal.data() + start, n);
        plugin.processBlock(buffer, midi);
        std::copy_n(buffer.getReadPointer(0), n, out.begin() + static_cast<std::ptrdiff_t>(start));
        for (int c = 1; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                if (buffer.getSample(c, i) != buffer.getSample(0, i))
                    throw std::runtime_error("channels with the same input came out different");
    }
    return out;
}

float peakDb(const std::vector<float>& signal, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(signal[i]));
    return 20.0f * std::log10(peak);
}

class HostedPluginTest : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        plugin = load();
        ASSERT_NE(plugin, nullptr) << "could not load " << HostedPlugin::bundle(format).getFullPathName();
    }

    // Loaded and prepared, as a host prepares a plug-in before it plays or sets anything. (JUCE's LV2
    // hosting makes a new instance in every prepareToPlay, from the control ports' values saved
    // before it: a value set since the last block would be lost.)
    std::unique_ptr<juce::AudioPluginInstance> load() const
    {
        auto instance = HostedPlugin::load(format, rate, 512);
        if (instance != nullptr)
            instance->prepareToPlay(rate, 512);
        return instance;
    }

    juce::AudioProcessorParameter& parameter(const char* id) { return parameter(*plugin, id); }
    juce::AudioProcessorParameter& parameter(juce::AudioPluginInstance& instance, const char* id) const
    {
        return HostedPlugin::parameter(format, instance, id);
    }

    // Sets a parameter through the host's parameter interface, from its normalised value (0 … 1).
    void setHosted(const char* id, float normalised) { parameter(id).setValueNotifyingHost(normalised); }

    // Plays a short block of silence, as a host does all the time. An LV2 plug-in takes the host's
    // parameter changes with the next block and reports its own (after a restore) in it.
    static void playABlock(juce::AudioPluginInstance& instance)
    {
        juce::AudioBuffer<float> silence(2, 64);
        silence.clear();
        juce::MidiBuffer midi;
        instance.processBlock(silence, midi);
    }

    const Format format = GetParam();
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P(HostedPluginTest, ReportsTheIdentity)
{
    const auto description = HostedPlugin::describe(format);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(description->name, "VorlanLabs Pulvex");
    EXPECT_EQ(description->manufacturerName, "VorlanLabs");
    EXPECT_EQ(description->pluginFormatName, HostedPlugin::nameOf(format));
    EXPECT_FALSE(description->isInstrument);
    EXPECT_EQ(description->numInputChannels, 2);
    EXPECT_EQ(description->numOutputChannels, 2);
    if (format == Format::vst3)
    {
        EXPECT_EQ(description->version, PULVEX_PROJECT_VERSION);
        EXPECT_EQ(description->category, "Fx");
        EXPECT_EQ(HostedPlugin::bundle(format).getFileName(), "VorlanLabs Pulvex.vst3");
        EXPECT_TRUE(HostedPlugin::moduleBinary().existsAsFile());
    }
    else
    {
        // LV2 names a plug-in by its URI, which projects store and which never changes. The version
        // is in the Turtle files (checked with them); JUCE's LV2 hosting leaves it out.
        EXPECT_EQ(description->fileOrIdentifier, "https://vorlanlabs.com/plugins/pulvex");
        EXPECT_EQ(HostedPlugin::bundle(format).getFileName(), "VorlanLabs Pulvex.lv2");
    }
}

TEST_P(HostedPluginTest, ShowsFiveParametersAndTheHostBypass)
{
    EXPECT_EQ(plugin->getName(), "VorlanLabs Pulvex");
    ASSERT_EQ(plugin->getParameters().size(), 6);

    // The host's own bypass: VST3 adds one after the plug-in's parameters for a plug-in that names
    // none; LV2 has the "enabled" port, which JUCE's hosting lists first and shows as its bypass.
    // Either way the plug-in's own Bypass stays a parameter of its own.
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE(hostBypass, nullptr);
    EXPECT_EQ(hostBypass, plugin->getParameters()[format == Format::vst3 ? 5 : 0]);
    EXPECT_EQ(hostBypass->getName(100), "Bypass");

    // Hosts list the parameters in the plug-in's order (LV2: the control ports').
    const int firstOfOurs = format == Format::vst3 ? 0 : 1;
    const std::vector<const char*> order { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim,
                                           ParamIds::bypass };
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(plugin->getParameters()[firstOfOurs + static_cast<int>(i)], &parameter(order[i])) << order[i];

    for (const auto& expected : expectedParameters)
    {
        SCOPED_TRACE(expected.id);
        auto& hosted = parameter(expected.id);
        EXPECT_EQ(hosted.getName(100), expected.name);
        EXPECT_EQ(hosted.getLabel(), expected.label.in(format));
        EXPECT_EQ(hosted.getCurrentValueAsText(), expected.byDefault.in(format));
        EXPECT_EQ(hosted.getText(0.0f, 100), expected.lowest.in(format));
        EXPECT_EQ(hosted.getText(1.0f, 100), expected.highest.in(format));
        EXPECT_TRUE(hosted.isAutomatable());
    }

    setHosted(ParamIds::outputTrim, parameter(ParamIds::outputTrim).getValueForText("-3.5"));
    EXPECT_EQ(parameter(ParamIds::outputTrim).getCurrentValueAsText(), "-3.5");
}

TEST_P(HostedPluginTest, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;
    plugin->releaseResources(); // a host changes the layout while the plug-in does not play
    EXPECT_TRUE(setLayout(*plugin, Set::stereo(), Set::stereo()));
    EXPECT_FALSE(setLayout(*plugin, Set::mono(), Set::stereo()));
    EXPECT_FALSE(setLayout(*plugin, Set::stereo(), Set::mono()));
    EXPECT_FALSE(setLayout(*plugin, Set::create5point1(), Set::create5point1()));
    // An LV2 plug-in's ports are fixed in its Turtle files, and the wrapper writes the default
    // layout's: stereo only. A mono LV2 track gets the one channel on both ports from its host.
    EXPECT_EQ(setLayout(*plugin, Set::mono(), Set::mono()), format == Format::vst3);
}

TEST_P(HostedPluginTest, StateSavedInOneInstanceRestoresInAnother)
{
    setHosted(ParamIds::attack, 0.75f); // +50 %
    setHosted(ParamIds::speed, 0.2f);   // 20 %
    setHosted(ParamIds::bypass, 1.0f);
    playABlock(*plugin);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    auto other = load();
    ASSERT_NE(other, nullptr);
    other->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    playABlock(*other);
    EXPECT_EQ(parameter(*other, ParamIds::attack).getValue(), 0.75f);
    EXPECT_EQ(parameter(*other, ParamIds::speed).getValue(), 0.2f);
    EXPECT_EQ(parameter(*other, ParamIds::bypass).getValue(), 1.0f);
    EXPECT_EQ(parameter(*other, ParamIds::sustain).getValue(), 0.5f);
}

// A damaged or crafted project hands the plug-in bad state through the host's own format: it is
// refused whole, or (for values that are not usable numbers) each parameter ends finite and within
// its range, and the audio after it stays finite.
TEST_P(HostedPluginTest, BadStateLeavesThePreviousValuesAndFiniteAudio)
{
    setHosted(ParamIds::attack, 0.7f);  // +40 %
    setHosted(ParamIds::sustain, 0.375f); // -25 %
    setHosted(ParamIds::speed, 0.8f);
    playABlock(*plugin);
    juce::MemoryBlock hostState;
    plugin->getStateInformation(hostState);
    const char* const ids[] = { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim, ParamIds::bypass };
    const float before[] = { 0.7f, 0.375f, 0.8f, parameter(ParamIds::outputTrim).getValue(), 0.0f };

    const auto drums = TestSignals::drumLike(4800, rate);
    const auto expectStandingAndFinite = [&](juce::AudioPluginInstance& instance, bool valuesStand) {
        playABlock(instance);
        for (size_t i = 0; i < std::size(ids); ++i)
        {
            const float value = parameter(instance, ids[i]).getValue();
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << ids[i] << " is " << value;
            if (valuesStand)
            {
                EXPECT_EQ(value, before[i]) << ids[i];
            }
        }
        for (const float sample : process(instance, drums, 2))
            ASSERT_TRUE(std::isfinite(sample));
    };

    for (const auto& refused : StateCases::refusedBlobs())
    {
        SCOPED_TRACE(refused.what);
        auto other = load();
        ASSERT_NE(other, nullptr);
        other->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
        const auto damaged = HostedPlugin::withPluginState(format, hostState, refused.block);
        other->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        expectStandingAndFinite(*other, true);
    }

    for (const auto& hostile : StateCases::hostileValues())
    {
        SCOPED_TRACE(std::string("value \"") + hostile.value + "\"");
        std::string params;
        for (const auto* id : ids)
            params += StateCases::param(id, hostile.value);
        auto other = load();
        ASSERT_NE(other, nullptr);
        other->setStateInformation(hostState.getData(), static_cast<int>(hostState.getSize()));
        const auto damaged = HostedPlugin::withPluginState(format, hostState, StateCases::blob(StateCases::document(params)));
        other->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        expectStandingAndFinite(*other, hostile.keepsPrevious);
    }
}

TEST_P(HostedPluginTest, NeutralSettingsPassAudioUnchanged)
{
    const auto drums = TestSignals::drumLike(48000, rate);
    plugin->releaseResources(); // a host changes the layout while the plug-in does not play
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        if (! setLayout(*plugin, set, set))
            continue; // a layout the format does not offer (see the layouts case)
        SCOPED_TRACE(set.getDescription().toStdString());
        plugin->prepareToPlay(rate, 512);
        EXPECT_EQ(process(*plugin, drums, set.size()), drums);
        plugin->releaseResources();
    }
}

// A burst after silence: attack +100 % makes its first milliseconds louder by up to 12 dB; the
// sustain raises the tail; the trim and both bypasses act when moved through the host.
TEST_P(HostedPluginTest, ShapesTrimsAndBypassesThroughTheHost)
{
    constexpr size_t silence = 9600, onsetEnd = silence + 240;
    const auto burst = TestSignals::burstAfterSilence(static_cast<int>(silence), 24000, 0.5f, rate);
    const float inputOnsetDb = peakDb(burst, silence, onsetEnd);

    plugin->prepareToPlay(rate, 512);
    setHosted(ParamIds::attack, 1.0f);
    const auto attacked = process(*plugin, burst, 2);
    const float raised = peakDb(attacked, silence, onsetEnd) - inputOnsetDb;
    EXPECT_GT(raised, 3.0f);
    EXPECT_LE(raised, 12.0f + 1e-3f);

    const auto hit = TestSignals::decayIntoDenormals(24000, rate);
    plugin->prepareToPlay(rate, 512);
    setHosted(ParamIds::attack, 0.5f);
    setHosted(ParamIds::sustain, 1.0f);
    const auto sustained = process(*plugin, hit, 2);
    EXPECT_GT(peakDb(sustained, 4800, 9600) - peakDb(hit, 4800, 9600), 1.0f) << "the tail must be raised";

    // Neutral shaping, trim at -12 dB: after the 50 ms ramp the output is the input 12 dB down.
    plugin->prepareToPlay(rate, 512);
    setHosted(ParamIds::sustain, 0.5f);
    setHosted(ParamIds::outputTrim, parameter(ParamIds::outputTrim).getValueForText("-12"));
    const auto drums = TestSignals::drumLike(24000, rate);
    const auto trimmed = process(*plugin, drums, 2);
    for (size_t i = 4800; i < drums.size(); ++i)
        ASSERT_NEAR(trimmed[i], drums[i] * std::pow(10.0f, -12.0f / 20.0f), 1e-6f) << "sample " << i;

    // The plug-in's Bypass on: after the 20 ms crossfade the input comes back bit for bit.
    setHosted(ParamIds::attack, 1.0f);
    setHosted(ParamIds::bypass, 1.0f);
    const auto bypassed = process(*plugin, drums, 2);
    EXPECT_TRUE(std::equal(bypassed.begin() + 960, bypassed.end(), drums.begin() + 960));

    // The host's bypass alone: the input comes back at once, untouched by the trim.
    setHosted(ParamIds::bypass, 0.0f);
    plugin->getBypassParameter()->setValueNotifyingHost(1.0f);
    EXPECT_EQ(process(*plugin, drums, 2), drums);
}

// A host's parameter changes after an activation reach the first block whole: there is no earlier
// output for the trim to glide from.
TEST_P(HostedPluginTest, ValuesSetAfterAnActivationApplyFromTheFirstSample)
{
    setHosted(ParamIds::outputTrim, parameter(ParamIds::outputTrim).getValueForText("-12"));
    const auto drums = TestSignals::drumLike(4800, rate);
    const auto trimmed = process(*plugin, drums, 2);
    const float gain = std::pow(10.0f, -12.0f / 20.0f);
    for (size_t i = 0; i < drums.size(); ++i)
        ASSERT_NEAR(trimmed[i], drums[i] * gain, 1e-6f) << "sample " << i;

    // With the host's bypass engaged from the start, the first block after its release is the first.
    auto fresh = load();
    ASSERT_NE(fresh, nullptr);
    fresh->getBypassParameter()->setValueNotifyingHost(1.0f);
    EXPECT_EQ(process(*fresh, drums, 2), drums) << "the host's bypass passes the input";
    parameter(*fresh, ParamIds::outputTrim).setValueNotifyingHost(parameter(*fresh, ParamIds::outputTrim).getValueForText("-12"));
    fresh->getBypassParameter()->setValueNotifyingHost(0.0f);
    const auto released = process(*fresh, drums, 2);
    for (size_t i = 0; i < drums.size(); ++i)
        ASSERT_NEAR(released[i], drums[i] * gain, 1e-6f) << "after the release, sample " << i;
}

// Each activation starts clean: with the same settings, the same input after prepareToPlay comes
// out the same whatever played before it. (JUCE's LV2 hosting makes a new instance there; the bare
// LV2 host's tests deactivate and activate one instance.)
TEST_P(HostedPluginTest, TheSameInputAfterAnActivationGivesTheSameOutputWhateverPlayedBefore)
{
    const auto drums = TestSignals::drumLike(24000, rate);
    const std::vector<float> silence(24000, 0.0f);
    const auto loud = TestSignals::burstAfterSilence(2400, 24000, 1.0f, rate);
    setHosted(ParamIds::attack, 1.0f);
    setHosted(ParamIds::outputTrim, parameter(ParamIds::outputTrim).getValueForText("-6"));

    std::vector<std::vector<float>> outputs;
    for (const auto* before : { &silence, &loud, &drums })
    {
        process(*plugin, *before, 2);
        plugin->releaseResources();
        plugin->prepareToPlay(rate, 512);
        outputs.push_back(process(*plugin, drums, 2));
    }
    EXPECT_EQ(outputs[1], outputs[0]) << "after a loud burst";
    EXPECT_EQ(outputs[2], outputs[0]) << "after the same drums";
}

// Every factory preset, applied as a host applies it, sets exactly its row's values: a VST3 host
// loads the .vstpreset file (from the build, or those of an installed package named by
// PULVEX_VST3_PRESETS); JUCE's LV2 hosting lists the bundle's presets as programs.
TEST_P(HostedPluginTest, FactoryPresetsSetTheirValues)
{
    // A build writes the presets (the VST3 files and the LV2 bundle's) where it runs, outside the
    // sanitizers; elsewhere the test is given a package's VST3 presets.
    const auto presets = HostedPlugin::fromEnvironmentOr("PULVEX_VST3_PRESETS", PULVEX_VST3_PRESETS);
    if (! presets.isDirectory())
        GTEST_SKIP() << "this build writes no presets (a cross or sanitizer build); its packages carry them";

    const auto normalised = [](float value, float lowest, float highest) { return (value - lowest) / (highest - lowest); };
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE(preset.name);
        // From a state that differs from every preset in every value.
        setHosted(ParamIds::attack, 0.123f);
        setHosted(ParamIds::sustain, 0.987f);
        setHosted(ParamIds::speed, 0.5f + 0.01f);
        setHosted(ParamIds::outputTrim, 0.01f);
        setHosted(ParamIds::bypass, 1.0f);
        playABlock(*plugin);

        if (format == Format::vst3)
        {
            juce::MemoryBlock file;
            ASSERT_TRUE(presets.getChildFile(juce::String(preset.name) + ".vstpreset").loadFileAsData(file));
            ASSERT_TRUE(HostedPlugin::applyVst3Preset(*plugin, file));
        }
        else
        {
            int program = -1;
            for (int i = 0; i < plugin->getNumPrograms(); ++i)
                if (plugin->getProgramName(i) == preset.name)
                    program = i;
            ASSERT_GE(program, 0) << "the bundle lists the preset";
            plugin->setCurrentProgram(program);
        }
        playABlock(*plugin);

        // What the plug-in holds, as its own saved state tells.
        const auto saved = HostedPlugin::savedParameterValues(format, *plugin);
        EXPECT_NEAR(static_cast<double>(saved[ParamIds::attack]), preset.attack, 1e-3);
        EXPECT_NEAR(static_cast<double>(saved[ParamIds::sustain]), preset.sustain, 1e-3);
        EXPECT_NEAR(static_cast<double>(saved[ParamIds::speed]), preset.speed, 1e-3);
        EXPECT_NEAR(static_cast<double>(saved[ParamIds::outputTrim]), preset.outputDb, 1e-3);
        EXPECT_EQ(static_cast<double>(saved[ParamIds::bypass]), 1.0) << "a preset leaves bypass as it is";
        // The host's own parameters follow at once: a VST3 host reads them from the plug-in, an
        // LV2 host sets the control ports from the preset.
        {
            EXPECT_NEAR(parameter(ParamIds::attack).getValue(), normalised(preset.attack, -100.0f, 100.0f), 1e-4f);
            EXPECT_NEAR(parameter(ParamIds::sustain).getValue(), normalised(preset.sustain, -100.0f, 100.0f), 1e-4f);
            EXPECT_NEAR(parameter(ParamIds::speed).getValue(), normalised(preset.speed, 0.0f, 100.0f), 1e-4f);
            EXPECT_NEAR(parameter(ParamIds::outputTrim).getValue(), normalised(preset.outputDb, -24.0f, 12.0f), 1e-4f);
            EXPECT_EQ(parameter(ParamIds::bypass).getValue(), 1.0f);
        }
    }
    if (format == Format::lv2)
    {
        EXPECT_EQ(plugin->getNumPrograms(), static_cast<int>(factoryPresets.size())) << "no other presets";
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, HostedPluginTest, testing::ValuesIn(HostedPlugin::formats()),
                         testing::PrintToStringParamName());

// The host state holds the plug-in component's state in base64 under "IComponent": the
// plug-in's own blob, then the framework's private-data trailer, whose last 23 bytes are a 64-bit
// size and the text "JUCEPrivateData". Returns the host state with that size replaced by
// claimedSize, or, when claimedSize is 0, by the smallest size that no longer fits the data.
juce::MemoryBlock withTrailerSizeClaiming(const juce::MemoryBlock& hostState, juce::uint64 claimedSize)
{
    auto document = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    auto* component = document != nullptr ? document->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock componentState;
    if (component == nullptr || ! componentState.fromBase64Encoding(component->getAllSubText()))
        throw std::runtime_error("the host state holds no component state");

    const juce::String identifier("JUCEPrivateData");
    const auto size = componentState.getSize();
    const auto* bytes = static_cast<const char*>(componentState.getData());
    if (size < 23 || juce::String(bytes + size - 15, 15) != identifier)
        throw std::runtime_error("the component state ends without the framework's trailer");

    const juce::uint64 oneTooMany = size - 8 - 23 + 1; // the leading zero size, the size and the text
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian(claimedSize != 0 ? claimedSize : oneTooMany);
    componentState.copyFrom(&littleEndian, static_cast<int>(size - 23), sizeof(littleEndian));
    return HostedPlugin::withPluginState(Format::vst3, hostState, componentState);
}

// The host state with the trailer's private data replaced by privateData (the trailer's size
// following it).
juce::MemoryBlock withPrivateData(const juce::MemoryBlock& hostState, const std::string& privateData)
{
    const auto componentState = HostedPlugin::pluginStateIn(Format::vst3, hostState);
    const auto size = componentState.getSize();
    const auto* bytes = static_cast<const char*>(componentState.getData());
    juce::uint64 oldSize = 0;
    std::memcpy(&oldSize, bytes + size - 23, sizeof(oldSize));
    oldSize = juce::ByteOrder::swapIfBigEndian(oldSize);
    juce::MemoryBlock damaged(bytes, size - 23 - oldSize); // the plug-in's blob and the leading zero size
    damaged.append(privateData.data(), privateData.size());
    const auto newSize = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint64>(privateData.size()));
    damaged.append(&newSize, sizeof(newSize));
    damaged.append("JUCEPrivateData", 15);
    return HostedPlugin::withPluginState(Format::vst3, hostState, damaged);
}

// The private data in the trailer, read by JUCE's ValueTree reader, which trusts its counts. Data
// whose counts do not fit it is ignored: the host neither stalls, nor runs out of memory, nor
// overflows its stack, and the plug-in's own part restores as usual.
TEST(HostedVst3State, PrivateDataWhoseCountsDoNotFitIsIgnored)
{
    auto plugin = HostedPlugin::load(Format::vst3, rate, 512);
    ASSERT_NE(plugin, nullptr);
    HostedPlugin::parameter(Format::vst3, *plugin, ParamIds::attack).setValueNotifyingHost(0.75f); // +50 %
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    const std::string type("JUCEPrivateData\0", 16);
    std::string nested;
    for (int depth = 0; depth < 200000; ++depth)
        nested += std::string("T\0\0\1\1", 5); // a tree with no properties and one child, again and again
    const struct
    {
        const char* what;
        std::string data;
    } cases[] = {
        { "two billion properties", type + std::string("\4\xff\xff\xff\x7f", 5) },
        { "two billion children", type + std::string("\0\4\xff\xff\xff\x7f", 6) },
        { "a binary value of two gigabytes", type + std::string("\1\1Bypass\0\4\xff\xff\xff\x7f\x08", 14) },
        { "trees nested 200000 deep", type + std::string("\0\1\1", 3) + nested },
    };
    for (const auto& c : cases)
    {
        const auto damaged = withPrivateData(state, c.data);
        auto other = HostedPlugin::load(Format::vst3, rate, 512);
        ASSERT_NE(other, nullptr);
        other->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        EXPECT_EQ(HostedPlugin::parameter(Format::vst3, *other, ParamIds::attack).getCurrentValueAsText(), "50") << c.what;
        EXPECT_EQ(other->getBypassParameter()->getValue(), 0.0f) << c.what;
    }
}

// The VST3 wrapper's own trailer. A damaged or crafted project may claim any size for it. One that
// does not fit the data is taken as no trailer: the host neither crashes nor reads outside the
// state, and the plug-in's own part restores as usual.
TEST(HostedVst3State, TrailerSizesThatDoNotFitTheStateAreIgnored)
{
    auto plugin = HostedPlugin::load(Format::vst3, rate, 512);
    ASSERT_NE(plugin, nullptr);
    auto& attack = HostedPlugin::parameter(Format::vst3, *plugin, ParamIds::attack);
    auto& bypass = HostedPlugin::parameter(Format::vst3, *plugin, ParamIds::bypass);
    attack.setValueNotifyingHost(0.75f); // +50 %
    bypass.setValueNotifyingHost(1.0f);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    for (const juce::uint64 claimed : { 0x7fffffffull, 0x1000ull, 0xffffffffffffffffull, 0x8000000000000000ull, 0ull })
    {
        const auto damaged = withTrailerSizeClaiming(state, claimed);
        auto other = HostedPlugin::load(Format::vst3, rate, 512);
        ASSERT_NE(other, nullptr);
        other->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        EXPECT_EQ(HostedPlugin::parameter(Format::vst3, *other, ParamIds::attack).getCurrentValueAsText(), "50")
            << "claimed " << claimed;
        EXPECT_EQ(HostedPlugin::parameter(Format::vst3, *other, ParamIds::bypass).getCurrentValueAsText(), "On")
            << "claimed " << claimed;
    }
}
