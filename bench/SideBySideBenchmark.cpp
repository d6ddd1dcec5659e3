// Pulvex beside the transient shapers that Debian packages, each loaded through JUCE's plug-in
// hosting as a host loads it and fed the same drums at the same extreme setting: stereo, 48 kHz,
// blocks of 512 samples. The drums are synthetic, and (where Debian's hydrogen-drumkits is installed)
// two recordings made from a recorded kit, a sparse pattern ringing out into silence and a dense
// stereo groove: a peer whose cost depends on the material shows it there. Each benchmark is named
// "<material>/<plug-in>". Reports ns per stereo frame and the real-time factor of each. The
// repetitions of all of them are interleaved, so that a busy spell on the machine falls on every
// contender alike; the median is the figure to quote.
//
// Each format's hosting is measured too, with a plug-in that does nothing: for VST3 our own
// pass-through (bench/pass-through, built with -DPULVEX_BENCH_PASS_THROUGH=ON), for LV2 the example
// amplifier of lv2-examples at 0 dB; tools/summarize-side-by-side.py takes it off each plug-in of
// the format. A contender whose package or build is missing is left out with a message. A mono
// plug-in runs as two instances, one per channel, as a host runs it on a stereo track.

#include "HostedPlugin.h"
#include "RecordedDrums.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double signalSeconds = 20.0;

// A control and the normalised value it is set to.
struct Setting
{
    const char* name;
    float normalisedValue;
};

struct Contender
{
    const char* label;      // names the format, "(VST3" or "(LV2"; the pass-throughs start "Pass-through"
    const char* lv2Uri;     // an LV2 plug-in; null for a VST3
    const char* vst3Bundle; // a VST3 other than ours; null for ours or an LV2
    const char* missingHint;
    std::vector<Setting> settings;
};

#ifdef PULVEX_PASS_THROUGH_VST3
constexpr const char* passThroughVst3 = PULVEX_PASS_THROUGH_VST3;
#else
constexpr const char* passThroughVst3 = "";
#endif

// Attack and sustain to their extremes, raising onsets and cutting tails, and Pulvex's speed at
// its fastest; each peer's other controls stay at their defaults.
std::vector<Contender> contenders()
{
    return {
        { "Pulvex (VST3)", nullptr, nullptr, "", { { "Attack", 1.0f }, { "Sustain", 0.0f }, { "Speed", 1.0f } } },
        { "Calf Transient Designer (LV2)", "http://calf.sourceforge.net/plugins/TransientDesigner", nullptr,
          "install the Debian package calf-plugins", { { "Attack Boost", 1.0f }, { "Release Boost", 0.0f } } },
        { "MDA Transient (LV2)", "http://drobilla.net/plugins/mda/Transient", nullptr,
          "install the Debian package mda-lv2", { { "Attack", 1.0f }, { "Release", 0.0f } } },
        { "SWH Transient mangler (LV2)", "http://plugin.org.uk/swh-plugins/transient", nullptr,
          "install the Debian package swh-lv2", { { "Attack speed", 1.0f }, { "Sustain time", 0.0f } } },
        { "Pass-through (VST3)", nullptr, passThroughVst3, "configure with -DPULVEX_BENCH_PASS_THROUGH=ON", {} },
        { "Pass-through (LV2, eg-amp at 0 dB)", "http://lv2plug.in/plugins/eg-amp", nullptr,
          "install the Debian package lv2-examples", {} },
    };
}

// The loaded instances: one for a stereo plug-in, one per channel for a mono one.
struct Loaded
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
};

// A plug-in of a format by its file or URI; null when it is not there.
std::unique_ptr<juce::AudioPluginInstance> loadFrom(juce::AudioPluginFormat& format, const char* fileOrUri)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile(found, fileOrUri);
    if (found.isEmpty())
        return nullptr;
    juce::String error;
    return format.createInstanceFromDescription(*found[0], sampleRate, blockSize, error);
}

bool applySettings(juce::AudioPluginInstance& instance, const Contender& contender)
{
    for (const auto& setting : contender.settings)
    {
        juce::AudioProcessorParameter* match = nullptr;
        for (auto* parameter : instance.getParameters())
            if (parameter->getName(100) == setting.name)
                match = parameter;
        if (match == nullptr)
        {
            std::fprintf(stderr, "%s: no control named \"%s\"\n", contender.label, setting.name);
            return false;
        }
        match->setValue(setting.normalisedValue);
    }
    return true;
}

bool prepare(juce::AudioPluginInstance& instance, int channels)
{
    if (instance.getMainBusNumInputChannels() != channels || instance.getMainBusNumOutputChannels() != channels)
    {
        const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(set);
        layout.outputBuses.add(set);
        if (! instance.setBusesLayout(layout))
            return false;
    }
    instance.setRateAndBufferSizeDetails(sampleRate, blockSize);
    instance.prepareToPlay(sampleRate, blockSize);
    return true;
}

