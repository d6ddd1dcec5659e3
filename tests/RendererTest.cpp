/*
 * Runs the renderer on short audio files and checks its exit status, its report lines and the
 * files it leaves behind. The common path is that drums() makes a signal, write() stores it in a
 * work folder, run() starts the renderer there, and read() loads the output for sameSamples() or
 * for checks of channels, rate and bit depth. Where a result needs an independent yardstick, a
 * processor is set up in the test and fed the same samples or the same saved state. The option
 * tests call the parser directly and touch no audio. A test that saves or counts presets holds a
 * temporary home while it does, because the presets of a user would change the listing.
 */
#include "render/FileRenderer.h"
#include "render/RenderJob.h"
#include "render/RenderOptions.h"
#include "presets/Vst3PresetFile.h"
#include "presets/FactoryPresets.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/RenderWorkspace.h"
#include "support/TemporaryHome.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// The sample rate of the files made by write(), and so the scale behind the lengths below: 14400
// samples are 0.3 s, 1440 are 0.03 s.
constexpr double rate = 48000.0;

using Workspace = RenderWorkspace;

// The generator's third argument is the channel number plus one, so the first channel is made with
// 1 and the second with 2 rather than both from the same call.
juce::AudioBuffer<float> drums(int channels, int numSamples)
{
    juce::AudioBuffer<float> buffer(channels, numSamples);
    for (int c = 0; c < channels; ++c)
    {
        const auto signal = TestSignals::drumLike(numSamples, rate, static_cast<unsigned>(c + 1));
        buffer.copyFrom(c, 0, signal.data(), numSamples);
    }
    return buffer;
}

// Fills the caller's format manager on first use, then looks the format up by file extension. The
// manager owns the formats, so the returned pointer is good only as long as the manager lives; it
// is null for an extension other than those of the three formats registered here.
juce::AudioFormat* formatFor(juce::AudioFormatManager& formats, const juce::File& file)
{
    // A manager that already has its formats is left alone, since registering the same format
    // twice is an error in JUCE.
    if (formats.getNumKnownFormats() == 0)
    {
        formats.registerFormat(new juce::WavAudioFormat(), true);
        formats.registerFormat(new juce::AiffAudioFormat(), false);
        formats.registerFormat(new juce::FlacAudioFormat(), false);
    }
    return formats.findFormatForFileExtension(file.getFileExtension());
}

// A failed ASSERT in here leaves this helper only: the test is marked as failed, but its next line
// still runs. In a WAV file, 32 bits means floating point, which is how the tests get inputs that
// no rounding has touched.
void write(const juce::File& file, const juce::AudioBuffer<float>& audio, int bits)
{
    juce::AudioFormatManager formats;
    auto* format = formatFor(formats, file);
    ASSERT_NE(format, nullptr);
    // The writer takes over the released stream and completes the header when it is destroyed, so
    // the file is ready to be read once this function has returned.
    std::unique_ptr<juce::AudioFormatWriter> writer(format->createWriterFor(
        file.createOutputStream().release(), rate, static_cast<unsigned>(audio.getNumChannels()), bits, {}, 0));
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples()));
}

// The defaults describe a file that could not be opened: no channels, no samples, 0 bits and a
// rate of 0, which fail a caller's checks of these values.
struct Read
{
    juce::AudioBuffer<float> audio;
    int bits = 0;
    bool isFloat = false;
    double sampleRate = 0.0;
};

// Loads a whole file as float samples along with the format facts the tests compare. If there is
// no reader for the file, the empty default comes back instead of an error.
Read read(const juce::File& file)
{
    juce::AudioFormatManager formats;
    // Called for its side effect of registering the formats; the format it returns is not needed,
    // because the manager picks the reader itself.
    formatFor(formats, file);
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    Read result;
    if (reader == nullptr)
        return result;
    result.audio.setSize(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&result.audio, 0, static_cast<int>(reader->lengthInSamples), 0, true, true);
    result.bits = static_cast<int>(reader->bitsPerSample);
    result.isFloat = reader->usesFloatingPointData;
    result.sampleRate = reader->sampleRate;
    return result;
}

// The status expected from a run is 0 when the work succeeded, 1 when at least one input failed,
// and 2 when the state given was refused before shaping began. The lines receive the renderer's
// report and may be left out where only the status or the files matter.
int run(const juce::StringArray& arguments, const juce::File& folder, juce::StringArray* lines = nullptr)
{
    return runRenderer(arguments, folder, lines);
}

// Compares bits, not values: 0.0 and -0.0 count as different, and there is no tolerance for
// rounding. Two buffers without channels are equal, which is why the tests first assert that the
// run succeeded.
bool sameSamples(const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp(a.getReadPointer(c), b.getReadPointer(c), sizeof(float) * static_cast<size_t>(a.getNumSamples())) != 0)
            return false;
    return true;
}
} // namespace

