// The LV2 plug-in instantiated with the options real hosts send: the maximum block length as an
// atom:Int of 4 bytes, as one of 8 bytes (Audacity, from a size_t), as an atom:Long; and with what a
// careless host might send instead (a length of another type, none, a nonsensical length or sample
// rate). Every one instantiates, never refusing the plug-in for it, and shapes audio exactly as the
// plug-in's processor does (which the VST3 runs) at the host's rate, or at the 48 kHz it falls back to
// when the host's rate is nonsense.

#include "Lv2Instance.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr int bufferFrames = 1024, block = 256;

struct OptionCase
{
    const char* what;
    double sampleRate;
    Lv2BlockLengthOption blockLength;
    double rateTaken; // the host's rate, or the fallback
};

// The plug-in's processor in blocks of the runs' length, with attack +100 % from its first block.
class Reference
{
public:
    explicit Reference(double rate)
    {
        processor.prepareToPlay(rate, block);
        setParameter(processor, ParamIds::attack, 100.0f);
    }

    // The run's output for the input the instance was given.
    std::vector<std::vector<float>> process(const Lv2Instance& instance)
    {
        juce::AudioBuffer<float> buffer(Lv2Instance::channels, block);
        for (int c = 0; c < Lv2Instance::channels; ++c)
            buffer.copyFrom(c, 0, instance.input(c).data(), block);
        juce::MidiBuffer midi;
        processor.processBlock(buffer, midi);
        std::vector<std::vector<float>> out;
        for (int c = 0; c < Lv2Instance::channels; ++c)
            out.emplace_back(buffer.getReadPointer(c), buffer.getReadPointer(c) + block);
        return out;
    }

private:
    VorlanPulvexProcessor processor;
};
} // namespace

TEST(Lv2HostOptions, EveryBlockLengthFormAndNonsenseInstantiatesAndShapesAsTheProcessorDoes)
{
    using Form = Lv2BlockLengthForm;
    constexpr double fallbackRate = 48000.0;
    const OptionCase cases[] = {
        { "a 4-byte atom:Int", 48000.0, { Form::int32, 0 }, 48000.0 },
        { "an 8-byte atom:Int (Audacity)", 44100.0, { Form::int64AsInt, 0 }, 44100.0 },
        { "an atom:Long", 96000.0, { Form::long64, 0 }, 96000.0 },
        { "an atom:Float", 44100.0, { Form::float32, 0 }, 44100.0 },
        { "no block length", 44100.0, { Form::missing, 0 }, 44100.0 },
        { "a negative block length", 44100.0, { Form::int32, -512 }, 44100.0 },
        { "a block length of 2^40", 44100.0, { Form::long64, int64_t { 1 } << 40 }, 44100.0 },
        { "a sample rate of 0", 0.0, { Form::int32, 0 }, fallbackRate },
        { "a negative sample rate", -44100.0, { Form::int32, 0 }, fallbackRate },
        { "a sample rate that is not a number", std::numeric_limits<double>::quiet_NaN(), { Form::int32, 0 }, fallbackRate },
        { "an infinite sample rate", std::numeric_limits<double>::infinity(), { Form::int64AsInt, 0 }, fallbackRate },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Lv2Instance> plugin;
        try
        {
            plugin = std::make_unique<Lv2Instance>(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, c.sampleRate, bufferFrames, c.blockLength);
        }
        catch (const std::exception& refused)
        {
            ADD_FAILURE() << refused.what();
            continue;
        }
        Reference reference(c.rateTaken);
        plugin->port("attack") = 100.0f;
        for (int run = 0; run < 8; ++run)
        {
            plugin->run(block);
            const auto expected = reference.process(*plugin);
            for (int channel = 0; channel < Lv2Instance::channels; ++channel)
                ASSERT_EQ(std::vector<float>(plugin->output(channel).begin(), plugin->output(channel).begin() + block),
                          expected[static_cast<size_t>(channel)])
                    << "run " << run << ", channel " << channel;
        }
    }
}
