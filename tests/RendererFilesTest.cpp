// What pulvex-render gives back besides the shaping: integer files to the bit at neutral settings,
// what a file carries besides its samples, and a run that never writes over one of its inputs or over
// another of its outputs, whatever names the files have.

#include "render/FileMetadata.h"
#include "render/IntegerSamples.h"
#include "support/FlacTags.h"
#include "support/RenderWorkspace.h"

#include <gtest/gtest.h>

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <vector>

#if ! JUCE_WINDOWS
 #include <unistd.h>
#endif

namespace
{
std::unique_ptr<juce::AudioFormat> formatFor(const juce::File& file)
{
    if (file.hasFileExtension("aiff"))
        return std::make_unique<juce::AiffAudioFormat>();
    if (file.hasFileExtension("flac"))
        return std::make_unique<juce::FlacAudioFormat>();
    return std::make_unique<juce::WavAudioFormat>();
}

// Integer samples as the framework's readers and writers hold them, per channel.
using Integers = std::vector<std::vector<int>>;

// Random whole samples of a depth, full scale at both ends included.
Integers randomSamples(int channels, int frames, int bits, unsigned seed)
{
    std::mt19937 random(seed);
    const int top = (1 << (bits - 1)) - 1;
    std::uniform_int_distribution<int> any(-top - 1, top);
    Integers samples(static_cast<size_t>(channels), std::vector<int>(static_cast<size_t>(frames)));
    for (auto& channel : samples)
    {
        for (auto& sample : channel)
            sample = any(random) * (1 << (32 - bits));
        channel[0] = (-top - 1) * (1 << (32 - bits));
        channel[1] = top * (1 << (32 - bits));
    }
    return samples;
}

void writeIntegers(const juce::File& file, const Integers& samples, int bits, double rate,
                   const juce::StringPairArray& metadata = {})
{
    std::unique_ptr<juce::AudioFormatWriter> writer(formatFor(file)->createWriterFor(
        file.createOutputStream().release(), rate, static_cast<unsigned>(samples.size()), bits, metadata, 0));
    ASSERT_NE(writer, nullptr) << file.getFileName();
    std::vector<const int*> pointers;
    for (const auto& channel : samples)
        pointers.push_back(channel.data());
    pointers.push_back(nullptr);
    ASSERT_TRUE(writer->write(pointers.data(), static_cast<int>(samples[0].size())));
}

struct ReadBack
{
    Integers samples;
    int bits = 0;
    bool isFloat = false;
    double rate = 0.0;
    juce::StringPairArray metadata;
};

ReadBack readIntegers(const juce::File& file)
{
    ReadBack result;
    std::unique_ptr<juce::AudioFormatReader> reader(formatFor(file)->createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
        return result;
    const auto channels = static_cast<size_t>(reader->numChannels);
    result.samples.assign(channels, std::vector<int>(static_cast<size_t>(reader->lengthInSamples)));
    std::vector<int*> pointers;
    for (auto& channel : result.samples)
        pointers.push_back(channel.data());
    reader->read(pointers.data(), static_cast<int>(channels), 0, static_cast<int>(reader->lengthInSamples), false);
    result.bits = static_cast<int>(reader->bitsPerSample);
    result.isFloat = reader->usesFloatingPointData;
    result.rate = reader->sampleRate;
    result.metadata = reader->metadataValues;
    return result;
}

juce::String report(const juce::StringArray& lines)
{
    return lines.joinIntoString("\n");
}
} // namespace

// Every integer sample of 8, 16 and 24 bits, read as the framework reads it (the integer over
// 2^31 - 1, as a float) and written back through the renderer's rounding, is itself again.
TEST(RendererFiles, RoundingGivesEveryIntegerSampleBack)
{
    const float readScale = 1.0f / static_cast<float>(0x7fffffff);
    for (const int bits : { 8, 16, 24 })
    {
        const std::int64_t top = std::int64_t { 1 } << (bits - 1);
        std::int64_t wrong = 0;
        for (std::int64_t k = -top; k < top; ++k)
        {
            const int held = static_cast<int>(k * (std::int64_t { 1 } << (32 - bits)));
            wrong += IntegerSamples::fromFloat(static_cast<float>(held) * readScale, bits) != held ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << bits << " bits";
    }
}

// Neutral settings give every integer format and depth the renderer writes back to the bit, at
// rates that are not the usual ones too; a 32-bit integer file, which it cannot write back as such,
// is refused before anything is written.
TEST(RendererFiles, NeutralSettingsGiveIntegerFilesBackToTheBit)
{
    struct Case
    {
        const char* name;
        int bits;
        double rate;
    };
    const Case cases[] = { { "a.wav", 8, 48000.0 },   { "b.wav", 16, 44100.0 }, { "c.wav", 24, 96000.0 },
                           { "d.aiff", 8, 48000.0 },  { "e.aiff", 16, 22050.0 }, { "f.aiff", 24, 48000.0 },
                           { "g.flac", 16, 44100.0 }, { "h.flac", 24, 88200.0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderWorkspace work;
        const auto input = work.folder.getChildFile(c.name);
        const auto samples = randomSamples(2, 6000, c.bits, static_cast<unsigned>(c.bits));
        writeIntegers(input, samples, c.bits, c.rate);
        juce::StringArray lines;
        ASSERT_EQ(runRenderer({ c.name, "-o", "out" }, work.folder, &lines), 0) << report(lines);
        const auto back = readIntegers(work.folder.getChildFile("out").getChildFile(c.name));
        EXPECT_EQ(back.bits, c.bits);
        EXPECT_FALSE(back.isFloat);
        EXPECT_EQ(back.rate, c.rate);
        EXPECT_TRUE(back.samples == samples) << "not the input to the bit";
    }

    // A 32-bit integer WAV file: format 1 (PCM), 32 bits.
    RenderWorkspace work;
    juce::MemoryOutputStream thirtyTwo;
    thirtyTwo.write("RIFF", 4);
    thirtyTwo.writeInt(36 + 400);
    thirtyTwo.write("WAVEfmt ", 8);
    thirtyTwo.writeInt(16);
    thirtyTwo.writeShort(1);
    thirtyTwo.writeShort(1);
    thirtyTwo.writeInt(48000);
    thirtyTwo.writeInt(48000 * 4);
    thirtyTwo.writeShort(4);
    thirtyTwo.writeShort(32);
    thirtyTwo.write("data", 4);
    thirtyTwo.writeInt(400);
    for (int i = 0; i < 100; ++i)
        thirtyTwo.writeInt(i * 12345677);
    ASSERT_TRUE(work.folder.getChildFile("int32.wav").replaceWithData(thirtyTwo.getData(), thirtyTwo.getDataSize()));
    juce::StringArray lines;
    EXPECT_EQ(runRenderer({ "int32.wav", "-o", "out" }, work.folder, &lines), 1);
    EXPECT_TRUE(report(lines).contains("holds 32-bit integer samples, which Pulvex cannot write back as they came; --float"))
        << report(lines);
    EXPECT_FALSE(work.folder.getChildFile("out/int32.wav").exists());
}

// A shaped integer sample is the float the shaping gave, rounded to its nearest step: the 16-bit
// output of a file is its float output rounded, not truncated; and past full scale, clipped there.
TEST(RendererFiles, ShapedIntegerSamplesAreRoundedAndClipped)
{
    RenderWorkspace work;
    writeIntegers(work.folder.getChildFile("hits.wav"), randomSamples(2, 9000, 16, 5), 16, 48000.0);
    ASSERT_EQ(runRenderer({ "hits.wav", "-o", "int", "--attack", "60", "--output", "3.5" }, work.folder), 0);
    ASSERT_EQ(runRenderer({ "hits.wav", "-o", "float", "--attack", "60", "--output", "3.5", "--float" }, work.folder), 0);
    const auto integers = readIntegers(work.folder.getChildFile("int/hits.wav"));
    const auto floats = readIntegers(work.folder.getChildFile("float/hits.wav"));
    ASSERT_TRUE(floats.isFloat);
    ASSERT_EQ(integers.samples.size(), floats.samples.size());
    int clipped = 0;
    for (size_t c = 0; c < integers.samples.size(); ++c)
        for (size_t i = 0; i < integers.samples[c].size(); ++i)
        {
            float shaped;
            std::memcpy(&shaped, &floats.samples[c][i], sizeof(float));
            const double expected = juce::jlimit(-32768.0, 32767.0, std::nearbyint(static_cast<double>(shaped) * 32768.0));
            ASSERT_EQ(integers.samples[c][i] / 65536, static_cast<int>(expected)) << "channel " << c << ", sample " << i;
            clipped += std::abs(shaped) > 1.0f ? 1 : 0;
        }
    EXPECT_GT(clipped, 0) << "the case holds samples past full scale";
}

// What a file carries besides its samples comes back in an output of its format, shaped or not:
// the Broadcast WAV chunk with its time reference, markers and loop points of a WAV file, an AIFF
// file's markers, a FLAC file's tags. Where the output's format differs, the line names what stayed
// behind.
TEST(RendererFiles, WhatAFileCarriesComesBackOrIsNamed)
{
    RenderWorkspace work;
    auto wavMetadata = juce::WavAudioFormat::createBWAVMetadata("Kick take 3", "Pulvex test", "REF-7", juce::Time(2026, 11, 3, 10, 0),
                                                                 1234567890123, "A=PCM,F=48000,W=24");
    wavMetadata.set("NumCuePoints", "1");
    wavMetadata.set("Cue0Identifier", "1");
    wavMetadata.set("Cue0Offset", "2400");
    wavMetadata.set("NumSampleLoops", "1");
    wavMetadata.set("Loop0Start", "1000");
    wavMetadata.set("Loop0End", "5000");
    writeIntegers(work.folder.getChildFile("take.wav"), randomSamples(2, 6000, 24, 9), 24, 48000.0, wavMetadata);

    juce::StringPairArray aiffMetadata;
    aiffMetadata.set("NumCuePoints", "1");
    aiffMetadata.set("NumCueLabels", "1");
    aiffMetadata.set("Cue0Identifier", "1");
    aiffMetadata.set("Cue0Offset", "3000");
    aiffMetadata.set("CueLabel0Identifier", "1");
    aiffMetadata.set("CueLabel0Text", "snare");
    writeIntegers(work.folder.getChildFile("take.aiff"), randomSamples(1, 6000, 16, 10), 16, 44100.0, aiffMetadata);

    const auto flac = work.folder.getChildFile("take.flac");
    writeIntegers(flac, randomSamples(2, 6000, 16, 11), 16, 48000.0);
    ASSERT_TRUE(FlacTags::add(flac, "TITLE", "Kick take 3"));
    ASSERT_EQ(FlacTags::valueOf(flac, "TITLE"), "Kick take 3");

    for (const char* attack : { "0", "50" })
    {
        SCOPED_TRACE(juce::String("attack ") + attack);
        const auto out = work.folder.getChildFile(juce::String("out") + attack);
        juce::StringArray lines;
        ASSERT_EQ(runRenderer({ "take.wav", "take.aiff", "take.flac", "-o", out.getFileName(), "--attack", attack }, work.folder, &lines), 0)
            << report(lines);
        EXPECT_FALSE(report(lines).contains("not carried over")) << report(lines);

        const auto wav = readIntegers(out.getChildFile("take.wav")).metadata;
        EXPECT_EQ(wav[juce::WavAudioFormat::bwavTimeReference], "1234567890123");
        EXPECT_EQ(wav[juce::WavAudioFormat::bwavDescription], "Kick take 3");
        EXPECT_EQ(wav["Cue0Offset"], "2400");
        EXPECT_EQ(wav["Loop0Start"], "1000");
        EXPECT_EQ(wav["Loop0End"], "5000");
        const auto aiff = readIntegers(out.getChildFile("take.aiff")).metadata;
        EXPECT_EQ(aiff["Cue0Offset"], "3000");
        EXPECT_EQ(aiff["CueLabel0Text"], "snare");
        EXPECT_EQ(FlacTags::valueOf(out.getChildFile("take.flac"), "TITLE"), "Kick take 3");
    }

    // Into float WAV files (each into a folder of its own: all three are take.wav there), only the
    // WAV file's carry on; the others are named.
    juce::StringArray lines;
    for (const char* name : { "take.wav", "take.aiff", "take.flac" })
        ASSERT_EQ(runRenderer({ name, "-o", juce::String("float-") + name, "--float" }, work.folder, &lines), 0) << report(lines);
    EXPECT_EQ(readIntegers(work.folder.getChildFile("float-take.wav/take.wav")).metadata[juce::WavAudioFormat::bwavTimeReference],
              "1234567890123");
    const auto lineOf = [&](const char* name) {
        for (const auto& line : lines)
            if (line.startsWith(name))
                return line;
        return juce::String();
    };
    EXPECT_FALSE(lineOf("take.wav: ").contains("not carried over")) << report(lines);
    EXPECT_TRUE(lineOf("take.aiff: ").endsWith("; not carried over to WAV output: markers and regions")) << report(lines);
    EXPECT_TRUE(lineOf("take.flac: ").endsWith("; not carried over to WAV output: tags")) << report(lines);

    // An MP3 file's ID3 tags.
    juce::MemoryBlock mp3;
    ASSERT_TRUE(juce::File(PULVEX_FIXTURES_DIR).getChildFile("tone-stereo-44k.mp3").loadFileAsData(mp3));
    char id3v1[128] = { 'T', 'A', 'G', 'K', 'i', 'c', 'k' };
    mp3.append(id3v1, sizeof(id3v1));
    ASSERT_TRUE(work.folder.getChildFile("tagged.mp3").replaceWithData(mp3.getData(), mp3.getSize()));
    lines.clear();
    ASSERT_EQ(runRenderer({ "tagged.mp3", "-o", "mp3" }, work.folder, &lines), 0) << report(lines);
    EXPECT_TRUE(report(lines).contains("not carried over to WAV output: ID3 tags")) << report(lines);
}

// A file with more markers than are carried keeps the first ones, and the run names the rest.
TEST(RendererFiles, MarkersPastTheCarriedNumberAreNamed)
{
    RenderWorkspace work;
    constexpr int markers = FileMetadata::maxCarriedEntries + 200;
    std::map<juce::String, juce::String> metadata { { "NumCuePoints", juce::String(markers) } };
    for (int i = 0; i < markers; ++i)
    {
        metadata["Cue" + juce::String(i) + "Identifier"] = juce::String(i + 1);
        metadata["Cue" + juce::String(i) + "Offset"] = juce::String(i * 4);
    }
    juce::StringPairArray values;
    values.addMap(metadata);
    // The entries past those carried are not handed to the writer either: its lookups run through
    // every key it is given.
    juce::StringArray cut;
    const auto handed = FileMetadata::carriable(values, cut);
    EXPECT_EQ(handed["NumCuePoints"], juce::String(FileMetadata::maxCarriedEntries));
    EXPECT_FALSE(handed.containsKey("Cue" + juce::String(FileMetadata::maxCarriedEntries) + "Offset"));
    EXPECT_EQ(cut, juce::StringArray("markers and regions"));
    writeIntegers(work.folder.getChildFile("many.wav"), randomSamples(1, 6000, 16, 12), 16, 48000.0, values);
    ASSERT_EQ(readIntegers(work.folder.getChildFile("many.wav")).metadata["NumCuePoints"], juce::String(markers));

    juce::StringArray lines;
    ASSERT_EQ(runRenderer({ "many.wav", "-o", "out" }, work.folder, &lines), 0) << report(lines);
    EXPECT_TRUE(report(lines).contains("not carried over to WAV output: markers and regions past the first "
                                       + juce::String(FileMetadata::maxCarriedEntries)))
        << report(lines);
    const auto carried = readIntegers(work.folder.getChildFile("out/many.wav")).metadata;
    EXPECT_EQ(carried["NumCuePoints"], juce::String(FileMetadata::maxCarriedEntries));
    const auto last = juce::String(FileMetadata::maxCarriedEntries - 1);
    EXPECT_EQ(carried["Cue" + last + "Offset"], juce::String((FileMetadata::maxCarriedEntries - 1) * 4));

    // A damaged AIFF file whose 14-byte marker chunk claims 23,297 markers, which its reader then
    // reads: shaping it took hours while every marker was carried.
    const auto damaged = work.folder.getChildFile("damaged.aiff");
    ASSERT_TRUE(juce::File(PULVEX_FIXTURES_DIR).getChildFile("aiff-23297-markers-in-a-14-byte-chunk.aiff").copyFileTo(damaged));
    lines.clear();
    runRenderer({ "damaged.aiff", "-o", "out" }, work.folder, &lines);
    EXPECT_TRUE(report(lines).contains("markers and regions past the first " + juce::String(FileMetadata::maxCarriedEntries)))
        << report(lines);
    EXPECT_TRUE(work.folder.getChildFile("out/damaged.aiff").existsAsFile()) << report(lines);
}

namespace
{
// A tree of inputs whose outputs clash in every way a run can meet: one name in two folders, one
// name in formats that all become WAV files, a folder named twice (and through a link), the output
// folder one of the input folders or a link to one, a file linked under another name.
struct ClashingTree
{
    juce::Array<juce::File> named; // what the command line names
    juce::File output;
    bool floatOutput = false, pictures = false;
};

ClashingTree makeTree(const juce::File& root, std::mt19937& random)
{
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const char* const stems[] = { "x", "kick", "X", "loop" };
    const char* const formats[] = { ".wav", ".aiff", ".flac", ".mp3", ".ogg" };
    ClashingTree tree;
    const int folders = 1 + pick(3);
    for (int f = 0; f < folders; ++f)
    {
        const auto folder = root.getChildFile("in" + juce::String(f));
        folder.createDirectory();
        for (int k = 0, files = 1 + pick(4); k < files; ++k)
        {
            const auto file = folder.getChildFile(juce::String(stems[pick(4)]) + formats[pick(5)]);
            if (file.exists())
                continue;
            if (file.hasFileExtension("mp3;ogg"))
                juce::File(PULVEX_FIXTURES_DIR).getChildFile(juce::String("tone-stereo-44k") + file.getFileExtension()).copyFileTo(file);
            else
                writeIntegers(file, randomSamples(1 + pick(2), 300 + pick(300), pick(2) == 0 ? 16 : 24, static_cast<unsigned>(random())),
                              pick(2) == 0 ? 16 : 24, 48000.0);
        }
        tree.named.add(folder);
    }
#if ! JUCE_WINDOWS
    if (pick(3) == 0) // a folder linked under another name, both named
    {
        const auto link = root.getChildFile("linked");
        ::symlink(root.getChildFile("in0").getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());
        tree.named.add(link);
    }
    if (pick(3) == 0) // a file linked into another input folder
    {
        const auto files = root.getChildFile("in0").findChildFiles(juce::File::findFiles, false);
        if (! files.isEmpty())
            ::symlink(files[0].getFullPathName().toRawUTF8(),
                      root.getChildFile("in" + juce::String(folders - 1)).getChildFile("alias" + files[0].getFileExtension()).getFullPathName().toRawUTF8());
    }
#endif
    if (pick(4) == 0)
        tree.named.add(tree.named[0]); // a folder named twice
    switch (pick(3))
    {
        case 0: tree.output = root.getChildFile("in0"); break; // into an input folder
#if ! JUCE_WINDOWS
        case 1:
            tree.output = root.getChildFile("out-link");
            ::symlink(root.getChildFile("in" + juce::String(folders - 1)).getFullPathName().toRawUTF8(), tree.output.getFullPathName().toRawUTF8());
            break;
#endif
        default: tree.output = root.getChildFile("out"); break;
    }
    tree.floatOutput = pick(2) == 0;
    tree.pictures = pick(2) == 0;
    return tree;
}

// Every file under a folder, as its path and its bytes.
std::map<juce::String, juce::MemoryBlock> contentsOf(const juce::File& root)
{
    std::map<juce::String, juce::MemoryBlock> contents;
    for (const auto& file : root.findChildFiles(juce::File::findFiles, true, "*", juce::File::FollowSymlinks::no))
        if (! file.isSymbolicLink())
            file.loadFileAsData(contents[file.getFullPathName()]);
    return contents;
}
} // namespace

// Over random trees of clashing names: no input ever changes, no two files of a run are written to
// one path (nor two pictures), and the run fails exactly when it refused a file.
TEST(RendererFiles, ARunNeverWritesOverItsInputsOrItsOwnOutputs)
{
    std::mt19937 random(20270104);
    for (int trial = 0; trial < 24; ++trial)
    {
        SCOPED_TRACE("trial " + std::to_string(trial));
        RenderWorkspace work;
        const auto tree = makeTree(work.folder, random);
        const auto before = contentsOf(work.folder);

        juce::StringArray arguments;
        for (const auto& item : tree.named)
            arguments.add(item.getFullPathName());
        arguments.addArray({ "-o", tree.output.getFullPathName(), "--attack", "40" });
        if (tree.floatOutput)
            arguments.add("--float");
        if (tree.pictures)
            arguments.addArray({ "--plot", work.folder.getChildFile("pictures").getFullPathName() + "/" });
        juce::StringArray lines;
        const int status = runRenderer(arguments, work.folder, &lines);

        // The inputs, to the byte.
        const auto after = contentsOf(work.folder);
        for (const auto& [path, bytes] : before)
            ASSERT_TRUE(after.count(path) == 1 && after.at(path) == bytes) << "the input " << path << " changed\n" << report(lines);

        // One path for each file written, and each what its input alone gives.
        std::set<juce::String> written;
        int refused = 0;
        for (const auto& line : lines)
        {
            if (line.startsWith("FAILED "))
            {
                ++refused;
                continue;
            }
            if (! line.contains(" -> "))
                continue;
            const juce::File output(line.fromFirstOccurrenceOf(" -> ", false, false).upToFirstOccurrenceOf(" (", false, false)
                                        .upToFirstOccurrenceOf("; ", false, false));
            ASSERT_TRUE(written.insert(output.getLinkedTarget().getFullPathName()).second) << "written twice: " << output.getFullPathName();
            ASSERT_TRUE(output.existsAsFile()) << output.getFullPathName();
        }
        EXPECT_EQ(status, refused > 0 ? 1 : 0) << report(lines);
        EXPECT_GT(written.size() + static_cast<size_t>(refused), 0u);
        if (tree.pictures)
        {
            EXPECT_EQ(work.folder.getChildFile("pictures").findChildFiles(juce::File::findFiles, false, "*.png").size(),
                      static_cast<int>(written.size()))
                << "one picture for each file shaped";
        }
    }
}

// A picture's path that is a folder stays a folder: an existing one, empty or not, or one given with
// a separator at its end, takes the picture inside; a file is written only where no folder stands.
TEST(RendererFiles, APicturesFolderStaysAFolder)
{
    RenderWorkspace work;
    writeIntegers(work.folder.getChildFile("kick.wav"), randomSamples(1, 4800, 16, 3), 16, 48000.0);
    work.folder.getChildFile("empty").createDirectory();
    work.folder.getChildFile("full").createDirectory();
    work.folder.getChildFile("full/notes.txt").replaceWithText("mine");

    for (const juce::String plot : { "empty", "full", "new/" })
    {
        SCOPED_TRACE(plot);
        juce::StringArray lines;
        ASSERT_EQ(runRenderer({ "kick.wav", "-o", "out", "--plot", plot }, work.folder, &lines), 0) << report(lines);
        const auto folder = work.folder.getChildFile(plot);
        ASSERT_TRUE(folder.isDirectory());
        EXPECT_TRUE(juce::ImageFileFormat::loadFrom(folder.getChildFile("kick.png")).isValid());
    }
    EXPECT_EQ(work.folder.getChildFile("full/notes.txt").loadFileAsString(), "mine");

    ASSERT_EQ(runRenderer({ "kick.wav", "-o", "out", "--plot", "kick.png" }, work.folder), 0);
    EXPECT_TRUE(juce::ImageFileFormat::loadFrom(work.folder.getChildFile("kick.png")).isValid());
}

// A damaged cue chunk may claim millions of markers it does not hold; the reader passes the claim on,
// and a writer handed it would write (and allocate, and loop for) every one. What goes on is the
// markers the file holds.
TEST(RendererFiles, MetadataCarriesWhatTheFileHoldsNotWhatItsCountsClaim)
{
    RenderWorkspace work;
    juce::StringPairArray markers;
    markers.set("NumCuePoints", "1");
    markers.set("Cue0Identifier", "1");
    markers.set("Cue0Offset", "100");
    const auto input = work.folder.getChildFile("claims.wav");
    writeIntegers(input, randomSamples(1, 4800, 16, 4), 16, 48000.0, markers);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(input.loadFileAsData(bytes));
    auto* data = static_cast<char*>(bytes.getData());
    const char chunkName[] = "cue ";
    const auto* cue = std::search(data, data + bytes.getSize(), chunkName, chunkName + 4);
    ASSERT_NE(cue, data + bytes.getSize());
    const juce::uint32 claimed = 3000000;
    std::memcpy(data + (cue - data) + 8, &claimed, sizeof(claimed)); // the chunk's count, little-endian
    ASSERT_TRUE(input.replaceWithData(bytes.getData(), bytes.getSize()));
    ASSERT_EQ(readIntegers(input).metadata["NumCuePoints"], "3000000") << "the reader takes the claim";

    juce::StringArray lines;
    ASSERT_EQ(runRenderer({ "claims.wav", "-o", "out" }, work.folder, &lines), 0) << report(lines);
    const auto written = readIntegers(work.folder.getChildFile("out/claims.wav"));
    EXPECT_EQ(written.metadata["NumCuePoints"], "1");
    EXPECT_EQ(written.metadata["Cue0Offset"], "100");
}
