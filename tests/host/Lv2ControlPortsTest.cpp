// The LV2 plug-in's parameters as control ports, run by a bare host: what a host writes into a port
// sets the parameter in the next run (whatever it writes, the audio stays finite), a restored state
// stands until the host moves a port, and a state saved by the first LV2 release still restores.

#include "Lv2Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

std::unique_ptr<Lv2Instance> load() { return std::make_unique<Lv2Instance>(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, rate, 1024); }

using Values = std::map<std::string, float>;

const Values saved { { "attack", 50.0f }, { "sustain", -25.0f }, { "speed", 20.0f }, { "outputTrim", -3.5f }, { "bypass", 0.0f } };

// The values the plug-in holds, as it answers a host's request for them.
Values currentValues(Lv2Instance& plugin)
{
    plugin.sendGet();
    Values values;
    const std::string prefix = plugin.uri() + ":";
    for (const auto& [uri, value] : plugin.run(block))
        values[uri.substr(prefix.size())] = value;
    return values;
}

void writePorts(Lv2Instance& plugin, const Values& values)
{
    for (const auto& [symbol, value] : values)
        plugin.port(symbol) = value;
}

// The state string of a state file as hosts save one (the plug-in's one property).
std::string stateStringIn(const std::string& path)
{
    std::ifstream file(path);
    const std::string text { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    const std::string key = ":StateString> \"";
    const auto start = text.find(key);
    if (start == std::string::npos)
        return {};
    const auto end = text.find('"', start + key.size());
    return text.substr(start + key.size(), end - start - key.size());
}
} // namespace

// A host sets the values by writing the ports; the plug-in takes them in the next run, saves them in
// its state, and another instance restores them from it.
TEST(Lv2ControlPorts, PortsSetTheValuesThatTheStateKeeps)
{
    const auto plugin = load();
    writePorts(*plugin, saved);
    plugin->run(block);
    EXPECT_TRUE(plugin->run(block).empty()) << "a host's own setting is not reported back";
    EXPECT_EQ(currentValues(*plugin), saved);

    const auto reloaded = load();
    reloaded->restoreState(plugin->saveState());
    EXPECT_EQ(currentValues(*reloaded), saved);
}

// A host may write anything into a control port: a value out of the range is brought to its nearer
// end, one that is not a finite number leaves the last good value standing, and the audio stays finite.
TEST(Lv2ControlPorts, OutOfRangeValuesAreClampedAndNonNumbersHeld)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* symbol;
        float written, expected;
    };
    const Case cases[] = {
        { "attack", 1000.0f, 100.0f },        { "attack", -1.0e30f, -100.0f },    { "speed", -5.0f, 0.0f },
        { "outputTrim", 40.0f, 12.0f },       { "bypass", 7.0f, 1.0f },           { "attack", nan, saved.at("attack") },
        { "sustain", -nan, saved.at("sustain") }, { "speed", infinity, saved.at("speed") },
        { "outputTrim", -infinity, saved.at("outputTrim") },
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(std::string(testCase.symbol) + " written as " + std::to_string(testCase.written));
        const auto plugin = load();
        writePorts(*plugin, saved);
        plugin->run(block);
        plugin->port(testCase.symbol) = testCase.written;
        plugin->run(block);
        EXPECT_TRUE(plugin->outputIsFinite());
        auto expected = saved;
        expected[testCase.symbol] = testCase.expected;
        EXPECT_EQ(currentValues(*plugin), expected);
        EXPECT_TRUE(plugin->outputIsFinite());
    }
}

// A host that restores a project, or a preset's state, may leave its ports as they were: the
// restored values stand, and only a port the host then moves changes its parameter. The state comes
// from a project saved by the first LV2 release, which described the parameters as patch properties.
TEST(Lv2ControlPorts, ARestoredStateStandsUntilTheHostMovesAPort)
{
    const auto fromRelease = stateStringIn(PULVEX_LV2_COMPAT_STATE);
    ASSERT_FALSE(fromRelease.empty());

    const auto plugin = load();
    writePorts(*plugin, { { "attack", -80.0f }, { "sustain", 70.0f }, { "speed", 90.0f }, { "outputTrim", 6.0f } });
    plugin->run(block);
    plugin->restoreState(fromRelease + '\0'); // stored as the host keeps it, with its terminating zero
    plugin->run(block);
    EXPECT_EQ(currentValues(*plugin), saved);

    plugin->port("attack") = 10.0f;
    plugin->run(block);
    auto expected = saved;
    expected["attack"] = 10.0f;
    EXPECT_EQ(currentValues(*plugin), expected);
}
