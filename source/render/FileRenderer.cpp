#include "render/FileRenderer.h"

#include "processor/VorlanPulvexProcessor.h"
#include "render/FileMetadata.h"
#include "render/FlacMetadata.h"
#include "render/ShapedSampleWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr int recordLength = VorlanPulvexProcessor::chunkSize;

void registerFormats(juce::AudioFormatManager& formats)
{
    formats.registerFormat(new juce::WavAudioFormat(), true);
    formats.registerFormat(new juce::AiffAudioFormat(), false);
    formats.registerFormat(new juce::FlacAudioFormat(), false);
    formats.registerFormat(new juce::OggVorbisAudioFormat(), false);
    formats.registerFormat(new juce::MP3AudioFormat(), false); // last: it takes much for a frame of MP3
}

// Formats read but not written (the output is a WAV file at the input's rate and channels).
bool isReadOnlyFormat(const juce::File& input)
{
    return input.hasFileExtension("mp3;ogg");
}

// Passes a file's bytes through and remembers where the reader last moved to, which for WAV and AIFF
// is where the samples it asks for start.
class PositionWatcher : public juce::InputStream
{
public:
    explicit PositionWatcher(std::unique_ptr<juce::InputStream> s) : source(std::move(s)) {}

    juce::int64 getTotalLength() override { return source->getTotalLength(); }
    bool isExhausted() override { return source->isExhausted(); }
    int read(void* destination, int size) override { return source->read(destination, size); }
    juce::int64 getPosition() override { return source->getPosition(); }
    bool setPosition(juce::int64 position) override
    {
        lastPosition = position;
        return source->setPosition(position);
    }

    juce::int64 lastPosition = 0;

private:
    std::unique_ptr<juce::InputStream> source;
};

bool isUncompressed(const juce::AudioFormatReader& reader)
{
    return reader.getFormatName().startsWith("WAV") || reader.getFormatName().startsWith("AIFF");
}

// The sample frames a WAV or AIFF file really holds: the header's length, or fewer when the file
// was cut off (by a crash, say), where the reader would make up silence for the rest.
juce::int64 framesHeld(juce::AudioFormatReader& reader, PositionWatcher& watcher)
{
    const auto promised = reader.lengthInSamples;
    const auto bytesPerFrame = static_cast<juce::int64>(reader.numChannels) * reader.bitsPerSample / 8;
    if (! isUncompressed(reader) || bytesPerFrame <= 0 || promised <= 0)
        return promised;
    juce::AudioBuffer<float> first(static_cast<int>(reader.numChannels), 1);
    reader.read(&first, 0, 1, 0, true, true); // moves to the first sample
    // A damaged header may put the samples before the file's start or past its end: it holds none.
    const auto dataStart = watcher.lastPosition;
    if (dataStart < 0 || dataStart > watcher.getTotalLength())
        return 0;
    return std::clamp<juce::int64>((watcher.getTotalLength() - dataStart) / bytesPerFrame, 0, promised);
}

// The sample rates the processor and the writers take: a damaged header may claim any number.
constexpr double lowestSampleRate = 1000.0, highestSampleRate = 768000.0;

// A float file's sample beyond this (+90 dBFS) is no level any recording holds, but damage; its
// square would overflow the shaper's followers long before infinity does.
constexpr float largestUsableSample = 32768.0f;

// Makes every sample of the first n frames a usable number: one that is not finite, or beyond any
// level, becomes silence. Returns how many were.
juce::int64 silenceDamagedSamples(juce::AudioBuffer<float>& buffer, int n)
{
    juce::int64 damaged = 0;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer(c);
        for (int i = 0; i < n; ++i)
            if (! (std::abs(samples[i]) <= largestUsableSample)) // NaN fails every comparison
            {
                samples[i] = 0.0f;
                ++damaged;
            }
    }
    return damaged;
}

float toDb(float gain)
{
    return juce::Decibels::gainToDecibels(gain, -100.0f);
}

// A compressed file's header may promise more than its frames hold, and the readers make up silence
// for the rest: a damaged FLAC file of 0.3 s may promise a day. Once the file has been read to its
// end, digital silence that still comes is held back; when this many frames of it have come since
// the end (44 s at 48 kHz: far more than the audio a decoder holds then, but for a long tail of
// digital silence, which is then left out), the rest is taken for the reader's and dropped. Sound,
// and silence followed by sound, is shaped as usual.
constexpr juce::int64 silenceAfterTheEndTakenForTheReaders = juce::int64 { 1 } << 21;

// Where the digital silence at the end of a block's first numSamples frames starts.
int silentFrom(const juce::AudioBuffer<float>& buffer, int numSamples)
{
    int end = numSamples;
    const auto silentAt = [&](int i) {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            if (buffer.getSample(c, i) != 0.0f)
                return false;
        return true;
    };
    while (end > 0 && silentAt(end - 1))
        --end;
    return end;
}

