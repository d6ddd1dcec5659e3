/*
 * Loads an LV2 module, instantiates the plug-in found by its URI and connects its ports once to
 * buffers this object owns. Messages are forged straight into the control port's sequence, which
 * stays open from one collectReports (at first, the constructor) to the next prepareRun, so they
 * must be sent in that span. A run then closes the sequence, fills the audio input, calls the
 * plug-in and reads its notify sequence back. One URI table serves the plug-in's map and unmap
 * features, the forge and the callers, so a URID means the same to them all.
 */
#include "Lv2Instance.h"

#include <lv2/atom/util.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/patch/patch.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>

namespace
{
// The ports in the order the wrapper writes them into dsp.ttl: the audio inputs, the audio
// outputs, then its control and notify sequences, latency, free-wheeling and enabled, and the
// parameters' control ports (Lv2Instance::parameterPorts).
constexpr uint32_t firstInputPort = 0, firstOutputPort = 2, controlPort = 4, notifyPort = 5, latencyPort = 6,
                   freeWheelingPort = 7, enabledPort = 8, firstParameterPort = 9;
constexpr size_t sequenceBytes = 65536;

// Looks only at the top level of the bundle and takes the first .so it meets. Directory order is
// unspecified, so a bundle should hold just one module.
std::string moduleIn(const std::string& bundle)
{
    for (const auto& entry : std::filesystem::directory_iterator(bundle))
        if (entry.path().extension() == ".so")
            return entry.path().string();
    throw std::runtime_error("no module in " + bundle);
}

// The state's entries by key: each value and its type.
using StateEntries = std::map<LV2_URID, std::pair<std::string, LV2_URID>>;
} // namespace