TEST(Renderer, NeutralSettingsGiveAFloatInputBackToTheBit)
{
    Workspace work;
    const auto input = work.folder.getChildFile("drums.wav");
    // The odd length cannot be a multiple of an even block size, so the end of the file falls
    // inside a block: with blocks of 512, for example, 93 full ones leave 461 samples. A renderer
    // that dropped or padded the last block would fail the comparison below.
    const auto audio = drums(2, 48000 + 77);
    write(input, audio, 32);

    ASSERT_EQ(run({ "drums.wav", "-o", "out" }, work.folder), 0);
    const auto output = read(work.folder.getChildFile("out/drums.wav"));
    EXPECT_TRUE(output.isFloat);
    EXPECT_TRUE(sameSamples(output.audio, audio)) << "as long as the input, sample for sample, and unchanged";
}

// Mono and stereo, each format with its bit depth kept, several files at once from a folder; the
// shaped output differs from the input, and the same files shaped one at a time come out the same.
TEST(Renderer, KeepsFormatChannelsBitDepthAndLength)
{
    Workspace work;
    struct Case
    {
        const char* name;
        int channels, bits;
    };
    // Between them the cases cover mono and stereo, three file formats, and 16-bit, 24-bit and
    // float samples.
    const Case cases[] = { { "mono16.wav", 1, 16 }, { "stereo24.aiff", 2, 24 }, { "stereo16.flac", 2, 16 },
                           { "mono24.flac", 1, 24 }, { "stereo-float.wav", 2, 32 } };
    const auto in = work.folder.getChildFile("in");
    in.createDirectory();
    for (const auto& c : cases)
        write(in.getChildFile(c.name), drums(c.channels, 30000), c.bits);

    juce::StringArray lines;
    // Five files do not divide evenly among three jobs. State shared between jobs, or carried over
    // from one file to the next, would show up as a difference from the run with a single job.
    ASSERT_EQ(run({ "in", "-o", "together", "--attack", "80", "--sustain", "-50", "--jobs", "3" }, work.folder, &lines), 0)
        << lines.joinIntoString("\n");
    ASSERT_EQ(run({ "in", "-o", "alone", "--attack", "80", "--sustain", "-50", "--jobs", "1" }, work.folder), 0);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The input is read back from disk rather than taken from drums(), because writing 16 or
        // 24 bits has already rounded the samples. Compared with the unrounded signal, even an
        // untouched output would look changed.
        const auto original = read(in.getChildFile(c.name));
        const auto shaped = read(work.folder.getChildFile("together").getChildFile(c.name));
        EXPECT_EQ(shaped.audio.getNumChannels(), c.channels);
        EXPECT_EQ(shaped.audio.getNumSamples(), original.audio.getNumSamples());
        EXPECT_EQ(shaped.bits, c.bits);
        EXPECT_EQ(shaped.sampleRate, rate);
        EXPECT_FALSE(sameSamples(shaped.audio, original.audio)) << "attack 80 % changes the hits";
        EXPECT_TRUE(sameSamples(shaped.audio, read(work.folder.getChildFile("alone").getChildFile(c.name)).audio));
    }
}

// The renderer runs the plug-in's processor in host-sized blocks, with the settings set through the
// parameters: its output is what the processor gives for the same samples, settings and blocks.
TEST(Renderer, OutputIsWhatTheProcessorGives)
{
    Workspace work;
    const auto audio = drums(2, 20000);
    write(work.folder.getChildFile("drums.wav"), audio, 32);
    // The block size is given so that the loop below can cut the signal at the same places. 20000
    // samples make 66 blocks of 300 and a last one of 200.
    ASSERT_EQ(run({ "drums.wav", "-o", "out", "--attack", "60", "--sustain", "-30", "--speed", "70", "--output", "-3.5",
                    "--block", "300" },
                  work.folder),
              0);

    // The yardstick: a processor with the same four settings, put in place before it is prepared
    // with the same rate and block size as the renderer.
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, 60.0f);
    setParameter(processor, ParamIds::sustain, -30.0f);
    setParameter(processor, ParamIds::speed, 70.0f);
    setParameter(processor, ParamIds::outputTrim, -3.5f);
    processor.prepareToPlay(rate, 300);
    auto expected = audio;
    juce::MidiBuffer midi;
    for (int start = 0; start < expected.getNumSamples(); start += 300)
    {
        // The block refers to the samples of the expected buffer instead of copying them, so
        // processing it writes the result in place. At start 19800 the minimum gives the remaining
        // 200 samples, which keeps the block inside the buffer.
        juce::AudioBuffer<float> block(expected.getArrayOfWritePointers(), 2, start, std::min(300, expected.getNumSamples() - start));
        processor.processBlock(block, midi);
    }
    EXPECT_TRUE(sameSamples(read(work.folder.getChildFile("out/drums.wav")).audio, expected));
}

