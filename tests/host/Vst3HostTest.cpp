/*
 * Loads the built VST3 through JUCE's hosting and checks what a host sees of it: the scanned
 * identity, the parameters, the accepted layouts, the saved state and the processed audio. The
 * fixture gives each of its tests a fresh instance, loaded for 48 kHz and blocks of 512. Free
 * helpers find a parameter by its ID, set it from a normalised value and push a whole signal
 * through block by block. Settings made in a test stay in force for its later runs, so the order
 * of its steps matters.
 */
#include "HostedPlugin.h"
#include "processor/ParameterIds.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The one rate for loading, preparing and generating signals, so sample counts below convert
// directly: 4800 samples are 100 ms.
constexpr double rate = 48000.0;

struct ExpectedHostedParameter
{
    const char* id;
    const char* name;
    const char* label;
    // The value's text alone, without the unit, which the host reads separately as the label.
    const char* defaultText;
};

// The order is tested too: entry i is held against the plug-in's parameter i.
const ExpectedHostedParameter expectedParameters[] = {
    { ParamIds::attack, "Attack", "%", "0" },
    { ParamIds::sustain, "Sustain", "%", "0" },
    { ParamIds::speed, "Speed", "%", "50" },
    { ParamIds::outputTrim, "Output", "dB", "0.0" },
    { ParamIds::bypass, "Bypass", "", "Off" },
};

juce::AudioProcessorParameter& parameter(juce::AudioPluginInstance& plugin, const char* id)
{
    // The host knows a parameter by the ID that vst3ParameterId derives from the plug-in's own, so
    // the lookup converts it first.
    auto* found = HostedPlugin::parameterWithId(plugin, HostedPlugin::vst3ParameterId(id));
    // Throwing lets callers use the reference without a check; GoogleTest by default reports the
    // exception as a failure of the running test.
    if (found == nullptr)
        throw std::runtime_error(std::string("no hosted parameter for ") + id);
    return *found;
}

// Sets a parameter through the host's parameter interface, from its normalised value (0 … 1).
void setHosted(juce::AudioPluginInstance& plugin, const char* id, float normalised)
{
    parameter(plugin, id).setValueNotifyingHost(normalised);
}

// Asks for exactly one input and one output bus and returns the plug-in's answer, true when it
// took the layout.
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
        // The last block is shorter when the length is no multiple of 512: 24000 samples make 46
        // full blocks and one of 448.
        const int n = static_cast<int>(std::min<size_t>(512, signal.size() - start));
        juce::AudioBuffer<float> buffer(channels, n);
        for (int c = 0; c < channels; ++c)
            buffer.copyFrom(c, 0, signal.data() + start, n);
        plugin.processBlock(buffer, midi);
        std::copy_n(buffer.getReadPointer(0), n, out.begin() + static_cast<std::ptrdiff_t>(start));
        // Only channel 0 is returned, so the others are compared with it here, by exact equality.
        // A mono buffer skips the loop.
        for (int c = 1; c < channels; ++c)
            for (int i = 0; i < n; ++i)
                if (buffer.getSample(c, i) != buffer.getSample(0, i))
                    throw std::runtime_error("channels with the same input came out different");
    }
    return out;
}

// The highest absolute sample in [from, to), in dB relative to 1.0, so 0.5 gives about -6 dB. The
// range must lie within the signal; one of pure zeros gives minus infinity.
float peakDb(const std::vector<float>& signal, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(signal[i]));
    return 20.0f * std::log10(peak);
}

