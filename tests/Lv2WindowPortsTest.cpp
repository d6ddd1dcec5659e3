// The LV2 window's link to the host's control ports: a change made in the window reaches the host
// through the UI's write function, once, and a port the host changes shows in the window without
// being written back.

#include "lv2/Lv2ControlPorts.h"
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

namespace
{
constexpr int firstPort = 9;

struct WindowWithHost
{
    VorlanPulvexProcessor processor;
    std::vector<std::pair<uint32_t, float>> written;
    Lv2WindowPorts ports { processor, firstPort, [this](uint32_t port, float value) { written.emplace_back(port, value); } };

    juce::RangedAudioParameter& parameter(const char* id) { return *processor.parameters.getParameter(id); }
    void hostWrites(uint32_t port, float value) { ports.portChanged(port, sizeof(float), 0, &value); }
};
} // namespace

TEST(Lv2WindowPorts, WindowChangesReachTheHostOnce)
{
    WindowWithHost window;
    window.ports.writeChanges();
    EXPECT_EQ(window.written.size(), 5u) << "the host first hears every value";
    window.written.clear();

    auto& attack = window.parameter(ParamIds::attack);
    attack.setValueNotifyingHost(attack.convertTo0to1(40.0f)); // a knob moved in the window
    window.ports.writeChanges();
    window.ports.writeChanges();
    EXPECT_EQ(window.written, (std::vector<std::pair<uint32_t, float>> { { firstPort, 40.0f } }));
}

TEST(Lv2WindowPorts, HostChangesShowInTheWindowAndAreNotWrittenBack)
{
    WindowWithHost window;
    window.ports.writeChanges();
    window.written.clear();

    window.hostWrites(firstPort + 3, -7.5f); // outputTrim
    EXPECT_FLOAT_EQ(window.parameter(ParamIds::outputTrim).convertFrom0to1(window.parameter(ParamIds::outputTrim).getValue()), -7.5f);
    window.ports.writeChanges();
    EXPECT_TRUE(window.written.empty());

    // What is no value of a port of ours changes nothing: another port, another format or size, a
    // value that is not a number.
    const float value = 30.0f;
    const double wide = 30.0;
    window.ports.portChanged(firstPort - 1, sizeof(float), 0, &value);
    window.ports.portChanged(firstPort + 5, sizeof(float), 0, &value);
    window.ports.portChanged(firstPort, sizeof(float), 1, &value);
    window.ports.portChanged(firstPort, sizeof(double), 0, &wide);
    window.hostWrites(firstPort + 2, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(window.parameter(ParamIds::attack).getValue(), 0.5f);
    EXPECT_EQ(window.parameter(ParamIds::speed).getValue(), 0.5f);
    window.ports.writeChanges();
    EXPECT_TRUE(window.written.empty());
}
