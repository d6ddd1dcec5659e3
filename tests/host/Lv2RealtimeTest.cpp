// The LV2 plug-in's run, as a bare host calls it, answers requests for its values and takes the
// values of its control ports without allocating, locking or waiting.

#include "Lv2Instance.h"
#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

TEST(Lv2Realtime, AnsweringAGetAddsNothingToTheRun)
{
    Lv2Instance plugin(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, 48000.0, 1024);
    plugin.sendSet(plugin.parameter("attack"), 40.0f);
    plugin.run(256);

    // The framework's wrapper takes its callback lock in every run, uncontended, to keep state
    // restores out of a running block. A run with no messages counts it: the baseline. That the
    // guard sees it at all shows it watches calls made inside the module.
    RealtimeGuard::clear();
    plugin.prepareRun(256);
    {
        RealtimeGuard guard;
        plugin.runPlugin(256);
    }
    const int baseline = RealtimeGuard::violations();
    EXPECT_EQ(RealtimeGuard::firstViolation(), "pthread_mutex_lock");
    EXPECT_TRUE(plugin.collectReports().empty());

    for (int request = 0; request < 50; ++request)
    {
        RealtimeGuard::clear();
        plugin.sendGet();
        plugin.sendGet(plugin.parameter("speed"));
        plugin.prepareRun(256);
        {
            RealtimeGuard guard;
            plugin.runPlugin(256);
        }
        ASSERT_EQ(RealtimeGuard::violations(), baseline) << "first: " << RealtimeGuard::firstViolation();
        ASSERT_EQ(plugin.collectReports().size(), 5u);
    }
}

// A host moving every control port in every run (automation): the run takes the values without
// allocating, waiting or doing I/O. The one kind of call it adds is the framework's uncontended lock
// on a parameter's listeners, which each of its wrappers takes when a host sets a parameter.
TEST(Lv2Realtime, TakingMovedPortsAllocatesAndWaitsForNothing)
{
    Lv2Instance plugin(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, 48000.0, 1024);
    plugin.run(256);

    for (int run = 0; run < 50; ++run)
    {
        RealtimeGuard::clear();
        plugin.port("attack") = static_cast<float>(run * 4 - 100);
        plugin.port("sustain") = static_cast<float>(100 - run * 4);
        plugin.port("speed") = static_cast<float>(run * 2);
        plugin.port("outputTrim") = -0.5f * static_cast<float>(run % 24);
        plugin.port("bypass") = static_cast<float>(run % 2);
        plugin.prepareRun(256);
        {
            RealtimeGuard guard;
            plugin.runPlugin(256);
        }
        ASSERT_EQ(RealtimeGuard::violationsBesidesMutexLocks(), 0) << "first: " << RealtimeGuard::firstViolation();
        EXPECT_TRUE(plugin.collectReports().empty()) << "a host's own setting is not reported back";
    }

    plugin.sendGet(plugin.parameter("attack"));
    EXPECT_EQ(plugin.run(256), (std::vector<std::pair<std::string, float>> { { plugin.parameterUri("attack"), 96.0f } }));
}
