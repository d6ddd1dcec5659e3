// The command-line renderer shapes a file exactly as the plug-in does in a host: the same samples
// through the built VST3, loaded with JUCE's VST3 hosting, with the same settings and block size.

#include "HostedPlugin.h"
#include "processor/ParameterIds.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>

namespace
{
// All the renderer printed. JUCE's Windows child process stops reading when the pipe is empty and the
// program has ended, and on a busy machine it can find the pipe empty just before the program's last
// lines arrive, and the program ended just after: so it reads once more after the end.
juce::String allOutputOf(juce::ChildProcess& program)
{
    auto output = program.readAllProcessOutput();
    program.waitForProcessToFinish(60000);
    return output + program.readAllProcessOutput();
}
} // namespace

TEST(RendererAndHost, ShapeAFileTheSameWay)
{
    constexpr double rate = 44100.0;
    constexpr int blockSize = 300, length = 30000;
    const juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    const auto input = folder.getFile().getChildFile("drums.wav");

    juce::AudioBuffer<float> audio(2, length);
    for (int c = 0; c < 2; ++c)
    {
        const auto signal = TestSignals::drumLike(length, rate, static_cast<unsigned>(c + 3));
        audio.copyFrom(c, 0, signal.data(), length);
    }
    {
        std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
            input.createOutputStream().release(), rate, 2, 32, {}, 0));
        ASSERT_NE(writer, nullptr);
        ASSERT_TRUE(writer->writeFromAudioSampleBuffer(audio, 0, length));
    }

    juce::ChildProcess renderer;
    ASSERT_TRUE(renderer.start(juce::StringArray { HostedPlugin::fromEnvironmentOr("PULVEX_RENDERER", PULVEX_RENDERER).getFullPathName(), input.getFullPathName(), "-o",
                                                   folder.getFile().getChildFile("out").getFullPathName(), "--attack", "-40",
                                                   "--sustain", "65", "--speed", "20", "--output", "-3.5", "--block",
                                                   juce::String(blockSize) }));
    const auto report = allOutputOf(renderer);
    ASSERT_EQ(renderer.getExitCode(), 0u) << report;

    juce::AudioBuffer<float> rendered(2, length);
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatReader> reader(
            wav.createReaderFor(folder.getFile().getChildFile("out/drums.wav").createInputStream().release(), true));
        ASSERT_NE(reader, nullptr);
        ASSERT_EQ(reader->lengthInSamples, length);
        reader->read(&rendered, 0, length, 0, true, true);
    }

    // The host restores the settings, then plays: the values reach the plug-in before the first block.
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3, rate, blockSize);
    ASSERT_NE(plugin, nullptr);
    const auto set = [&](const char* id, float normalised) {
        HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, id).setValueNotifyingHost(normalised);
    };
    set(ParamIds::attack, 0.3f);          // -40 %
    set(ParamIds::sustain, 0.825f);       // +65 %
    set(ParamIds::speed, 0.2f);           // 20 %
    set(ParamIds::outputTrim, 20.5f / 36.0f); // -3.5 dB
    juce::MemoryBlock flushed;
    plugin->getStateInformation(flushed);
    plugin->prepareToPlay(rate, blockSize);

    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockSize)
    {
        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), 2, start, std::min(blockSize, length - start));
        plugin->processBlock(block, midi);
    }
    plugin->releaseResources();

    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(std::memcmp(rendered.getReadPointer(c), audio.getReadPointer(c), sizeof(float) * length), 0)
            << "channel " << c << " differs";
}

// A .vstpreset that a VST3 host writes from the plug-in (JUCE's hosting, with the SDK's writer and
// the framework's private-data trailer in the state) starts the renderer from the same settings.
TEST(RendererAndHost, ReadAPresetTheHostWrote)
{
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3);
    ASSERT_NE(plugin, nullptr);
    const auto set = [&](const char* id, float normalised) {
        HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, id).setValueNotifyingHost(normalised);
    };
    set(ParamIds::attack, 0.665f);   // +33 %
    set(ParamIds::sustain, 0.1f);    // -80 %
    set(ParamIds::speed, 0.75f);     // 75 %
    set(ParamIds::outputTrim, 0.5f); // -6 dB
    const auto preset = HostedPlugin::vst3Preset(*plugin);
    ASSERT_FALSE(preset.isEmpty());

    const juce::TemporaryFile file(".vstpreset");
    ASSERT_TRUE(file.getFile().replaceWithData(preset.getData(), preset.getSize()));
    const juce::TemporaryFile saved(".pulvex");
    juce::ChildProcess renderer;
    ASSERT_TRUE(renderer.start(juce::StringArray { HostedPlugin::fromEnvironmentOr("PULVEX_RENDERER", PULVEX_RENDERER).getFullPathName(),
                                                   "--state", file.getFile().getFullPathName(), "--save-state",
                                                   saved.getFile().getFullPathName() }));
    const auto report = allOutputOf(renderer);
    EXPECT_EQ(renderer.getExitCode(), 0u) << report;
    EXPECT_TRUE(report.contains("attack 33 %   sustain -80 %   speed 75 %   output -6.0 dB")) << report;
}
