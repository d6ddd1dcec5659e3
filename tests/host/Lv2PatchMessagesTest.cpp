// The LV2 plug-in's answers to the patch messages hosts send on its control port: a patch:Get is
// answered with the current values in the run that receives it, whether the values came from the
// host, a loaded project or a preset; requests and settings it cannot honour change nothing.

#include "Lv2Instance.h"

#include <lv2/atom/atom.h>
#include <lv2/patch/patch.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 256;

using Reports = std::vector<std::pair<std::string, float>>;

std::unique_ptr<Lv2Instance> load() { return std::make_unique<Lv2Instance>(PULVEX_LV2_BUNDLE, PULVEX_LV2_URI, rate, 1024); }

// The values a project saved, in each parameter's own units.
const std::map<std::string, float> saved { { "attack", 50.0f }, { "sustain", -25.0f }, { "speed", 20.0f },
                                           { "outputTrim", -3.5f }, { "bypass", 0.0f } };

std::map<std::string, float> byUri(const Lv2Instance& plugin, const std::map<std::string, float>& byId)
{
    std::map<std::string, float> result;
    for (const auto& [id, value] : byId)
        result[plugin.parameterUri(id)] = value;
    return result;
}

std::map<std::string, float> asMap(const Reports& reports)
{
    std::map<std::string, float> result;
    for (const auto& [uri, value] : reports)
        EXPECT_TRUE(result.emplace(uri, value).second) << uri << " reported twice in one run";
    return result;
}

void setFromHost(Lv2Instance& plugin, const std::map<std::string, float>& values)
{
    for (const auto& [id, value] : values)
        plugin.sendSet(plugin.parameter(id), value);
    plugin.run(block);
}
} // namespace

// What a host sees after loading a project: the plug-in restored its state, and the host asks for
// the values to show them. The answer comes in the run that carries the request, and only then.
TEST(Lv2PatchMessages, AGetIsAnsweredWithEveryCurrentValueInTheSameRun)
{
    const auto original = load();
    setFromHost(*original, saved);
    const auto project = original->saveState();

    const auto reloaded = load();
    reloaded->restoreState(project);
    EXPECT_TRUE(reloaded->run(block).empty()) << "nothing is reported unasked: the values are control ports";

    reloaded->sendGet();
    EXPECT_EQ(asMap(reloaded->run(block)), byUri(*reloaded, saved));
    EXPECT_TRUE(reloaded->run(block).empty()) << "a request is answered once";

    // A host that set the values itself hears them back when it asks, though the plug-in never
    // echoes a host's own setting unasked.
    const auto fresh = load();
    setFromHost(*fresh, saved);
    EXPECT_TRUE(fresh->run(block).empty());
    fresh->sendGet();
    EXPECT_EQ(asMap(fresh->run(block)), byUri(*fresh, saved));
}

// A request for one property is answered for that property alone, one naming the plug-in as its
// subject as one without a subject, and one in the older blank-object form as one in the current.
TEST(Lv2PatchMessages, AGetForOnePropertyIsAnsweredForItAlone)
{
    const auto plugin = load();
    setFromHost(*plugin, saved);
    for (const auto& [id, value] : saved)
    {
        plugin->sendGet(plugin->parameter(id));
        EXPECT_EQ(plugin->run(block), (Reports { { plugin->parameterUri(id), value } })) << id;
    }

    plugin->sendObject(plugin->map(LV2_PATCH__Get), { { plugin->map(LV2_PATCH__subject), plugin->map(plugin->uri()) } });
    EXPECT_EQ(plugin->run(block).size(), saved.size());

    LV2_Atom_Object_Body blankGet { 0, plugin->map(LV2_PATCH__Get) };
    std::vector<uint8_t> body(sizeof(blankGet));
    std::memcpy(body.data(), &blankGet, sizeof(blankGet));
    plugin->sendRawEvent(plugin->map(LV2_ATOM__Blank), body);
    EXPECT_EQ(plugin->run(block).size(), saved.size());
}

// Requests it cannot honour and settings that are not values are ignored: nothing is answered,
// nothing changes, and the audio stays finite.
TEST(Lv2PatchMessages, MalformedOrForeignMessagesChangeNothing)
{
    struct Case
    {
        const char* what;
        void (*send)(Lv2Instance&);
    };
    const Case cases[] = {
        { "a Get for a property the plug-in lacks",
          [](Lv2Instance& plugin) { plugin.sendGet(plugin.parameter("loudness")); } },
        { "a Get whose property is a number, not a URID",
          [](Lv2Instance& plugin) { plugin.sendObject(plugin.map(LV2_PATCH__Get), { { plugin.map(LV2_PATCH__property), 1 } }); } },
        { "a Get about another subject",
          [](Lv2Instance& plugin) {
              plugin.sendObject(plugin.map(LV2_PATCH__Get), { { plugin.map(LV2_PATCH__subject), plugin.map("urn:another:plugin") } });
          } },
        { "an object too short to hold its type",
          [](Lv2Instance& plugin) { plugin.sendRawEvent(plugin.map(LV2_ATOM__Object), { 0, 0, 0, 0 }); } },
        { "a Set of a number that is not one",
          [](Lv2Instance& plugin) { plugin.sendSet(plugin.parameter("attack"), std::numeric_limits<float>::quiet_NaN()); } },
        { "a Set of an infinite output trim",
          [](Lv2Instance& plugin) { plugin.sendSet(plugin.parameter("outputTrim"), std::numeric_limits<float>::infinity()); } },
        { "a Set without a value",
          [](Lv2Instance& plugin) {
              plugin.sendObject(plugin.map(LV2_PATCH__Set), { { plugin.map(LV2_PATCH__property), plugin.parameter("sustain") } });
          } },
        { "a Set whose value is text",
          [](Lv2Instance& plugin) {
              plugin.sendObject(plugin.map(LV2_PATCH__Set), { { plugin.map(LV2_PATCH__property), plugin.parameter("speed") },
                                                              { plugin.map(LV2_PATCH__value), std::string("fast") } });
          } },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.what);
        const auto plugin = load();
        setFromHost(*plugin, saved);
        testCase.send(*plugin);
        EXPECT_TRUE(plugin->run(block).empty()) << "nothing is answered";
        EXPECT_TRUE(plugin->outputIsFinite());
        for (int i = 0; i < 20; ++i)
            plugin->run(block);
        EXPECT_TRUE(plugin->outputIsFinite());
        plugin->sendGet();
        EXPECT_EQ(asMap(plugin->run(block)), byUri(*plugin, saved)) << "the values are as they were";
    }
}
