// Feeds arbitrary bytes to pulvex-render as an audio file, as a user's damaged file would be: the
// first byte picks the format (WAV, AIFF, FLAC, Ogg Vorbis, MP3) by its file extension, the rest is
// the file. Whatever the bytes, the file is refused with a message or shaped into finite audio no
// longer than the file promised, within the fuzzer's time limit (a header's claim taken on trust
// would run for hours). An input that cannot be written to its file, or read back, stops the run:
// the fuzzer would otherwise go on without reaching a single reader.
// With PULVEX_WRITE_SEEDS set to a folder, it writes a short file of each format there instead, as
// the seeds to start from.

#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "render/FileRenderer.h"
#include "support/FlacTags.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const extensions[] = { ".wav", ".aiff", ".flac", ".ogg", ".mp3" };
constexpr int formatCount = 5;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

struct Session
{
    Session()
    {
        VorlanPulvexProcessor processor;
        auto* attack = processor.parameters.getParameter(ParamIds::attack);
        attack->setValueNotifyingHost(attack->convertTo0to1(100.0f));
        processor.getStateInformation(settings.state);
    }

    juce::ScopedJuceInitialiser_GUI juce;
    FileRenderer::Settings settings;
    const juce::File folder = [] {
        const auto made = juce::File::createTempFile("pulvex-render-fuzz"); // a name only
        if (! made.createDirectory())
            fail("the fuzzer's folder cannot be made");
        return made;
    }();
};

Session& session()
{
    static Session* instance = new Session(); // lives as long as the fuzzing process
    return *instance;
}

// A short stereo burst in each format JUCE writes, and the MP3 fixture, each behind its format's byte.
void writeSeeds(const juce::File& folder)
{
    folder.createDirectory();
    juce::AudioBuffer<float> burst(2, 2400);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < burst.getNumSamples(); ++i)
            burst.setSample(c, i, 0.6f * std::exp(-static_cast<float>(i) / 400.0f)
                                      * std::sin(static_cast<float>(i) * (0.05f + 0.01f * static_cast<float>(c))));
    const auto seed = [&](int index, const juce::MemoryBlock& file) {
        juce::MemoryBlock bytes;
        const auto byte = static_cast<char>(index);
        bytes.append(&byte, 1);
        bytes.append(file.getData(), file.getSize());
        folder.getChildFile(juce::String("seed") + extensions[index]).replaceWithData(bytes.getData(), bytes.getSize());
    };

    std::unique_ptr<juce::AudioFormat> formats[] = { std::make_unique<juce::WavAudioFormat>(), std::make_unique<juce::AiffAudioFormat>(),
                                                     std::make_unique<juce::FlacAudioFormat>(), std::make_unique<juce::OggVorbisAudioFormat>() };
    // What files carry besides their samples, which the renderer passes on: a WAV file's Broadcast
    // chunk, markers and loop, an AIFF file's markers, a FLAC file's tags.
    auto wavMetadata = juce::WavAudioFormat::createBWAVMetadata("seed", "fuzzer", "REF", juce::Time(2026, 0, 1, 0, 0), 48000, "");
    juce::StringPairArray markers;
    for (auto* metadata : { &wavMetadata, &markers })
    {
        metadata->set("NumCuePoints", "1");
        metadata->set("Cue0Identifier", "1");
        metadata->set("Cue0Offset", "100");
    }
    markers.set("NumCueLabels", "1");
    markers.set("CueLabel0Identifier", "1");
    markers.set("CueLabel0Text", "hit");
    wavMetadata.set("NumSampleLoops", "1");
    wavMetadata.set("Loop0Start", "10");
    wavMetadata.set("Loop0End", "2000");
    const juce::StringPairArray metadataOf[] = { wavMetadata, markers, {}, {} };
    for (int index = 0; index < 4; ++index)
    {
        const juce::TemporaryFile file(extensions[index]);
        {
            std::unique_ptr<juce::AudioFormatWriter> writer(formats[index]->createWriterFor(
                file.getFile().createOutputStream().release(), 48000.0, 2, 16, metadataOf[index], 0));
            if (writer == nullptr)
                fail("no writer for a seed");
            writer->writeFromAudioSampleBuffer(burst, 0, burst.getNumSamples());
        }
        if (index == 2 && ! FlacTags::add(file.getFile(), "TITLE", "seed"))
            fail("no tags for the FLAC seed");
        juce::MemoryBlock written;
        file.getFile().loadFileAsData(written);
        seed(index, written);
    }
    juce::MemoryBlock mp3;
    juce::File(PULVEX_FIXTURES_DIR).getChildFile("tone-stereo-44k.mp3").loadFileAsData(mp3);
    seed(4, mp3);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* seeds = std::getenv("PULVEX_WRITE_SEEDS"))
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        writeSeeds(juce::File(juce::String::fromUTF8(seeds)));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    auto& s = session();
    const auto input = s.folder.getChildFile(juce::String("input") + extensions[data[0] % formatCount]);
    // An input that never reaches the readers would test nothing: that is the fuzzer's own failure.
    if (! input.replaceWithData(data + 1, size - 1) && size > 1)
        fail("the input file cannot be written");
    const auto outputs = s.folder.getChildFile("out");

    std::atomic<float> progress { 0.0f };
    const FileRenderer renderer(s.settings);
    const auto result = renderer.render(input, renderer.outputFor(input, outputs), progress);
    if (size > 1 && result.error == "cannot be opened for reading")
        fail("the input file cannot be read back");
    if (result.error.isEmpty())
    {
        if (! result.output.existsAsFile())
            fail("shaped, but nothing was written");
        if (result.lengthInSamples > result.promisedLengthInSamples)
            fail("shaped more than the file promised");
        if (! std::isfinite(result.peakOutDb))
            fail("the output is not finite");
    }
    outputs.deleteRecursively();
    input.deleteFile();
    return 0;
}
