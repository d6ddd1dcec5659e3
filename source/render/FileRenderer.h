#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <vector>

// Runs one audio file through the plug-in's own processor, in host-sized blocks, and writes the
// result to a temporary file beside the output, renamed over the output's name in one step once it
// is complete (so that the name never holds half a file), with what the input carried besides its
// samples where the output's format takes it. The input is only read; that the output is none of the
// run's inputs is the caller's to make sure (RenderPlan).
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
        juce::int64 samplesPastFullScale = 0; // clipped in an integer output, kept as they are in a float one
        bool floatOutput = false;
        juce::int64 damagedSamples = 0; // not finite numbers, or far beyond any level: shaped as silence
        juce::StringArray leftBehind;   // what the input carried that its output could not, in words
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

    // Shapes one file into output; progress (0 … 1) is updated as it goes.
    Result render(const juce::File& input, const juce::File& output, std::atomic<float>& progress) const;

private:
    // Whether the output is a WAV file whatever the input: float output, or a format read only.
    bool writesWav(const juce::File& input) const;

    Settings settings;
};