Lv2Instance::Lv2Instance(const std::string& bundle, const std::string& uri, double sampleRate, int maxBlock,
                         Lv2BlockLengthOption blockLength)
    : pluginUri(uri)
{
    // RTLD_NOW resolves the module's functions here, so a missing one fails the load and not a
    // later run. RTLD_LOCAL keeps its symbols from resolving those of libraries loaded afterwards.
    module = dlopen(moduleIn(bundle).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        throw std::runtime_error(std::string("cannot load the module: ") + dlerror());
    const auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(module, "lv2_descriptor"));
    // The module lists its plug-ins by index and returns null past the last. Without an entry
    // function the loop is never entered, and the null descriptor is reported below.
    for (uint32_t index = 0; entry != nullptr && descriptor == nullptr; ++index)
    {
        const auto* candidate = entry(index);
        if (candidate == nullptr)
            break;
        if (pluginUri == candidate->URI)
            descriptor = candidate;
    }
    if (descriptor == nullptr)
        throw std::runtime_error("the module describes no plug-in " + pluginUri);

    // A value of 0 stands for maxBlock, so an actual length of 0 cannot be offered; other values,
    // such as -512, pass unchanged. A length of 2^40 stays whole in the 64-bit copy but does not
    // fit the 32-bit one.
    const int64_t length = blockLength.value != 0 ? blockLength.value : maxBlock;
    blockLength32 = static_cast<int32_t>(length);
    blockLength64 = length;
    blockLengthFloat = static_cast<float>(length);
    // An option holds only a pointer to its value, which is why the three copies of the length are
    // members and not locals. Size and type are given separately, so an 8-byte value can be
    // labelled atom:Int.
    const auto offer = [this](uint32_t size, const char* type, const void* value) {
        options.push_back({ LV2_OPTIONS_INSTANCE, 0, map(LV2_BUF_SIZE__maxBlockLength), size, map(type), value });
    };
    if (blockLength.form == Lv2BlockLengthForm::int32)
        offer(sizeof(int32_t), LV2_ATOM__Int, &blockLength32);
    else if (blockLength.form == Lv2BlockLengthForm::int64AsInt)
        offer(sizeof(int64_t), LV2_ATOM__Int, &blockLength64);
    else if (blockLength.form == Lv2BlockLengthForm::long64)
        offer(sizeof(int64_t), LV2_ATOM__Long, &blockLength64);
    else if (blockLength.form == Lv2BlockLengthForm::float32)
        offer(sizeof(float), LV2_ATOM__Float, &blockLengthFloat);
    // The zeroed entry ends the array; with the form "missing" it is the only one. It must be
    // added before options.data() is taken below, as push_back can move the array.
    options.push_back({ LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr });
    featureData = { { LV2_URID__map, &mapFeatureData },
                    { LV2_URID__unmap, &unmapFeatureData },
                    { LV2_OPTIONS__options, options.data() },
                    { LV2_BUF_SIZE__boundedBlockLength, nullptr } };
    // The features are passed as a null-terminated array of pointers into featureData, which must
    // therefore not change from here on. saveState and restoreState pass the same array again.
    for (const auto& feature : featureData)
        features.push_back(&feature);
    features.push_back(nullptr);

    handle = descriptor->instantiate(descriptor, sampleRate, bundle.c_str(), features.data());
    if (handle == nullptr)
        throw std::runtime_error("the plug-in refused to instantiate");

    lv2_atom_forge_init(&inputForge, &mapFeatureData);
    // The values follow the order in which the struct declares its fields; changing one order
    // without the other would mix up the types without a compile error.
    urids = { map(LV2_ATOM__Chunk), map(LV2_ATOM__Object), map(LV2_ATOM__URID), map(LV2_ATOM__Float),
              map(LV2_PATCH__Get), map(LV2_PATCH__Set), map(LV2_PATCH__property), map(LV2_PATCH__value) };
    // The plug-in keeps the addresses connected below, so these buffers must not be resized
    // afterwards. They also bound a run: its frames must not exceed maxBlock.
    inputs.assign(channels, std::vector<float>(static_cast<size_t>(maxBlock)));
    outputs.assign(channels, std::vector<float>(static_cast<size_t>(maxBlock)));
    // Both sequences take 65536 bytes, which is 8192 words of 8 bytes.
    inputSequence.assign(sequenceBytes / sizeof(uint64_t), 0);
    outputSequence.assign(sequenceBytes / sizeof(uint64_t), 0);
    for (uint32_t channel = 0; channel < channels; ++channel)
    {
        descriptor->connect_port(handle, firstInputPort + channel, inputs[channel].data());
        descriptor->connect_port(handle, firstOutputPort + channel, outputs[channel].data());
    }
    descriptor->connect_port(handle, controlPort, inputSequence.data());
    descriptor->connect_port(handle, notifyPort, outputSequence.data());
    descriptor->connect_port(handle, latencyPort, &latency);
    descriptor->connect_port(handle, freeWheelingPort, &freeWheeling);
    descriptor->connect_port(handle, enabledPort, &enabled);
    for (uint32_t index = 0; index < parameterPorts.size(); ++index)
        descriptor->connect_port(handle, firstParameterPort + index, &parameterPorts[index].value);
    if (descriptor->activate != nullptr)
        descriptor->activate(handle);
    // Needs the forge and the input buffer set up above; from here on messages can be sent.
    startSequence();
}

// Checks the whole buffers and not just the last run's frames; a NaN and an infinity both fail.
bool Lv2Instance::outputIsFinite() const
{
    for (const auto& channel : outputs)
        for (const float sample : channel)
            if (!std::isfinite(sample))
                return false;
    return true;
}

// Returns the very float the port is connected to, so a value written through it is what the
// plug-in finds in its next run. Only the symbols in parameterPorts are known; latency,
// free-wheeling and enabled are not.
float& Lv2Instance::port(const std::string& symbol)
{
    for (auto& parameterPort : parameterPorts)
        if (symbol == parameterPort.symbol)
            return parameterPort.value;
    throw std::invalid_argument("no control port " + symbol);
}

Lv2Instance::~Lv2Instance()
{
    // The order matters: deactivate and cleanup are code inside the module, so it can be closed
    // only after them.
    if (handle != nullptr)
    {
        if (descriptor->deactivate != nullptr)
            descriptor->deactivate(handle);
        descriptor->cleanup(handle);
    }
    if (module != nullptr)
        dlclose(module);
}

