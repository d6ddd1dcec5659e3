// Each factory preset does what its sentence says, by the figures its table row states: shaped by
// the renderer on material of its kind, the largest boost and cut that the gain history shows.

#include "presets/PresetLookup.h"
#include "render/FileRenderer.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <utility>

namespace
{
constexpr double rate = 48000.0;

// The material each preset is made for; the loops' and the default's is the drum-like signal.
std::optional<TestSignals::Instrument> materialOf(const FactoryPreset& preset)
{
    using TestSignals::Instrument;
    const juce::String name(preset.name);
    if (name == "Punchy Kick")
        return Instrument::kick;
    if (name == "Snare Less Ring")
        return Instrument::snare;
    if (name == "Softer Overheads")
        return Instrument::overheads;
    if (name.contains("Drum Room"))
        return Instrument::drumRoom;
    if (juce::String(preset.category) == "Bass")
        return Instrument::bass;
    if (juce::String(preset.category) == "Guitar")
        return Instrument::guitar;
    return std::nullopt;
}

// Eight seconds of the material, a little different in each channel, as a 24-bit WAV file.
juce::File writeMaterial(const juce::File& folder, const FactoryPreset& preset)
{
    constexpr int length = static_cast<int>(rate * 8.0);
    juce::AudioBuffer<float> audio(2, length);
    for (int c = 0; c < 2; ++c)
    {
        const auto seed = static_cast<unsigned>(c + 1);
        const auto kind = materialOf(preset);
        const auto signal = kind ? TestSignals::instrument(*kind, length, rate, seed) : TestSignals::drumLike(length, rate, seed);
        audio.copyFrom(c, 0, signal.data(), length);
    }
    const auto file = folder.getChildFile(juce::String(preset.name).replaceCharacter(' ', '-') + ".wav");
    std::unique_ptr<juce::AudioFormatWriter> writer(
        juce::WavAudioFormat().createWriterFor(file.createOutputStream().release(), rate, 2, 24, {}, 0));
    EXPECT_NE(writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer(audio, 0, length);
    return file;
}
} // namespace

TEST(FactoryPresets, EachDoesWhatItsRowStatesOnItsMaterial)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE(preset.name);
        VorlanPulvexProcessor processor;
        PresetValues::of(preset).applyTo(processor.parameters);
        FileRenderer::Settings settings;
        processor.getStateInformation(settings.state);

        std::atomic<float> progress { 0.0f };
        const FileRenderer renderer(settings);
        const auto material = writeMaterial(folder.getFile(), preset);
        const auto result = renderer.render(material, renderer.outputFor(material, folder.getFile().getChildFile("out")), progress);
        ASSERT_TRUE(result.error.isEmpty()) << result.error;
        std::printf("%-18s largest boost %+5.1f dB, largest cut %+5.1f dB\n", preset.name, result.largestBoostDb,
                    result.largestCutDb);
        EXPECT_NEAR(result.largestBoostDb, preset.largestBoostDb, 0.5);
        EXPECT_NEAR(result.largestCutDb, preset.largestCutDb, 0.5);
    }
}

// "Default" is a fresh instance's state; every name is found whatever its case, and the values lie in
// their parameters' ranges.
TEST(FactoryPresets, DefaultIsAFreshInstanceAndEveryPresetIsFoundAndInRange)
{
    VorlanPulvexProcessor fresh, setToDefault;
    const auto presets = PresetLookup::allPresets();
    const auto byName = PresetLookup::find(presets, "  DEFAULT ");
    ASSERT_TRUE(byName.has_value());
    byName->values.applyTo(setToDefault.parameters);
    EXPECT_EQ(savedState(setToDefault), savedState(fresh));
    EXPECT_FALSE(PresetLookup::find(presets, "no such preset").has_value());

    for (const auto& preset : factoryPresets)
    {
        SCOPED_TRACE(preset.name);
        const auto found = PresetLookup::find(presets, juce::String(preset.name).toLowerCase());
        ASSERT_TRUE(found.has_value());
        EXPECT_TRUE(found->kind == PresetEntry::Kind::factory && found->values.matches(PresetValues::of(preset))) << "unique, found";
        const std::pair<const char*, float> values[] = { { ParamIds::attack, preset.attack }, { ParamIds::sustain, preset.sustain },
                                                         { ParamIds::speed, preset.speed }, { ParamIds::outputTrim, preset.outputDb } };
        for (const auto& [id, value] : values)
            EXPECT_TRUE(fresh.parameters.getParameter(id)->getNormalisableRange().getRange().contains(value)) << id;
    }
}
