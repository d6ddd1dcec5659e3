// The LV2 plug-in's run, as a bare host calls it, answers requests for its values without
// allocating, locking or waiting.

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