// The same URI always gives the same URID, as entries are only ever appended. The first URI gets
// 1, because LV2 reserves 0 for "no URID".
LV2_URID Lv2Instance::map(const std::string& uri)
{
    for (size_t index = 0; index < uris.size(); ++index)
        if (uris[index] == uri)
            return static_cast<LV2_URID>(index + 1);
    uris.push_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

const std::string* Lv2Instance::uriOf(LV2_URID urid) const
{
    // URID 1 is uris[0]. Without the lower bound, 0 would wrap round to a huge index.
    return urid >= 1 && urid <= uris.size() ? &uris[urid - 1] : nullptr;
}

std::string Lv2Instance::unmap(LV2_URID urid) const
{
    const auto* uri = uriOf(urid);
    return uri != nullptr ? *uri : std::string();
}

LV2_URID Lv2Instance::mapCallback(LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<Lv2Instance*>(handle)->map(uri);
}

const char* Lv2Instance::unmapCallback(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    const auto* uri = static_cast<Lv2Instance*>(handle)->uriOf(urid);
    return uri != nullptr ? uri->c_str() : nullptr;
}

void Lv2Instance::startSequence()
{
    // Rewinds the forge to the start of the buffer, which drops the events of the run before. The
    // sequence's frame stays open, so the forge adds the size of each event written to the
    // sequence's own.
    lv2_atom_forge_set_buffer(&inputForge, reinterpret_cast<uint8_t*>(inputSequence.data()), sequenceBytes);
    lv2_atom_forge_sequence_head(&inputForge, &sequenceFrame, 0);
}

void Lv2Instance::sendObject(LV2_URID type, const std::vector<std::pair<LV2_URID, Value>>& properties)
{
    beginMessage();
    LV2_Atom_Forge_Frame object;
    lv2_atom_forge_object(&inputForge, &object, 0, type);
    for (const auto& [key, value] : properties)
    {
        lv2_atom_forge_key(&inputForge, key);
        // The variant's type decides the atom's type: an LV2_URID goes out as atom:URID, while a
        // plain 1 is an int32_t and goes out as atom:Int, even under a key that calls for a URID.
        if (const auto* urid = std::get_if<LV2_URID>(&value))
            lv2_atom_forge_urid(&inputForge, *urid);
        else if (const auto* whole = std::get_if<int32_t>(&value))
            lv2_atom_forge_int(&inputForge, *whole);
        else if (const auto* number = std::get_if<float>(&value))
            lv2_atom_forge_float(&inputForge, *number);
        else
        {
            const auto& text = std::get<std::string>(value);
            lv2_atom_forge_string(&inputForge, text.c_str(), static_cast<uint32_t>(text.size()));
        }
    }
    // Closes the object, so that the next event is no longer counted into its size. With no
    // properties it is just the object's header, as in a plain patch:Get.
    lv2_atom_forge_pop(&inputForge, &object);
}

void Lv2Instance::sendRawEvent(LV2_URID type, const std::vector<uint8_t>& body)
{
    beginMessage();
    // The header states the body's true length and the given type, without checking that they fit:
    // 4 bytes sent as an atom:Object are too few for its id and type.
    lv2_atom_forge_atom(&inputForge, static_cast<uint32_t>(body.size()), type);
    lv2_atom_forge_write(&inputForge, body.data(), static_cast<uint32_t>(body.size()));
    lv2_atom_forge_pad(&inputForge, static_cast<uint32_t>(body.size()));
}

void Lv2Instance::prepareRun(int frames)
{
    // Closes the sequence: an event written after this would not be counted in its size, and the
    // plug-in would not see it.
    lv2_atom_forge_pop(&inputForge, &sequenceFrame);
    for (int frame = 0; frame < frames; ++frame, ++framesRun)
    {
        // The burst restarts every 24000 frames, half a second at the 48 kHz assumed here whatever
        // the instance's rate. framesRun carries over between runs, so blocks of any length join
        // without a jump in phase.
        const auto seconds = static_cast<double>(framesRun % 24000) / 48000.0;
        const auto sample = static_cast<float>(0.8 * std::exp(-seconds * 30.0) * std::sin(seconds * 2000.0));
        for (auto& channel : inputs)
            channel[static_cast<size_t>(frame)] = sample;
    }

    // The notify port offers its whole buffer as an empty chunk, as the LV2 atom extension asks.
    auto* notify = reinterpret_cast<LV2_Atom*>(outputSequence.data());
    // Needed before every run, since the plug-in overwrites this header with its answer. The size
    // leaves out the header itself: 65536 - 8 = 65528 bytes.
    notify->type = urids.chunk;
    notify->size = static_cast<uint32_t>(sequenceBytes - sizeof(LV2_Atom));
}

void Lv2Instance::reactivate()
{
    if (descriptor->deactivate != nullptr)
        descriptor->deactivate(handle);
    if (descriptor->activate != nullptr)
        descriptor->activate(handle);
    framesRun = 0;
}

void Lv2Instance::runPlugin(int frames) { descriptor->run(handle, static_cast<uint32_t>(frames)); }

std::vector<std::pair<std::string, float>> Lv2Instance::collectReports()
{
    std::vector<std::pair<std::string, float>> reported;
    const auto* sequence = reinterpret_cast<const LV2_Atom_Sequence*>(outputSequence.data());
    LV2_ATOM_SEQUENCE_FOREACH(sequence, event)
    {
        if (event->body.type != urids.object)
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(&event->body);
        if (object->body.otype != urids.set)
            continue;
        const LV2_Atom* property = nullptr;
        const LV2_Atom* value = nullptr;
        // Leaves a pointer null when the object lacks that key; the closing 0 ends the list of
        // keys. A patch:Set that fails the check below throws, while other events are skipped.
        lv2_atom_object_get(object, urids.property, &property, urids.value, &value, 0);
        if (property == nullptr || value == nullptr || property->type != urids.urid || value->type != urids.floatType)
            throw std::runtime_error("the plug-in wrote a patch:Set without a property or a float value");
        reported.emplace_back(unmap(reinterpret_cast<const LV2_Atom_URID*>(property)->body),
                              reinterpret_cast<const LV2_Atom_Float*>(value)->body);
    }
    // Opens an empty sequence for the next run's messages, which also keeps this run's from being
    // sent twice.
    startSequence();
    return reported;
}

std::vector<std::pair<std::string, float>> Lv2Instance::run(int frames)
{
    prepareRun(frames);
    runPlugin(frames);
    return collectReports();
}

std::string Lv2Instance::saveState()
{
    const auto* state = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
    StateEntries entries;
    // The plug-in calls this once for each value it saves. The bytes are copied by their size, so
    // zeros among them are kept; without a capture the lambda converts to the C function pointer
    // that LV2 takes, and the map reaches it as the handle.
    const auto store = [](LV2_State_Handle entriesHandle, uint32_t key, const void* value, size_t size, uint32_t type,
                          uint32_t) -> LV2_State_Status
    {
        (*static_cast<StateEntries*>(entriesHandle))[key] = { std::string(static_cast<const char*>(value), size), type };
        return LV2_STATE_SUCCESS;
    };
    // Exactly one entry is expected, because only its bytes are returned; restoreState supplies
    // the key and type again.
    if (state->save(handle, store, &entries, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, features.data())
        != LV2_STATE_SUCCESS
        || entries.size() != 1)
        throw std::runtime_error("the plug-in saved no state");
    return entries.begin()->second.first;
}

void Lv2Instance::restoreState(const std::string& saved)
{
    const auto* state = static_cast<const LV2_State_Interface*>(descriptor->extension_data(LV2_STATE__interface));
    StateEntries entries;
    entries[map(pluginUri + ":StateString")] = { saved, map(LV2_ATOM__String) };
    // Hands out a pointer into entries, which outlives the restore call below. For another key it
    // returns null and leaves the size, type and flags untouched.
    const auto retrieve = [](LV2_State_Handle entriesHandle, uint32_t key, size_t* size, uint32_t* type,
                             uint32_t* flags) -> const void*
    {
        const auto& stored = *static_cast<StateEntries*>(entriesHandle);
        const auto found = stored.find(key);
        if (found == stored.end())
            return nullptr;
        *size = found->second.first.size();
        *type = found->second.second;
        *flags = LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE;
        return found->second.first.data();
    };
    if (state->restore(handle, retrieve, &entries, 0, features.data()) != LV2_STATE_SUCCESS)
        throw std::runtime_error("the plug-in refused the state");
}