class HostedPluginTest : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = HostedPlugin::load(rate, 512);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests may
        // dereference plugin without checking it.
        ASSERT_NE(plugin, nullptr) << "could not load " << HostedPlugin::bundle().getFullPathName();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST(HostedPluginScan, ReportsTheIdentity)
{
    const auto description = HostedPlugin::describe();
    ASSERT_NE(description, nullptr) << HostedPlugin::bundle().getFullPathName();
    EXPECT_EQ(description->name, "VorlanLabs Pulvex");
    EXPECT_EQ(description->manufacturerName, "VorlanLabs");
    EXPECT_EQ(description->version, "0.0.1");
    EXPECT_EQ(description->category, "Fx");
    EXPECT_EQ(description->pluginFormatName, "VST3");
    EXPECT_FALSE(description->isInstrument);
    EXPECT_EQ(description->numInputChannels, 2);
    EXPECT_EQ(description->numOutputChannels, 2);
    EXPECT_EQ(HostedPlugin::bundle().getFileName(), "VorlanLabs Pulvex.vst3");
    EXPECT_TRUE(HostedPlugin::moduleBinary().existsAsFile());
}

TEST_F(HostedPluginTest, ShowsFiveParametersAndTheHostBypass)
{
    EXPECT_EQ(plugin->getName(), "VorlanLabs Pulvex");
    // The plug-in's own five plus the one the host adds for bypass. Being an assertion, it also
    // guards the indexing below.
    ASSERT_EQ(plugin->getParameters().size(), 6);

    for (int i = 0; i < 5; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE(expected.id);
        // The parameter ID is read through JUCE's hosted parameter type, which the plain list
        // entries do not expose.
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(plugin->getParameters()[i]);
        ASSERT_NE(hosted, nullptr);
        EXPECT_EQ(hosted->getParameterID(), juce::String(HostedPlugin::vst3ParameterId(expected.id)));
        EXPECT_EQ(hosted->getName(100), expected.name);
        EXPECT_EQ(hosted->getLabel(), expected.label);
        EXPECT_EQ(hosted->getCurrentValueAsText(), expected.defaultText);
        EXPECT_TRUE(hosted->isAutomatable());
    }

    // Two parameters are named "Bypass": the plug-in's own at index 4, checked in the loop, and at
    // index 5 the one that the host's getBypassParameter returns.
    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE(hostBypass, nullptr);
    EXPECT_EQ(hostBypass, plugin->getParameters()[5]);
    EXPECT_EQ(hostBypass->getName(100), "Bypass");

    // A round trip through the host: the text becomes a normalised value, is set, and must read
    // back as the same text, with its one decimal.
    setHosted(*plugin, ParamIds::outputTrim, parameter(*plugin, ParamIds::outputTrim).getValueForText("-3.5"));
    EXPECT_EQ(parameter(*plugin, ParamIds::outputTrim).getCurrentValueAsText(), "-3.5");
}

TEST_F(HostedPluginTest, AcceptsMatchingMonoOrStereoLayoutsOnly)
{
    using Set = juce::AudioChannelSet;
    EXPECT_TRUE(setLayout(*plugin, Set::mono(), Set::mono()));
    EXPECT_TRUE(setLayout(*plugin, Set::stereo(), Set::stereo()));
    EXPECT_FALSE(setLayout(*plugin, Set::mono(), Set::stereo()));
    EXPECT_FALSE(setLayout(*plugin, Set::stereo(), Set::mono()));
    // Input and output match here, which shows that equal channel sets alone are not enough.
    EXPECT_FALSE(setLayout(*plugin, Set::create5point1(), Set::create5point1()));
}

TEST_F(HostedPluginTest, StateSavedInOneInstanceRestoresInAnother)
{
    // Attack spans -100 to 100, so 0.75 gives -100 + 0.75 * 200 = 50; speed spans 0 to 100, so 0.2
    // gives 20.
    setHosted(*plugin, ParamIds::attack, 0.75f);   // +50 %
    setHosted(*plugin, ParamIds::speed, 0.2f);     // 20 %
    setHosted(*plugin, ParamIds::bypass, 1.0f);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    // A second instance still has its defaults, so the edited values can only come from the state.
    // Sustain was left alone and must still read 0.
    auto other = HostedPlugin::load(rate, 512);
    ASSERT_NE(other, nullptr);
    other->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(parameter(*other, ParamIds::attack).getCurrentValueAsText(), "50");
    EXPECT_EQ(parameter(*other, ParamIds::speed).getCurrentValueAsText(), "20");
    EXPECT_EQ(parameter(*other, ParamIds::bypass).getCurrentValueAsText(), "On");
    EXPECT_EQ(parameter(*other, ParamIds::sustain).getCurrentValueAsText(), "0");
}