// A setting found with the options is saved as the plug-in saves it, and a later call with that
// state shapes the same way.
TEST(Renderer, StateFileRoundTrips)
{
    Workspace work;
    write(work.folder.getChildFile("drums.wav"), drums(2, 20000), 24);
    ASSERT_EQ(run({ "drums.wav", "-o", "with-options", "--attack", "35", "--sustain", "-60", "--speed", "72", "--output",
                    "-4.5", "--save-state", "setting.pulvex" },
                  work.folder),
              0);
    // No setting is typed this time, so a matching output can only come from the values in the
    // state file.
    ASSERT_EQ(run({ "drums.wav", "-o", "with-state", "--state", "setting.pulvex" }, work.folder), 0);
    EXPECT_TRUE(sameSamples(read(work.folder.getChildFile("with-options/drums.wav")).audio,
                            read(work.folder.getChildFile("with-state/drums.wav")).audio));

    juce::MemoryBlock state;
    ASSERT_TRUE(work.folder.getChildFile("setting.pulvex").loadFileAsData(state));
    // Two runs of the renderer would also agree on a file format of its own. Loading the file into
    // a processor shows that the plug-in itself can open it.
    VorlanPulvexProcessor processor;
    processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    EXPECT_EQ(parameterValue(processor, ParamIds::attack), 35.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::sustain), -60.0f);
    EXPECT_EQ(parameterValue(processor, ParamIds::speed), 72.0f);
    // The trim is compared with a tolerance of a few rounding steps, whereas the three
    // whole-number settings above must come back exactly.
    EXPECT_FLOAT_EQ(parameterValue(processor, ParamIds::outputTrim), -4.5f);
}

// The same value typed three ways, with a point, with a comma, and with a comma and its unit, has
// to give exactly -3.5.
TEST(Renderer, OptionValuesTakeADecimalPointOrComma)
{
    for (const auto* typed : { "-3.5", "-3,5", "-3,5 dB" })
    {
        const auto parsed = RenderOptionsParser::parse({ "a.wav", "-o", "out", "--output", typed },
                                                       juce::File::getCurrentWorkingDirectory());
        ASSERT_TRUE(parsed.options.has_value()) << typed << ": " << parsed.error;
        EXPECT_EQ(parsed.options->output, -3.5f) << typed;
    }
}

// A refusal means two things here: the parser returns no options, so nothing can run on half-read
// arguments, and its error names the option with what it would accept.
TEST(Renderer, BadOptionValuesAreRefusedWithTheirRange)
{
    struct Case
    {
        juce::StringArray arguments;
        const char* says;
    };
    // Besides values just outside a range, such as 101 or 0 jobs, there are ones that a plain
    // range check can miss: nan compares false with both limits, and 1e999 is too large for a
    // double and becomes infinity. In 1,000.5 the comma cannot be a decimal sign, as a point
    // follows it.
    const Case cases[] = {
        { { "a.wav", "-o", "out", "--attack", "101" }, "--attack takes a number from -100 to 100 %" },
        { { "a.wav", "-o", "out", "--sustain", "loud" }, "--sustain takes a number from -100 to 100 %" },
        { { "a.wav", "-o", "out", "--speed", "-1" }, "--speed takes a number from 0 to 100 %" },
        { { "a.wav", "-o", "out", "--output", "nan" }, "--output takes a number from -24 to 12 dB" },
        { { "a.wav", "-o", "out", "--output", "1e999" }, "--output takes a number from -24 to 12 dB" },
        { { "a.wav", "-o", "out", "--output", "1,000.5" }, "--output takes a number from -24 to 12 dB" },
        { { "a.wav", "-o", "out", "--jobs", "0" }, "--jobs takes a whole number from 1 to 256" },
        { { "a.wav", "-o", "out", "--plot-language", "de" }, "--plot-language takes en or es" },
        { { "a.wav", "-o", "out", "--block", "2.5" }, "--block takes a whole number from 1 to 65536" },
        { { "a.wav" }, "no output folder" },
        { { "a.wav", "-o" }, "-o needs a value" },
        { { "a.wav", "-o", "out", "--loud" }, "unknown option --loud" },
        { { "a.wav", "-o", "out", "--preset", "Punchy Snare" }, "no preset is named \"Punchy Snare\"" },
        { { "a.wav", "-o", "out", "--preset", "Default", "--state", "a.pulvex" }, "--preset and --state" },
    };
    for (const auto& c : cases)
    {
        const auto parsed = RenderOptionsParser::parse(c.arguments, juce::File::getCurrentWorkingDirectory());
        EXPECT_FALSE(parsed.options.has_value()) << c.arguments.joinIntoString(" ");
        // Looks for the phrase anywhere in the error, so the wording around it may change without
        // breaking the test.
        EXPECT_TRUE(parsed.error.contains(c.says)) << parsed.error;
    }
}

