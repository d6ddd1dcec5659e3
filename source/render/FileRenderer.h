#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <vector>

// Runs one audio file through the plug-in's own processor, in host-sized blocks, and writes the
// result next to nothing it could destroy: to a temporary file in the output folder, renamed over
// the output name only once it is complete. The input is never written.
class FileRenderer
{
public:
    struct Settings
    {
        juce::MemoryBlock state; // the plug-in's saved state holding every setting
        int blockSize = 512;
        bool floatOutput = false;
    };

    // What happened to one file; the curves are for the picture, one point per analysis record
    // (128 samples): the peak of the input and of the output in dBFS, and the gain applied in dB.
    struct Result
    {
        juce::File input, output;
        juce::String error; // empty when the file was shaped and written
        float peakInDb = -100.0f, peakOutDb = -100.0f;
        float largestBoostDb = 0.0f, largestCutDb = 0.0f;
        juce::int64 clippedSamples = 0; // beyond full scale in an integer output format
        juce::int64 damagedSamples = 0; // not finite numbers, or far beyond any level: shaped as silence
        double sampleRate = 0.0;
        juce::int64 lengthInSamples = 0;          // what was shaped and written
        juce::int64 promisedLengthInSamples = 0;  // what the file's header promised: more when it was cut short
        bool isTruncated() const noexcept { return lengthInSamples < promisedLengthInSamples; }
        std::vector<float> inputPeaksDb, outputPeaksDb, gainsDb;
    };

    explicit FileRenderer(Settings settings);

    // The output name for an input: the same name in the output folder; a WAV file for float output,
    // and for inputs of formats that are read but not written (Ogg Vorbis, MP3).
    juce::File outputFor(const juce::File& input, const juce::File& outputFolder) const;

    // Shapes one file; progress (0 … 1) is updated as it goes.
    Result render(const juce::File& input, const juce::File& outputFolder, std::atomic<float>& progress) const;

private:
    // Whether the output is a WAV file whatever the input: float output, or a format read only.
    bool writesWav(const juce::File& input) const;

    Settings settings;
};