// The host's state holds the plug-in component's state in base64 under "IComponent": the
// plug-in's own blob, then the framework's private-data trailer, whose last 23 bytes are a 64-bit
// size and the text "JUCEPrivateData". Returns the host state with that size replaced by
// claimedSize, or, when claimedSize is 0, by the smallest size that no longer fits the data.
juce::MemoryBlock withTrailerSizeClaiming(const juce::MemoryBlock& hostState, juce::uint64 claimedSize)
{
    // The host state is XML in JUCE's binary wrapping, so it is unpacked, changed in one text
    // element and wrapped again.
    auto document = juce::AudioProcessor::getXmlFromBinary(hostState.getData(), static_cast<int>(hostState.getSize()));
    auto* component = document != nullptr ? document->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock componentState;
    if (component == nullptr || ! componentState.fromBase64Encoding(component->getAllSubText()))
        throw std::runtime_error("the host state holds no component state");

    const juce::String identifier("JUCEPrivateData");
    const auto size = componentState.getSize();
    const auto* bytes = static_cast<const char*>(componentState.getData());
    // The 23 bytes are 8 for the size and 15 for the text. The length is tested first, as the
    // subtraction would otherwise point before the data.
    if (size < 23 || juce::String(bytes + size - 15, 15) != identifier)
        throw std::runtime_error("the component state ends without the framework's trailer");

    // With a state of 100 bytes, 77 come before the size field and 69 of those follow the leading
    // zero size, so 70 is the first claim that does not fit.
    const juce::uint64 oneTooMany = size - 8 - 23 + 1; // the leading zero size, the size and the text
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian(claimedSize != 0 ? claimedSize : oneTooMany);
    // Overwrites the eight size bytes in place, so the length and everything around them stay as
    // saved.
    componentState.copyFrom(&littleEndian, static_cast<int>(size - 23), sizeof(littleEndian));
    // The old text has to go first, since addTextElement adds to what is there and the element
    // would then hold both versions.
    component->deleteAllTextElements();
    component->addTextElement(componentState.toBase64Encoding());

    juce::MemoryBlock damaged;
    juce::AudioProcessor::copyXmlToBinary(*document, damaged);
    return damaged;
}

// A damaged or crafted project may claim any size for the framework's trailer. One that does not fit
// the data is taken as no trailer: the host neither crashes nor reads outside the state, and the
// plug-in's own part restores as usual.
TEST_F(HostedPluginTest, TrailerSizesThatDoNotFitTheStateAreIgnored)
{
    // Both values differ from the defaults, so a state that was dropped altogether would show.
    setHosted(*plugin, ParamIds::attack, 0.75f); // +50 %
    setHosted(*plugin, ParamIds::bypass, 1.0f);
    juce::MemoryBlock state;
    plugin->getStateInformation(state);

    // Includes the largest signed 32-bit number and two values that turn negative when read as
    // signed 64-bit; the final 0 asks the helper for the smallest size that does not fit.
    for (const juce::uint64 claimed : { 0x7fffffffull, 0x1000ull, 0xffffffffffffffffull, 0x8000000000000000ull, 0ull })
    {
        const auto damaged = withTrailerSizeClaiming(state, claimed);
        // A new instance for each claim, so that no value restored in an earlier round can hide a
        // failure.
        auto other = HostedPlugin::load(rate, 512);
        ASSERT_NE(other, nullptr);
        other->setStateInformation(damaged.getData(), static_cast<int>(damaged.getSize()));
        EXPECT_EQ(parameter(*other, ParamIds::attack).getCurrentValueAsText(), "50") << "claimed " << claimed;
        EXPECT_EQ(parameter(*other, ParamIds::bypass).getCurrentValueAsText(), "On") << "claimed " << claimed;
    }
}