// A factory preset by name, in any letter case, with options on top; and the list of them.
TEST(Renderer, StartsFromAFactoryPresetAndListsThem)
{
    Workspace work;
    write(work.folder.getChildFile("a.wav"), drums(2, 4800), 24);
    juce::StringArray lines;
    EXPECT_EQ(run({ "a.wav", "-o", "out", "--preset", "pUNCHY kICK", "--output", "-3" }, work.folder, &lines), 0);
    // The report shows the settings in force after both sources are merged: attack, sustain and
    // speed come from the preset, while the typed -3 replaces its output and is printed with one
    // decimal. The spacing between the settings is part of the text compared.
    EXPECT_TRUE(lines.joinIntoString("\n").contains("with attack 60 %   sustain -15 %   speed 45 %   output -3.0 dB"))
        << lines.joinIntoString("\n");

    lines.clear();
    const TemporaryHome home; // no preset of the user's to list
    EXPECT_EQ(run({ "--list-presets" }, work.folder, &lines), 0);
    // The count must match before the lines are paired with the table by index. The listing keeps
    // the table's order, and each line begins with the name and ends with the purpose.
    ASSERT_EQ(lines.size(), static_cast<int>(factoryPresets.size()));
    for (size_t i = 0; i < factoryPresets.size(); ++i)
    {
        EXPECT_TRUE(lines[static_cast<int>(i)].startsWith(factoryPresets[i].name)) << lines[static_cast<int>(i)];
        EXPECT_TRUE(lines[static_cast<int>(i)].endsWith(factoryPresets[i].purpose)) << lines[static_cast<int>(i)];
    }
}

// A preset saved in the window's preset bar is one of the renderer's presets too: listed after the
// factory ones, found by name, and read as a state.
TEST(Renderer, UsesThePresetsSavedInTheWindow)
{
    // Declared before everything else and therefore destroyed last, so the home is still in place
    // when the processor, its preset session and the saved file go.
    const TemporaryHome home;
    Workspace work;
    write(work.folder.getChildFile("a.wav"), drums(2, 4800), 24);
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, -35.0f);
    setParameter(processor, ParamIds::speed, 70.0f);
    auto& session = processor.getPresetSession();
    ASSERT_EQ(session.saveAs("Soft Room", savedState(processor)), "");
    const auto file = session.fileFor("Soft Room");
    // Deletes the preset in a destructor so that it goes even when a failed ASSERT ends the test
    // early. It is created only after the save has succeeded.
    struct Removal
    {
        juce::File file;
        ~Removal() { file.deleteFile(); } // where the home folder is not a test's own (Windows)
    } removal { file };

    juce::StringArray lines;
    EXPECT_EQ(run({ "--list-presets" }, work.folder, &lines), 0);
    ASSERT_EQ(lines.size(), static_cast<int>(factoryPresets.size()) + 1);
    EXPECT_TRUE(lines[lines.size() - 1].startsWith("Soft Room")) << lines[lines.size() - 1];
    EXPECT_TRUE(lines[lines.size() - 1].contains("attack -35 %")) << lines[lines.size() - 1];

    // The same preset is reached by its name in lower case and by the full path of its file.
    // Sustain and output were never set on the processor, so both runs must report them as 0.
    for (const auto& settings : { juce::StringArray { "a.wav", "-o", "out", "--preset", "soft room" },
                                  juce::StringArray { "a.wav", "-o", "out2", "--state", file.getFullPathName() } })
    {
        // Emptied before each run so that the settings line of the run before cannot satisfy the
        // check.
        lines.clear();
        EXPECT_EQ(run(settings, work.folder, &lines), 0) << lines.joinIntoString("\n");
        EXPECT_TRUE(lines.joinIntoString("\n").contains("with attack -35 %   sustain 0 %   speed 70 %   output 0.0 dB"))
            << lines.joinIntoString("\n");
    }
}

// A .vstpreset written by --save-state is read back by --state, with the same settings.
TEST(Renderer, SavesAndReadsVst3Presets)
{
    Workspace work;
    write(work.folder.getChildFile("a.wav"), drums(2, 4800), 24);
    juce::StringArray lines;
    // No input and no output folder: saving a state is a complete job by itself and ends with 0.
    // The typed sustain takes the place of the preset's value in the saved file.
    EXPECT_EQ(run({ "--preset", "snare less ring", "--sustain", "-60", "--save-state", "Mine.vstpreset" }, work.folder, &lines), 0);
    juce::MemoryBlock saved;
    ASSERT_TRUE(work.folder.getChildFile("Mine.vstpreset").loadFileAsData(saved));
    ASSERT_TRUE(Vst3PresetFile::looksLikeOne(saved));
    // Built from pointer and length because the file is binary, and a plain C string would stop at
    // its first zero byte. The name searched for is the file name without its extension.
    const std::string bytes(static_cast<const char*>(saved.getData()), saved.getSize());
    EXPECT_NE(bytes.find("<Attr id=\"Name\" value=\"Mine\""), std::string::npos) << "the meta information names it";

    lines.clear();
    EXPECT_EQ(run({ "a.wav", "-o", "out", "--state", "Mine.vstpreset" }, work.folder, &lines), 0);
    // Sustain is the typed value; the other three come from the preset and have made the trip
    // through the file.
    EXPECT_TRUE(lines.joinIntoString("\n").contains("with attack 20 %   sustain -60 %   speed 60 %   output -1.5 dB"))
        << lines.joinIntoString("\n");
}

