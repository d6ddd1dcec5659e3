#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

// Writes shaped blocks to an output file's writer, as whole numbers or as floats. An integer output
// takes each sample rounded to its nearest step and clipped to full scale, so that neutral settings
// give an integer file back bit for bit. Samples past full scale are counted, in either kind of output.
class ShapedSampleWriter
{
public:
    // bits: the output's integer depth (8 to 24), or 0 for float output.
    ShapedSampleWriter(juce::AudioFormatWriter& writer, int channels, int bits, int maxBlockSize);

    // Writes the first n frames of shaped (n at most maxBlockSize).
    bool write(const juce::AudioBuffer<float>& shaped, int n);
    bool writeSilence(int n);

    juce::int64 getSamplesPastFullScale() const noexcept { return pastFullScale; }

private:
    juce::AudioFormatWriter& writer;
    const int bits;
    std::vector<std::vector<int>> integers;
    std::vector<const int*> pointers;
    juce::AudioBuffer<float> silence;
    juce::int64 pastFullScale = 0;
};
