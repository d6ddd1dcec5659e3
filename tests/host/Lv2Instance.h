#pragma once

#include <lv2/atom/forge.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// How a host's options give the maximum block length: an atom:Int of 4 bytes (as most hosts do), one
// of 8 bytes (from a size_t, as Audacity does), an atom:Long, an atom:Float (which no host should
// send), or not at all.
enum class Lv2BlockLengthForm
{
    int32,
    int64AsInt,
    long64,
    float32,
    missing
};

struct Lv2BlockLengthOption
{
    Lv2BlockLengthForm form;
    int64_t value; // 0: the instance's maxBlock
};

// The built LV2 plug-in run the way a bare host runs it, without JUCE's hosting in between: the
// module is loaded and instantiated with the features the plug-in requires, messages are written
// into its control port's sequence, and what it writes to its notify port is read back. Tests can
// so send what real hosts send (and what no well-behaved host would), and see the answer of the run
// that received it.
class Lv2Instance
{
public:
    static constexpr int channels = 2;

    // The plug-in's buffers hold maxBlock frames; the options say what blockLength holds.
    Lv2Instance(const std::string& bundle, const std::string& pluginUri, double sampleRate, int maxBlock,
                Lv2BlockLengthOption blockLength = { Lv2BlockLengthForm::int32, 0 });
    ~Lv2Instance();

    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    LV2_URID map(const std::string& uri);
    std::string unmap(LV2_URID urid) const;
    // The URI of one of the plug-in's parameters, from its ID.
    std::string parameterUri(const std::string& id) const { return pluginUri + ":" + id; }
    LV2_URID parameter(const std::string& id) { return map(parameterUri(id)); }
    const std::string& uri() const { return pluginUri; }

    // Messages for the next run. Each is written as one event at frame 0.
    // A property's value in a message: a URID, a whole number, a number or text.
    using Value = std::variant<LV2_URID, int32_t, float, std::string>;
    // An object of the given type with these properties (key and value), as sent (malformed or not).
    void sendObject(LV2_URID type, const std::vector<std::pair<LV2_URID, Value>>& properties);
    void sendGet() { sendObject(urids.get, {}); }
    void sendGet(LV2_URID property) { sendObject(urids.get, { { urids.property, property } }); }
    void sendSet(LV2_URID property, float value)
    {
        sendObject(urids.set, { { urids.property, property }, { urids.value, value } });
    }
    // The parameters' control ports, by symbol: what the host holds in them, written before a run.
    float& port(const std::string& symbol);

    // An event of the given type whose body is the given bytes, as sent (malformed or not).
    void sendRawEvent(LV2_URID type, const std::vector<uint8_t>& body);

    // Runs one block over a sine burst and returns the parameter values the plug-in reported in it,
    // in its order, by URI. The three steps are there apart too, so that a test can watch the
    // plug-in's own run alone.
    std::vector<std::pair<std::string, float>> run(int frames);
    void prepareRun(int frames);
    void runPlugin(int frames);
    std::vector<std::pair<std::string, float>> collectReports();
    const std::vector<float>& input(int channel) const { return inputs[static_cast<size_t>(channel)]; }
    const std::vector<float>& output(int channel) const { return outputs[static_cast<size_t>(channel)]; }
    // Deactivates and activates the instance, as a host does to flush it before an export; the
    // input starts again from its beginning.
    void reactivate();
    bool outputIsFinite() const;

    // The plug-in's state, through its state interface, as a host saves and loads it with a project.
    std::string saveState();
    void restoreState(const std::string& state);

private:
    void startSequence();
    void beginMessage() { lv2_atom_forge_frame_time(&inputForge, 0); }
    const std::string* uriOf(LV2_URID urid) const;
    static LV2_URID mapCallback(LV2_URID_Map_Handle handle, const char* uri);
    static const char* unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid);

    std::string pluginUri;
    void* module = nullptr;
    const LV2_Descriptor* descriptor = nullptr;
    LV2_Handle handle = nullptr;
    std::vector<std::string> uris; // a URID is its index plus one
    struct
    {
        LV2_URID chunk, object, urid, floatType, get, set, property, value;
    } urids {};

    LV2_URID_Map mapFeatureData { this, mapCallback };
    LV2_URID_Unmap unmapFeatureData { this, unmapCallback };
    int32_t blockLength32 = 0;
    int64_t blockLength64 = 0;
    float blockLengthFloat = 0.0f;
    std::vector<LV2_Options_Option> options;
    std::vector<LV2_Feature> featureData;
    std::vector<const LV2_Feature*> features;

    std::vector<std::vector<float>> inputs, outputs;
    float latency = 0.0f, freeWheeling = 0.0f, enabled = 1.0f;
    struct ParameterPort
    {
        const char* symbol;
        float value; // from the port's default, as a host connects it
    };
    std::array<ParameterPort, 5> parameterPorts { { { "attack", 0.0f }, { "sustain", 0.0f }, { "speed", 50.0f },
                                                    { "outputTrim", 0.0f }, { "bypass", 0.0f } } };
    std::vector<uint64_t> inputSequence, outputSequence; // 64-bit words keep atoms aligned
    LV2_Atom_Forge inputForge {};
    LV2_Atom_Forge_Frame sequenceFrame {};
    uint64_t framesRun = 0;
};