// A damaged or foreign .vstpreset is refused with what is wrong with it, and nothing is shaped.
TEST(Renderer, RefusesDamagedAndForeignVst3Presets)
{
    VorlanPulvexProcessor processor;
    const auto state = savedState(processor);
    // A well-formed preset as the base for the damaged ones. Each case changes one thing in it, or
    // the class ID it is written with, so the refusal can be traced to that change.
    const auto good = Vst3PresetFile::write({ PULVEX_VST3_PROCESSOR_CLASS_ID, "VorlanLabs Pulvex", "Good", "User" }, state);
    ASSERT_FALSE(good.isEmpty());
    juce::int64 listOffset = 0;
    // The offset of the chunk list stands at byte 40, after the four-byte mark, a four-byte
    // version and the 32 characters of the class ID. It is copied out bytewise, since the data
    // need not be aligned for a 64-bit read.
    std::memcpy(&listOffset, static_cast<const char*>(good.getData()) + 40, sizeof(listOffset));
    ASSERT_GT(listOffset, 0);
    ASSERT_LT(listOffset, static_cast<juce::int64>(good.getSize()));

    // Returns a copy with eight bytes overwritten at the given position; the good file stays as it
    // was for the next case.
    const auto patched = [&good](size_t at, juce::int64 value) {
        auto copy = good;
        std::memcpy(static_cast<char*>(copy.getData()) + at, &value, sizeof(value));
        return copy;
    };
    struct Case
    {
        const char* what;
        juce::MemoryBlock file;
        const char* says;
    };
    auto wrongMagic = good;
    static_cast<char*>(wrongMagic.getData())[3] = 'X';
    // A list offset 100 bytes past the end makes the list unreachable. For the chunk, 8 bytes of
    // list header, 4 of chunk ID and 8 of chunk offset lead to the size field of the first entry,
    // which is set to 1 GiB. Without its mark, the file is no longer recognised as a preset at
    // all, so it gets the general message about states.
    const Case cases[] = {
        { "wrong magic", wrongMagic, "is not a state saved by Pulvex" },
        { "chunk list past the end", patched(40, static_cast<juce::int64>(good.getSize()) + 100), "its list of chunks is damaged" },
        { "chunk past the end", patched(static_cast<size_t>(listOffset) + 8 + 4 + 8, 1 << 30), "lies past the end of the file" },
        { "another plug-in", Vst3PresetFile::write({ "0123456789ABCDEF0123456789ABCDEF", "Other", "Other", "User" }, state),
          "a preset of another plug-in (class ID 0123456789ABCDEF0123456789ABCDEF)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so an output found at the end could only come from this run.
        Workspace work;
        write(work.folder.getChildFile("a.wav"), drums(2, 4800), 24);
        ASSERT_TRUE(work.folder.getChildFile("p.vstpreset").replaceWithData(c.file.getData(), c.file.getSize()));
        juce::StringArray lines;
        // Status 2 rather than 1: the state is refused before any input is looked at, which is
        // also why there must be no output.
        EXPECT_EQ(run({ "a.wav", "-o", "out", "--state", "p.vstpreset" }, work.folder, &lines), 2);
        EXPECT_TRUE(lines.joinIntoString("\n").contains(c.says)) << lines.joinIntoString("\n");
        EXPECT_FALSE(work.folder.getChildFile("out/a.wav").exists());
    }
}

// A WAV file cut short (its header promises 4.8 s, it holds 0.03 s) is shaped as far as it goes,
// written, and reported as the fault it is; Ogg Vorbis and MP3 come out as 24-bit WAV at their rate
// and channels.
TEST(Renderer, ShapesWhatATruncatedFileHoldsAndReadsCompressedFormats)
{
    Workspace work;
    const juce::File fixtures(PULVEX_FIXTURES_DIR);
    for (const auto* name : { "truncated-4.80s-holds-0.03s.wav", "tone-stereo-44k.ogg", "tone-stereo-44k.mp3" })
        ASSERT_TRUE(fixtures.getChildFile(name).copyFileTo(work.folder.getChildFile(name)));

    juce::StringArray lines;
    // A truncated input counts as failed in both the status and the summary, although what it held
    // is shaped and written. Scripts can then notice the fault without losing the audio.
    EXPECT_EQ(run({ "truncated-4.80s-holds-0.03s.wav", "-o", "out" }, work.folder, &lines), 1);
    EXPECT_TRUE(lines.joinIntoString("\n").contains("truncated: the header promises 4.80 s, the file holds 0.03 s"))
        << lines.joinIntoString("\n");
    EXPECT_TRUE(lines.joinIntoString("\n").contains("0 of 1 files shaped, 1 failed"));
    const auto shaped = read(work.folder.getChildFile("out/truncated-4.80s-holds-0.03s.wav"));
    EXPECT_EQ(shaped.audio.getNumSamples(), 1440) << "what the file holds, no made-up silence";

    for (const auto* name : { "tone-stereo-44k.ogg", "tone-stereo-44k.mp3" })
    {
        SCOPED_TRACE(name);
        lines.clear();
        EXPECT_EQ(run({ name, "-o", "out", "--attack", "30" }, work.folder, &lines), 0) << lines.joinIntoString("\n");
        // The output takes the input's name with the extension replaced by .wav.
        const auto out = read(work.folder.getChildFile("out").getChildFile(juce::File(name).getFileNameWithoutExtension() + ".wav"));
        EXPECT_EQ(out.audio.getNumChannels(), 2);
        EXPECT_EQ(out.sampleRate, 44100.0);
        EXPECT_EQ(out.bits, 24);
        // Loose bounds instead of an exact length, since lossy formats may add samples at either
        // end. They are enough to tell a decoded tone from an empty or silent file.
        EXPECT_GT(out.audio.getNumSamples(), 10000);
        EXPECT_GT(out.audio.getMagnitude(0, out.audio.getNumSamples()), 0.1f);
    }
}

// A FLAC file of 0.3 s whose header promises 13 hours (as a damaged one may) is shaped for what it
// holds, reported as truncated, and neither the time nor the output grows with the promise.
TEST(Renderer, ShapesWhatADamagedCompressedFileHoldsNotWhatItsHeaderPromises)
{
    Workspace work;
    const auto input = work.folder.getChildFile("promises.flac");
    write(input, drums(2, 14400), 16);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(input.loadFileAsData(bytes));
    auto* data = static_cast<unsigned char*>(bytes.getData());
    ASSERT_EQ(std::memcmp(data, "fLaC", 4), 0);
    // STREAMINFO's 36-bit count of frames: the low four bits of its 14th byte, then four bytes.
    const juce::uint64 promised = 13ull * 3600 * 48000;
    // The fLaC mark and the block header take 8 bytes, so the 14th byte of STREAMINFO is at 8 +
    // 13. Its upper four bits belong to the bit depth and are kept by the mask. The count is
    // 2246400000, or 0x85E55800: the low four bits become 0 and the next bytes 85, E5, 58 and 00.
    // It is also more than a signed 32-bit integer can hold.
    data[8 + 13] = static_cast<unsigned char>((data[8 + 13] & 0xf0) | ((promised >> 32) & 0x0f));
    for (int k = 0; k < 4; ++k)
        data[8 + 14 + k] = static_cast<unsigned char>(promised >> (8 * (3 - k)));
    ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));

    juce::StringArray lines;
    EXPECT_EQ(run({ "promises.flac", "-o", "out", "--attack", "50" }, work.folder, &lines), 1);
    // 13 hours are 46800 s, so the promise is read from the header unharmed before it is found to
    // be false.
    EXPECT_TRUE(lines.joinIntoString("\n").contains("truncated: the header promises 46800.00 s")) << lines.joinIntoString("\n");
    const auto shaped = read(work.folder.getChildFile("out/promises.flac"));
    // Fewer than 4096 samples may be missing at the damaged end, but there must be none beyond the
    // 14400 that were written.
    EXPECT_GT(shaped.audio.getNumSamples(), 14400 - 4096) << "what the file holds";
    EXPECT_LE(shaped.audio.getNumSamples(), 14400);
}