TEST_F(HostedPluginTest, NeutralSettingsPassMonoAndStereoAudioUnchanged)
{
    const auto drums = TestSignals::drumLike(48000, rate);
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SCOPED_TRACE(set.getDescription().toStdString());
        ASSERT_TRUE(setLayout(*plugin, set, set));
        plugin->prepareToPlay(rate, 512);
        // Compares sample by sample for exact equality, so even a delay of one sample would fail.
        EXPECT_EQ(process(*plugin, drums, set.size()), drums);
        plugin->releaseResources();
    }
}

// A burst after silence: attack +100 % makes its first milliseconds louder by up to 12 dB; the
// sustain raises the tail; the trim and the bypass act when moved through the host.
TEST_F(HostedPluginTest, ShapesTrimsAndBypassesThroughTheHost)
{
    // At 48 kHz the silence lasts 200 ms and the onset window the 5 ms after it.
    constexpr size_t silence = 9600, onsetEnd = silence + 240;
    const auto burst = TestSignals::burstAfterSilence(static_cast<int>(silence), 24000, 0.5f, rate);
    const float inputOnsetDb = peakDb(burst, silence, onsetEnd);

    plugin->prepareToPlay(rate, 512);
    setHosted(*plugin, ParamIds::attack, 1.0f);
    const auto attacked = process(*plugin, burst, 2);
    // The same window measured before and after, so the difference in dB is the gain the plug-in
    // applied at the onset.
    const float raised = peakDb(attacked, silence, onsetEnd) - inputOnsetDb;
    EXPECT_GT(raised, 3.0f);
    EXPECT_LE(raised, 12.0f + 1e-3f);

    const auto hit = TestSignals::decayIntoDenormals(24000, rate);
    plugin->prepareToPlay(rate, 512);
    // 0.5 is the middle of the range, 0 %, so only the sustain shapes this run.
    setHosted(*plugin, ParamIds::attack, 0.5f);
    setHosted(*plugin, ParamIds::sustain, 1.0f);
    const auto sustained = process(*plugin, hit, 2);
    EXPECT_GT(peakDb(sustained, 4800, 9600) - peakDb(hit, 4800, 9600), 1.0f) << "the tail must be raised";

    // Neutral shaping, trim at -12 dB: after the 50 ms ramp the output is the input 12 dB down.
    setHosted(*plugin, ParamIds::sustain, 0.5f);
    plugin->prepareToPlay(rate, 512);
    setHosted(*plugin, ParamIds::outputTrim, parameter(*plugin, ParamIds::outputTrim).getValueForText("-12"));
    const auto drums = TestSignals::drumLike(24000, rate);
    const auto trimmed = process(*plugin, drums, 2);
    // Starts at 100 ms, twice the length of the ramp.
    for (size_t i = 4800; i < drums.size(); ++i)
        ASSERT_NEAR(trimmed[i], drums[i] * std::pow(10.0f, -12.0f / 20.0f), 1e-6f) << "sample " << i;

    // Bypass on: after the 20 ms crossfade the input comes back bit for bit.
    setHosted(*plugin, ParamIds::attack, 1.0f);
    setHosted(*plugin, ParamIds::bypass, 1.0f);
    // No prepareToPlay comes before this run, so the bypass switches in while the plug-in is
    // already running. The 960 samples left out below are the 20 ms of the crossfade; the full
    // attack set above would show if the bypass did nothing.
    const auto bypassed = process(*plugin, drums, 2);
    EXPECT_TRUE(std::equal(bypassed.begin() + 960, bypassed.end(), drums.begin() + 960));
}