// Null, with a message, when a contender cannot run as asked; a peer that is not installed is only
// marked missing.
std::unique_ptr<Loaded> load(const Contender& contender, juce::AudioPluginFormat* lv2, bool& missing)
{
    missing = false;
    auto loaded = std::make_unique<Loaded>();
    if (contender.lv2Uri == nullptr && contender.vst3Bundle == nullptr)
    {
        loaded->instances.push_back(HostedPlugin::load(HostedPlugin::Format::vst3, sampleRate, blockSize));
    }
    else
    {
        juce::VST3PluginFormat vst3;
        auto* format = contender.lv2Uri != nullptr ? lv2 : &vst3;
        const char* fileOrUri = contender.lv2Uri != nullptr ? contender.lv2Uri : contender.vst3Bundle;
        auto first = format != nullptr && *fileOrUri != 0 ? loadFrom(*format, fileOrUri) : nullptr;
        if (first == nullptr)
        {
            missing = true;
            return nullptr;
        }
        const bool mono = first->getMainBusNumInputChannels() == 1 && first->getMainBusNumOutputChannels() == 1;
        loaded->instances.push_back(std::move(first));
        if (mono)
            loaded->instances.push_back(loadFrom(*format, fileOrUri));
    }

    const int channels = loaded->instances.size() == 2 ? 1 : 2;
    for (auto& instance : loaded->instances)
        if (instance == nullptr || ! prepare(*instance, channels))
        {
            std::fprintf(stderr, "%s: did not load or take %d channels\n", contender.label, channels);
            return nullptr;
        }
    for (auto& instance : loaded->instances)
        if (! applySettings(*instance, contender))
            return nullptr;
    return loaded;
}

struct Material
{
    std::string name;
    juce::AudioBuffer<float> audio;
};

juce::AudioBuffer<float> syntheticDrums()
{
    const int length = static_cast<int>(sampleRate * signalSeconds);
    juce::AudioBuffer<float> buffer(2, length);
    for (int c = 0; c < 2; ++c)
    {
        const auto signal = TestSignals::drumLike(length, sampleRate, static_cast<unsigned>(c + 1));
        buffer.copyFrom(c, 0, signal.data(), length);
    }
    return buffer;
}

std::vector<Material> materials()
{
    std::vector<Material> found;
    found.push_back({ "synthetic drums", syntheticDrums() });
#ifdef PULVEX_HYDROGEN_KIT
    const juce::File kit(PULVEX_HYDROGEN_KIT);
    const std::pair<const char*, decltype(&RecordedDrums::sparse)> recordings[] = {
        { "sparse kit pattern", &RecordedDrums::sparse }, { "dense stereo groove", &RecordedDrums::dense }
    };
    for (const auto& [name, make] : recordings)
        if (auto audio = make(kit, sampleRate, signalSeconds))
            found.push_back({ name, std::move(*audio) });
        else
            std::fprintf(stderr, "left out: %s (the kit's samples in %s could not be read)\n", name, PULVEX_HYDROGEN_KIT);
#else
    std::fprintf(stderr, "left out: the recorded drums (install Debian's hydrogen-drumkits and configure again)\n");
#endif
    return found;
}

void run(benchmark::State& state, Loaded& loaded, const juce::AudioBuffer<float>& material)
{
    juce::AudioBuffer<float> work(2, blockSize);
    juce::MidiBuffer midi;
    const bool perChannel = loaded.instances.size() == 2;
    int position = 0;
    for (auto _ : state)
    {
        if (position + blockSize > material.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
            work.copyFrom(c, 0, material, c, position, blockSize);
        position += blockSize;

        if (perChannel)
            for (int c = 0; c < 2; ++c)
            {
                juce::AudioBuffer<float> channel(work.getArrayOfWritePointers() + c, 1, blockSize);
                loaded.instances[static_cast<size_t>(c)]->processBlock(channel, midi);
            }
        else
            loaded.instances.front()->processBlock(work, midi);
        benchmark::DoNotOptimize(work.getReadPointer(0));
    }

    const double frames = static_cast<double>(state.iterations()) * blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter(frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter(frames / sampleRate, benchmark::Counter::kIsRate);
}
} // namespace

int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    // Interleaved repetitions unless the command line asks otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, { repetitions.data(), interleave.data(), aggregates.data() });
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;

    std::unique_ptr<juce::AudioPluginFormat> lv2;
#if JUCE_PLUGINHOST_LV2
    lv2 = std::make_unique<juce::LV2PluginFormat>();
#endif

    const auto tracks = materials();
    std::vector<std::unique_ptr<Loaded>> kept;
    for (const auto& contender : contenders())
    {
        bool missing = false;
        auto loaded = load(contender, lv2.get(), missing);
        if (missing)
        {
            std::fprintf(stderr, "left out: %s (%s)\n", contender.label, contender.missingHint);
            continue;
        }
        if (loaded == nullptr)
            return 1;
        auto* instances = loaded.get();
        for (const auto& track : tracks)
            benchmark::RegisterBenchmark((track.name + "/" + contender.label).c_str(),
                                         [instances, &track](benchmark::State& state) { run(state, *instances, track.audio); });
        kept.push_back(std::move(loaded));
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