// The damaged files the renderer's fuzzer once found faults with (kept in its corpus, where the first
// byte picks the extension): each is refused with a message that says why, or shaped for what it
// holds, with nothing but finite numbers written. (The sanitizer build sees what the readers did.)
TEST(Renderer, DamagedFilesAreRefusedOrShapedIntoFiniteAudio)
{
    struct Case
    {
        // The name of the kept file in the corpus; the next field is the name it gets in the work
        // folder, whose extension tells the renderer what to expect.
        const char* corpusFile;
        const char* name;
        int status;
        const char* says;
    };
    const Case cases[] = {
        { "damaged-mp3-frame-named-aiff", "damaged.aiff", 1, "not a readable WAV, AIFF, FLAC, Ogg Vorbis or MP3 file" },
        { "wav-258-channels", "many.wav", 1, "has 258 channels; Pulvex shapes mono and stereo" },
        { "wav-rate-1879030656", "rate.wav", 1, "says its sample rate is 1879030656 Hz; Pulvex shapes files of 1 to 768 kHz" },
        { "aiff-negative-length", "negative.aiff", 1, "has a damaged header: it claims a negative length" },
        { "aiff-without-sound-data", "nodata.aiff", 1, "not a readable WAV, AIFF, FLAC, Ogg Vorbis or MP3 file" },
        { "aiff-samples-before-the-file", "before.aiff", 1, "truncated: the header promises 1048.63 s, the file holds 0.00 s" },
        { "wav-float-inf-nan-huge", "float.wav", 0,
          "4 damaged samples (not finite numbers, or beyond +90 dBFS) were shaped as silence" },
        { "wav-bext-of-4-gigabytes", "bext.wav", 0, "1 of 1 files shaped" }, // and not 4 GB allocated to read it
        { "wav-cue-count-of-billions", "cues.wav", 0, "1 of 1 files shaped" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.corpusFile);
        Workspace work;
        juce::MemoryBlock kept;
        ASSERT_TRUE(juce::File(PULVEX_FUZZ_CORPUS_DIR).getChildFile("render-input").getChildFile(c.corpusFile).loadFileAsData(kept));
        // Leaves out the leading byte that picks the extension, and takes one off the size to
        // match, so that the renderer sees the audio file alone.
        ASSERT_TRUE(work.folder.getChildFile(c.name).replaceWithData(static_cast<const char*>(kept.getData()) + 1, kept.getSize() - 1));

        juce::StringArray lines;
        // Both amounts at their maximum, so that damaged samples meet the strongest raising gain.
        EXPECT_EQ(run({ c.name, "-o", "out", "--attack", "100", "--sustain", "100" }, work.folder, &lines), c.status);
        const auto report = lines.joinIntoString("\n");
        EXPECT_TRUE(report.contains(c.says)) << report;
        // A level worked out from damaged samples must not reach the report as a number that is
        // not finite.
        EXPECT_FALSE(report.contains("inf") || report.contains("nan")) << report;
        const auto output = work.folder.getChildFile("out").getChildFile(c.name);
        // The expected message decides whether an output is due: a truncated file fails with
        // status 1 and is still written, while the other failures leave nothing behind.
        const bool truncated = juce::String(c.says).startsWith("truncated");
        EXPECT_EQ(output.existsAsFile(), c.status == 0 || truncated);
        // A file that does not exist has size 0, so this check also holds for the refused cases.
        EXPECT_LT(output.getSize(), 100000) << "no more than the file holds";
        if (output.existsAsFile() && ! truncated)
        {
            // The shaper's gain is limited to 12 dB, a factor of about 3.98, so a sample at full
            // scale stays just below the 4.0 allowed here.
            const auto shaped = read(output);
            for (int channel = 0; channel < shaped.audio.getNumChannels(); ++channel)
                for (int i = 0; i < shaped.audio.getNumSamples(); ++i)
                    EXPECT_TRUE(std::isfinite(shaped.audio.getSample(channel, i)) && std::abs(shaped.audio.getSample(channel, i)) < 4.0f)
                        << "sample " << i << ": " << shaped.audio.getSample(channel, i);
        }
    }
}

