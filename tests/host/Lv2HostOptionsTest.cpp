// The LV2 plug-in instantiated with the options real hosts send: the maximum block length as an
// atom:Int of 4 bytes, as one of 8 bytes (Audacity, from a size_t), as an atom:Long; and with what a
// careless host might send instead (a length of another type, none, a nonsensical length or sample
// rate). Every one instantiates and shapes audio, never refusing the plug-in for it.

#include "Lv2Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr int bufferFrames = 1024, block = 256;

struct OptionCase
{
    const char* what;
    double sampleRate;
    Lv2BlockLengthOption blockLength;
};
} // namespace

TEST(Lv2HostOptions, EveryBlockLengthFormAndNonsenseInstantiatesAndShapes)
{
    using Form = Lv2BlockLengthForm;
    const OptionCase cases[] = {
        { "a 4-byte atom:Int", 48000.0, { Form::int32, 0 } },
        { "an 8-byte atom:Int (Audacity)", 44100.0, { Form::int64AsInt, 0 } },
        { "an atom:Long", 96000.0, { Form::long64, 0 } },
        { "an atom:Float", 48000.0, { Form::float32, 0 } },
        { "no block length", 48000.0, { Form::missing, 0 } },
        { "a negative block length", 48000.0, { Form::int32, -512 } },
        { "a block length of 2^40", 48000.0, { Form::long64, int64_t { 1 } << 40 } },
        { "a sample rate of 0", 0.0, { Form::int32, 0 } },
        { "a negative sample rate", -44100.0, { Form::int32, 0 } },
        { "a sample rate that is not a number", std::numeric_limits<double>::quiet_NaN(), { Form::int32, 0 } },
        { "an infinite sample rate", std::numeric_limits<double>::infinity(), { Form::int64AsInt, 0 } },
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
        plugin->sendSet(plugin->parameter("attack"), 100.0f);
        double energy = 0.0;
        for (int run = 0; run < 8; ++run)
        {
            plugin->run(block);
            for (int channel = 0; channel < Lv2Instance::channels; ++channel)
                for (int i = 0; i < block; ++i)
                {
                    const float sample = plugin->output(channel)[static_cast<size_t>(i)];
                    ASSERT_TRUE(std::isfinite(sample));
                    energy += static_cast<double>(sample) * sample;
                }
        }
        EXPECT_GT(energy, 0.0) << "no audio came out";
    }
}
