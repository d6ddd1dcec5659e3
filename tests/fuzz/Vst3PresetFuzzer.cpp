// Feeds arbitrary bytes to the .vstpreset reader, as a damaged or crafted preset file would reach the
// renderer's --state or the window's preset menu. Whatever it returns must be a state taken from
// inside the input, or an error; a state it accepts must read back from a preset written around it;
// and the values the menu would take from it must lie in their parameters' ranges.

#include "presets/PresetValues.h"
#include "presets/Vst3PresetFile.h"
#include "processor/VorlanPulvexProcessor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* classId = "ABCDEF019182FAEB56726C6E56707831";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool isInside(const juce::MemoryBlock& part, const std::uint8_t* data, size_t size)
{
    if (part.isEmpty())
        return true;
    if (part.getSize() > size)
        return false;
    for (size_t start = 0; start + part.getSize() <= size; ++start)
        if (std::memcmp(data + start, part.getData(), part.getSize()) == 0)
            return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const juce::MemoryBlock input(data, size);
    const auto contents = Vst3PresetFile::read(input, classId);
    if (contents.error.isNotEmpty())
    {
        if (! contents.componentState.isEmpty())
            fail("a refused preset handed over a state");
        return 0;
    }
    if (! isInside(contents.componentState, data, size))
        fail("the state is not the input's own bytes");
    if (contents.componentState.isEmpty())
        return 0; // nothing to carry over; the renderer refuses an empty state as not Pulvex's

    const auto again = Vst3PresetFile::read(Vst3PresetFile::write({ classId, "Fuzz", "Fuzz", "Fuzz" }, contents.componentState), classId);
    if (again.error.isNotEmpty() || again.componentState != contents.componentState)
        fail("a state does not survive being written into a preset and read back");

    // What the preset menu would offer of it: values that a parameter can hold, or nothing.
    static const auto ranges = [] {
        const juce::ScopedJuceInitialiser_GUI juce; // the processor's parameter state needs it
        VorlanPulvexProcessor processor;
        PresetRanges processorRanges;
        for (size_t i = 0; i < processorRanges.size(); ++i)
            processorRanges[i] = processor.parameters.getParameter(presetParameterIds[i])->getNormalisableRange();
        return processorRanges;
    }();
    if (const auto values = PresetValues::fromState(contents.componentState, ranges))
        for (size_t i = 0; i < ranges.size(); ++i)
            if (! (values->values[i] >= ranges[i].start && values->values[i] <= ranges[i].end))
                fail("a preset's value lies outside its parameter's range");
    return 0;
}