// When an integer output clips, the line says by how much to trim to stay below full scale, and that
// trim works.
TEST(Renderer, ClippingIsReportedWithATrimThatAvoidsIt)
{
    Workspace work;
    juce::AudioBuffer<float> loud(1, 24000);
    // Half a second... of 12000 samples is a quarter second of silence, then a burst of the same
    // length at 0.95. The silence gives the attack a clear onset to raise, and with up to 12 dB of
    // gain on 0.95 the peak goes well past what 16 bits can hold.
    const auto burst = TestSignals::burstAfterSilence(12000, 12000, 0.95f, rate);
    loud.copyFrom(0, 0, burst.data(), 24000);
    write(work.folder.getChildFile("loud.wav"), loud, 16);

    juce::StringArray lines;
    EXPECT_EQ(run({ "loud.wav", "-o", "out", "--attack", "100" }, work.folder, &lines), 0);
    const auto report = lines.joinIntoString("\n");
    // Cuts the suggested number out of the sentence. If the sentence is absent, the result is
    // empty and the assertion below stops the test before the number is used.
    const auto advice = report.fromFirstOccurrenceOf("use --float, or --output ", false, false).upToFirstOccurrenceOf(" dB", false, false);
    ASSERT_TRUE(advice.isNotEmpty()) << report;
    EXPECT_LT(advice.getFloatValue(), 0.0f);

    lines.clear();
    // The advice goes back in exactly as printed, so its rounding is tested too: a trim rounded
    // the wrong way would still clip.
    EXPECT_EQ(run({ "loud.wav", "-o", "trimmed", "--attack", "100", "--output", advice }, work.folder, &lines), 0);
    EXPECT_FALSE(lines.joinIntoString("\n").contains("clipped")) << lines.joinIntoString("\n");
}

