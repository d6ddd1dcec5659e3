/*
 * Counts samples beyond full scale, then passes each block to the format writer: straight through
 * for float output, or converted into int buffers allocated once at construction. Blocks and
 * silence alike must fit the size given there, since nothing grows later.
 */
#include "render/ShapedSampleWriter.h"

#include "render/IntegerSamples.h"

#include <cmath>

ShapedSampleWriter::ShapedSampleWriter(juce::AudioFormatWriter& w, int channels, int integerBits, int maxBlockSize)
    : writer(w), bits(integerBits),
      integers(static_cast<size_t>(channels), std::vector<int>(static_cast<size_t>(maxBlockSize), 0)),
      silence(channels, maxBlockSize)
{
    // Taken once, as the inner vectors are never resized and so their storage stays put.
    for (const auto& channel : integers)
        pointers.push_back(channel.data());
    pointers.push_back(nullptr); // the writers read the channels up to a null pointer
    silence.clear();
}

bool ShapedSampleWriter::write(const juce::AudioBuffer<float>& shaped, int n)
{
    // Runs before the output kinds part; exactly 1.0 or -1.0 is not counted.
    for (int c = 0; c < shaped.getNumChannels(); ++c)
        for (int i = 0; i < n; ++i)
            pastFullScale += std::abs(shaped.getSample(c, i)) > 1.0f ? 1 : 0;
    if (bits == 0)
        return writer.writeFromAudioSampleBuffer(shaped, 0, n);

    for (int c = 0; c < shaped.getNumChannels(); ++c)
    {
        const float* from = shaped.getReadPointer(c);
        auto& to = integers[static_cast<size_t>(c)];
        for (int i = 0; i < n; ++i)
            to[static_cast<size_t>(i)] = IntegerSamples::fromFloat(from[i], bits);
    }
    return writer.write(pointers.data(), n);
}

bool ShapedSampleWriter::writeSilence(int n)
{
    return writer.writeFromAudioSampleBuffer(silence, 0, n);
}