// The peak of each stretch of recordLength samples of the first channels of a buffer, appended.
void appendPeaks(const juce::AudioBuffer<float>& buffer, int numSamples, std::vector<float>& peaksDb)
{
    for (int start = 0; start < numSamples; start += recordLength)
        peaksDb.push_back(toDb(buffer.getMagnitude(start, std::min(recordLength, numSamples - start))));
}
} // namespace

FileRenderer::FileRenderer(Settings newSettings) : settings(std::move(newSettings)) {}

bool FileRenderer::writesWav(const juce::File& input) const
{
    return settings.floatOutput || isReadOnlyFormat(input);
}

juce::File FileRenderer::outputFor(const juce::File& input, const juce::File& outputFolder) const
{
    return writesWav(input) ? outputFolder.getChildFile(input.getFileNameWithoutExtension() + ".wav")
                            : outputFolder.getChildFile(input.getFileName());
}

FileRenderer::Result FileRenderer::render(const juce::File& input, const juce::File& output,
                                          std::atomic<float>& progress) const
{
    Result result;
    result.input = input;
    result.output = output;

    juce::AudioFormatManager formats;
    registerFormats(formats);
    auto fileStream = input.createInputStream();
    if (fileStream == nullptr)
    {
        result.error = "cannot be opened for reading";
        return result;
    }
    auto watched = std::make_unique<PositionWatcher>(std::move(fileStream));
    auto* watcher = watched.get();
    std::unique_ptr<juce::AudioFormatReader> reader(watched->getTotalLength() >= 0 ? formats.createReaderFor(std::move(watched))
                                                                                   : nullptr);
    if (reader == nullptr)
    {
        result.error = "not a readable WAV, AIFF, FLAC, Ogg Vorbis or MP3 file";
        return result;
    }
    const int channels = static_cast<int>(reader->numChannels);
    if (channels < 1 || channels > 2)
    {
        result.error = "has " + juce::String(channels) + " channels; Pulvex shapes mono and stereo";
        return result;
    }
    if (reader->lengthInSamples < 0)
    {
        result.error = "has a damaged header: it claims a negative length";
        return result;
    }
    if (! (reader->sampleRate >= lowestSampleRate && reader->sampleRate <= highestSampleRate))
    {
        char rate[64];
        std::snprintf(rate, sizeof(rate), "%.0f", reader->sampleRate); // whole hertz, whatever the header's number
        result.error = "says its sample rate is " + juce::String(rate) + " Hz; Pulvex shapes files of "
                       + juce::String(lowestSampleRate / 1000.0) + " to " + juce::String(highestSampleRate / 1000.0) + " kHz";
        return result;
    }

    // The output format: the input's, at its bit depth; 24-bit WAV for a format read but not written;
    // or 32-bit float WAV.
    const bool readOnlyFormat = isReadOnlyFormat(input);
    const bool integerInput = ! reader->usesFloatingPointData;
    auto* format = writesWav(input) ? formats.getKnownFormat(0) : formats.findFormatForFileExtension(input.getFileExtension());
    const int bits = settings.floatOutput || (! integerInput && ! readOnlyFormat) ? 32
                     : readOnlyFormat                                            ? 24
                                                                                 : static_cast<int>(reader->bitsPerSample);
    const bool integerOutput = ! settings.floatOutput && (integerInput || readOnlyFormat);
    // The framework's writers hold 32 bits as floats only: a 32-bit integer file would come back as
    // float, and lose its lowest bits on the way.
    if (integerOutput && bits == 32)
    {
        result.error = "holds 32-bit integer samples, which Pulvex cannot write back as they came; --float writes "
                       "it as 32-bit float WAV";
        return result;
    }
    if (format == nullptr || ! format->getPossibleBitDepths().contains(bits))
    {
        result.error = "cannot be written back as " + juce::String(bits) + "-bit " + input.getFileExtension()
                       + "; try --float";
        return result;
    }

    // What the file carries besides its samples goes on to an output of its own format; what another
    // format cannot take is named.
    const bool sameFormat = reader->getFormatName() == format->getFormatName();
    const bool isFlac = reader->getFormatName() == juce::FlacAudioFormat().getFormatName();
    juce::StringArray cut;
    const auto carried = sameFormat && ! isFlac ? FileMetadata::carriable(reader->metadataValues, cut) : juce::StringPairArray();
    for (const auto& kind : cut)
        result.leftBehind.add(kind + " past the first " + juce::String(FileMetadata::maxCarriedEntries));
    if (! sameFormat)
        result.leftBehind = isFlac                        ? FlacMetadata::describe(input)
                            : input.hasFileExtension("mp3") ? (FileMetadata::hasId3Tags(input) ? juce::StringArray("ID3 tags")
                                                                                               : juce::StringArray())
                                                            : FileMetadata::describe(reader->metadataValues);

    VorlanPulvexProcessor processor;
    processor.setStateInformation(settings.state.getData(), static_cast<int>(settings.state.getSize()));
    const auto layout = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add(layout);
    buses.outputBuses.add(layout);
    processor.setBusesLayout(buses);
    processor.setRateAndBufferSizeDetails(reader->sampleRate, settings.blockSize);
    processor.prepareToPlay(reader->sampleRate, settings.blockSize);

    output.getParentDirectory().createDirectory();
    juce::TemporaryFile temporary(output);
    {
        std::unique_ptr<juce::FileOutputStream> stream(temporary.getFile().createOutputStream());
        std::unique_ptr<juce::AudioFormatWriter> writer;
        if (stream != nullptr)
            writer.reset(format->createWriterFor(stream.get(), reader->sampleRate, static_cast<unsigned int>(channels), bits,
                                                 carried, 0));
        if (writer == nullptr)
        {
            result.error = "cannot write " + temporary.getFile().getFullPathName();
            return result;
        }
        stream.release(); // the writer owns it now
        ShapedSampleWriter samples(*writer, channels, integerOutput ? bits : 0, settings.blockSize);

        result.sampleRate = reader->sampleRate;
        result.promisedLengthInSamples = reader->lengthInSamples;
        result.floatOutput = ! integerOutput;
        const auto readable = framesHeld(*reader, *watcher);
        const bool compressed = ! isUncompressed(*reader);
        juce::AudioBuffer<float> buffer(channels, settings.blockSize);
        juce::MidiBuffer midi;
        HistoryPoint records[VorlanPulvexProcessor::maxHistoryRead];
        float peakIn = 0.0f, peakOut = 0.0f;

        // Shapes a block of n frames in place.
        const auto shape = [&](int n) {
            result.damagedSamples += silenceDamagedSamples(buffer, n);
            peakIn = std::max(peakIn, buffer.getMagnitude(0, n));
            appendPeaks(buffer, n, result.inputPeaksDb);

            processor.processBlock(buffer, midi);

            peakOut = std::max(peakOut, buffer.getMagnitude(0, n));
            appendPeaks(buffer, n, result.outputPeaksDb);
            for (int count; (count = processor.readHistory(records)) > 0;)
                for (int k = 0; k < count; ++k)
                {
                    result.gainsDb.push_back(records[k].gainDb);
                    result.largestBoostDb = std::max(result.largestBoostDb, records[k].gainDb);
                    result.largestCutDb = std::min(result.largestCutDb, records[k].gainDb);
                }
        };
        // Writes the first n frames of the shaped block; false when they could not be written.
        const auto write = [&](int n) {
            result.lengthInSamples += n;
            return samples.write(buffer, n);
        };
        juce::int64 heldSilence = 0; // frames of silence after the file's end, not written yet
        const auto writeHeldSilence = [&] {
            for (; heldSilence > 0;)
            {
                const int n = static_cast<int>(std::min<juce::int64>(settings.blockSize, heldSilence));
                result.lengthInSamples += n;
                if (! samples.writeSilence(n))
                    return false;
                heldSilence -= n;
            }
            return true;
        };

        bool endRead = false; // the whole file has been read
        for (juce::int64 position = 0; position < readable; position += settings.blockSize)
        {
            const int n = static_cast<int>(std::min<juce::int64>(settings.blockSize, readable - position));
            buffer.setSize(channels, n, false, false, true);
            if (! reader->read(&buffer, 0, n, position, true, true))
            {
                result.error = "could not be read past sample " + juce::String(position);
                return result;
            }
            endRead = endRead || (compressed && watcher->isExhausted());
            shape(n);

            // Once the file is read to its end, silence at the end of a block is held back until sound
            // follows it.
            const int sound = endRead ? silentFrom(buffer, n) : n;
            if (sound > 0 && (! writeHeldSilence() || ! write(sound)))
            {
                result.error = "could not be written to " + temporary.getFile().getFullPathName();
                return result;
            }
            heldSilence += n - sound;
            if (heldSilence >= silenceAfterTheEndTakenForTheReaders)
                break; // the rest is the reader's, and what was held back goes with it
            progress = static_cast<float>(static_cast<double>(position + n) / static_cast<double>(readable));
        }
        if (heldSilence < silenceAfterTheEndTakenForTheReaders && ! writeHeldSilence())
        {
            result.error = "could not be written to " + temporary.getFile().getFullPathName();
            return result;
        }
        // The curves end with what was written.
        const auto recordsWritten = static_cast<size_t>((result.lengthInSamples + recordLength - 1) / recordLength);
        for (auto* curve : { &result.inputPeaksDb, &result.outputPeaksDb, &result.gainsDb })
            curve->resize(std::min(curve->size(), recordsWritten));
        result.peakInDb = toDb(peakIn);
        result.peakOutDb = toDb(peakOut);
        result.samplesPastFullScale = samples.getSamplesPastFullScale();
    } // the writer completes the file as it goes

    if (temporary.getFile().getSize() == 0)
    {
        result.error = "could not be written to " + temporary.getFile().getFullPathName();
        return result;
    }
    if (isFlac && sameFormat && ! FlacMetadata::copy(input, temporary.getFile()))
        result.leftBehind = FlacMetadata::describe(input);

    if (! temporary.overwriteTargetFileWithTemporary())
        result.error = "could not be moved into place as " + output.getFullPathName();
    progress = 1.0f;
    return result;
}
