// Feeds arbitrary bytes to the built VST3 module's component, as a host hands it a damaged or
// crafted project's state through IComponent::setState: the framework's wrapper reads its
// private-data trailer (with juce::ValueTree::readFromData) in front of the plug-in's own blob.
// After every input, what the component saves is one of the plug-in's states, and restoring it
// saves the same bytes again.

#include "processor/StateBlob.h"

#include <juce_core/juce_core.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <public.sdk/source/common/memorystream.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace Steinberg;

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The module loaded as a host loads it, and one instance of its processor component.
struct Module
{
    Module()
    {
        if (! library.open(PULVEX_VST3_MODULE))
            fail("the module does not load");
        auto* entry = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry"));
        auto* getFactory = reinterpret_cast<IPluginFactory* (*)()>(library.getFunction("GetPluginFactory"));
        if (entry == nullptr || getFactory == nullptr || ! entry(library.getNativeHandle()))
            fail("the module has no entry points");
        IPluginFactory* factory = getFactory();
        for (int32 i = 0; factory != nullptr && i < factory->countClasses(); ++i)
        {
            PClassInfo info {};
            if (factory->getClassInfo(i, &info) == kResultOk && std::strcmp(info.category, kVstAudioEffectClass) == 0)
            {
                const TUID componentIid = INLINE_UID(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);
                void* made = nullptr;
                if (factory->createInstance(info.cid, componentIid, &made) == kResultOk)
                    component = static_cast<Vst::IComponent*>(made);
            }
        }
        if (component == nullptr || component->initialize(nullptr) != kResultOk)
            fail("the module makes no component");
    }

    juce::DynamicLibrary library;
    Vst::IComponent* component = nullptr;
};

Module& module()
{
    static Module* instance = new Module(); // lives as long as the fuzzing process
    return *instance;
}

juce::MemoryBlock savedState(Vst::IComponent& component)
{
    MemoryStream out;
    if (component.getState(&out) != kResultOk)
        fail("the component does not save its state");
    return { out.getData(), static_cast<size_t>(out.getSize()) };
}

bool restore(Vst::IComponent& component, const void* data, size_t size)
{
    MemoryStream in(const_cast<void*>(data), static_cast<TSize>(size));
    return component.setState(&in) == kResultTrue;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& component = *module().component;
    restore(component, data, size);

    const auto saved = savedState(component);
    if (StateBlob::parse(saved.getData(), static_cast<int>(saved.getSize())) == nullptr)
        fail("the saved state is not one of the plug-in's");
    if (! restore(component, saved.getData(), saved.getSize()))
        fail("the saved state is refused");
    if (savedState(component) != saved)
        fail("restoring the saved state saves other bytes");
    return 0;
}
