// The LV2 plug-in's activations, run by a bare host: what a host writes into the control ports
// before the first run applies from that run's first sample, and every activation starts clean, so
// that the same input after one gives the same output whatever played before it.

#include "Lv2Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

std::unique_ptr<Lv2Instance> load() { return std::make_unique<Lv2Instance>(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, rate, 1024); }

// Channel 0 of the given number of runs, one after another.
std::vector<float> play(Lv2Instance& plugin, int runs)
{
    std::vector<float> out;
    for (int i = 0; i < runs; ++i)
    {
        plugin.run(block);
        out.insert(out.end(), plugin.output(0).begin(), plugin.output(0).begin() + block);
    }
    return out;
}
} // namespace

// A host that renders with a fresh instance writes its settings into the ports and runs: there is
// no earlier output for the trim to glide from.
TEST(Lv2Activation, PortsWrittenBeforeTheFirstRunApplyFromItsFirstSample)
{
    for (const bool flushedFirst : { false, true })
    {
        SCOPED_TRACE(flushedFirst ? "after a deactivate and an activate" : "fresh");
        auto plugin = load();
        if (flushedFirst)
            plugin->reactivate();
        plugin->port("outputTrim") = -12.0f;
        plugin->run(block);
        const float gain = std::pow(10.0f, -12.0f / 20.0f);
        for (int c = 0; c < Lv2Instance::channels; ++c)
            for (int i = 0; i < block; ++i)
                ASSERT_NEAR(plugin->output(c)[static_cast<size_t>(i)], plugin->input(c)[static_cast<size_t>(i)] * gain, 1e-6f)
                    << "channel " << c << ", sample " << i;
    }
}

// Hits raised by +100 % attack and a trim: the envelopes, the gain and the ramps of what played
// before an activation never reach the output after it.
TEST(Lv2Activation, TheSameInputAfterAnActivationGivesTheSameOutputWhateverPlayedBefore)
{
    auto reference = load();
    reference->port("attack") = 100.0f;
    reference->port("outputTrim") = -6.0f;
    const auto fresh = play(*reference, 40);

    for (const int runsBefore : { 1, 3, 37, 90 })
    {
        SCOPED_TRACE(std::to_string(runsBefore) + " runs before the activation");
        auto plugin = load();
        plugin->port("attack") = 100.0f;
        plugin->port("sustain") = runsBefore % 2 == 0 ? -100.0f : 100.0f;
        play(*plugin, runsBefore);
        plugin->port("sustain") = 0.0f;
        plugin->port("outputTrim") = -6.0f;
        plugin->reactivate();
        EXPECT_EQ(play(*plugin, 40), fresh);
    }
}
