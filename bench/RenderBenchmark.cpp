// How fast pulvex-render shapes files: four stereo 16-bit WAV files of 30 s of drums at 48 kHz,
// attack 80 %, sustain -50 %, one at a time and two at once (as many as these machines have cores).
// "audio_x_realtime" is seconds of audio shaped per second of wall time, reading and writing included.

#include "render/RenderJob.h"
#include "render/RenderOptions.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
constexpr double rate = 48000.0;
constexpr int seconds = 30, files = 4;

const juce::File& inputFolder()
{
    static const juce::File folder = [] {
        const auto made = juce::File::createTempFile("pulvex-render-bench");
        made.createDirectory();
        juce::AudioBuffer<float> audio(2, seconds * static_cast<int>(rate));
        for (int f = 0; f < files; ++f)
        {
            for (int c = 0; c < 2; ++c)
            {
                const auto signal = TestSignals::drumLike(audio.getNumSamples(), rate, static_cast<unsigned>(f * 2 + c + 1));
                audio.copyFrom(c, 0, signal.data(), audio.getNumSamples());
            }
            std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
                made.getChildFile("drums" + juce::String(f) + ".wav").createOutputStream().release(), rate, 2, 16, {}, 0));
            writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
        }
        return made;
    }();
    return folder;
}

void renderFiles(benchmark::State& state)
{
    const auto output = juce::File::createTempFile("pulvex-render-bench-out");
    const auto parsed = RenderOptionsParser::parse({ inputFolder().getFullPathName(), "-o", output.getFullPathName(), "--attack",
                                                     "80", "--sustain", "-50", "--jobs", juce::String(state.range(0)) },
                                                   juce::File::getCurrentWorkingDirectory());
    for (auto _ : state)
        if (RenderJob::run(*parsed.options, [](const juce::String&) {}, false) != 0)
            state.SkipWithError("a file was not shaped");
    state.counters["audio_x_realtime"] = benchmark::Counter(static_cast<double>(seconds * files),
                                                            benchmark::Counter::kIsIterationInvariantRate);
    output.deleteRecursively();
}
} // namespace

BENCHMARK(renderFiles)->ArgName("jobs")->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