// An unreadable input is reported by name and skipped, the others are shaped, and the run ends with
// a failure; an output that would replace its input is refused; nothing half-written is left.
TEST(Renderer, FailuresAreReportedAndLoseNothing)
{
    Workspace work;
    const auto in = work.folder.getChildFile("in");
    in.createDirectory();
    write(in.getChildFile("good.wav"), drums(2, 10000), 16);
    // The extension promises a WAV file and the content is plain text, so the fault shows only
    // when the file is opened.
    in.getChildFile("broken.wav").replaceWithText("not audio");
    write(in.getChildFile("second.wav"), drums(2, 100), 16);
    {
        juce::AudioBuffer<float> six(6, 1000);
        // A new buffer's samples are not initialised, so they are cleared before being written.
        six.clear();
        write(in.getChildFile("six.wav"), six, 16);
    }

    juce::StringArray lines;
    EXPECT_EQ(run({ "in", "-o", "out", "--attack", "50" }, work.folder, &lines), 1);
    const auto report = lines.joinIntoString("\n");
    EXPECT_TRUE(report.contains("FAILED " + in.getChildFile("broken.wav").getFullPathName())) << report;
    EXPECT_TRUE(report.contains("FAILED " + in.getChildFile("six.wav").getFullPathName() + ": has 6 channels")) << report;
    EXPECT_TRUE(report.contains("2 of 4 files shaped, 2 failed")) << report;
    EXPECT_EQ(read(work.folder.getChildFile("out/good.wav")).audio.getNumSamples(), 10000);

    // Searches subfolders as well, so a temporary file left anywhere under the output folder
    // raises the count above two.
    auto written = work.folder.getChildFile("out").findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no);
    written.sort();
    ASSERT_EQ(written.size(), 2) << "only the two shaped files, no temporary ones";

    // The content is kept from before the run, so the comparison below shows that the refused
    // input was not touched.
    const auto before = in.getChildFile("good.wav").loadFileAsString();
    lines.clear();
    // With the input's own folder as the output folder, the output would have the input's path.
    // That fails this one file with status 1, whereas the unreadable state below stops the run
    // with 2.
    EXPECT_EQ(run({ "in/good.wav", "-o", "in" }, work.folder, &lines), 1);
    EXPECT_TRUE(lines.joinIntoString("\n").contains("would replace the input " + in.getChildFile("good.wav").getFullPathName()));
    EXPECT_EQ(in.getChildFile("good.wav").loadFileAsString(), before);

    lines.clear();
    EXPECT_EQ(run({ "in/good.wav", "-o", "out", "--state", "in/broken.wav" }, work.folder, &lines), 2);
    EXPECT_TRUE(lines.joinIntoString("\n").contains("is not a state saved by Pulvex"));

    // A file gone (or unreadable) by the time it is shaped is a failure like any other.
    std::atomic<float> progress { 0.0f };
    // Calls the renderer class directly with default options and a path that does not exist, in
    // place of a file that vanishes between being listed and being opened.
    const auto gone = FileRenderer({}).render(in.getChildFile("gone.wav"), work.folder.getChildFile("out/gone.wav"), progress);
    EXPECT_EQ(gone.error, "cannot be opened for reading");
}

// With one input, the plot option names the picture itself; with several it names a folder, where
// each picture takes its input's name with a .png extension.
TEST(Renderer, DrawsAPictureOfEachFile)
{
    Workspace work;
    write(work.folder.getChildFile("a.wav"), drums(2, 48000), 16);
    write(work.folder.getChildFile("b.wav"), drums(1, 24000), 16);

    ASSERT_EQ(run({ "a.wav", "-o", "out", "--attack", "70", "--plot", "a.png" }, work.folder), 0);
    const auto picture = juce::ImageFileFormat::loadFrom(work.folder.getChildFile("a.png"));
    ASSERT_TRUE(picture.isValid());
    EXPECT_EQ(picture.getWidth(), 1200);
    EXPECT_EQ(picture.getHeight(), 520);

    ASSERT_EQ(run({ "a.wav", "b.wav", "-o", "out", "--sustain", "-70", "--plot", "pictures" }, work.folder), 0);
    EXPECT_TRUE(juce::ImageFileFormat::loadFrom(work.folder.getChildFile("pictures/a.png")).isValid());
    EXPECT_TRUE(juce::ImageFileFormat::loadFrom(work.folder.getChildFile("pictures/b.png")).isValid());

    // Labelled in Spanish: the same curves, other words.
    ASSERT_EQ(run({ "a.wav", "-o", "out", "--attack", "70", "--plot", "a-es.png", "--plot-language", "es" }, work.folder), 0);
    const auto spanish = juce::ImageFileFormat::loadFrom(work.folder.getChildFile("a-es.png"));
    ASSERT_TRUE(spanish.isValid());
    // Counts the pixels that differ between the two languages. The limit is a twentieth of 1200 by
    // 520, or 31200 pixels: room for other words, but not for another picture.
    int differing = 0;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            differing += picture.getPixelAt(x, y) != spanish.getPixelAt(x, y) ? 1 : 0;
    EXPECT_GT(differing, 0) << "the labels";
    EXPECT_LT(differing, picture.getWidth() * picture.getHeight() / 20) << "nothing but the labels and the title";
}
