// Feeds arbitrary bytes to a live processor's setStateInformation, as a damaged or crafted project
// would. After every input: each parameter is finite and inside its range, saving and restoring
// gives the same values again, and a block of audio comes out finite.

#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
const char* const allIds[] = { ParamIds::attack, ParamIds::sustain, ParamIds::speed, ParamIds::outputTrim,
                               ParamIds::bypass };

[[noreturn]] void fail(const char* what, const char* id, float value)
{
    std::fprintf(stderr, "%s: %s = %g\n", what, id, static_cast<double>(value));
    std::abort();
}

struct Session
{
    Session()
    {
        live.prepareToPlay(48000.0, blockSize);
        audio.setSize(2, blockSize);
    }

    static constexpr int blockSize = 256;
    juce::ScopedJuceInitialiser_GUI juce;
    VorlanPulvexProcessor live;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

Session& session()
{
    static Session* instance = new Session(); // lives as long as the fuzzing process
    return *instance;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& s = session();
    s.live.setStateInformation(data, static_cast<int>(size));

    for (const auto* id : allIds)
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(s.live.parameters.getParameter(id));
        const float value = s.live.parameters.getRawParameterValue(id)->load();
        const auto& range = parameter->getNormalisableRange();
        if (! std::isfinite(value) || value < range.start || value > range.end)
            fail("parameter out of range", id, value);
        if (! std::isfinite(parameter->getValue()))
            fail("normalised value not finite", id, parameter->getValue());
    }

    // What the live processor saves now restores to the same values in a new instance.
    juce::MemoryBlock saved;
    s.live.getStateInformation(saved);
    VorlanPulvexProcessor restored;
    restored.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
    for (const auto* id : allIds)
    {
        const float before = s.live.parameters.getRawParameterValue(id)->load();
        const float after = restored.parameters.getRawParameterValue(id)->load();
        if (before != after)
            fail("round trip changed", id, after);
    }

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < Session::blockSize; ++i)
            s.audio.setSample(c, i, std::sin(static_cast<float>(i) * 0.05f + static_cast<float>(c)) * 0.5f);
    s.live.processBlock(s.audio, s.midi);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < Session::blockSize; ++i)
            if (! std::isfinite(s.audio.getSample(c, i)))
                fail("audio not finite", "sample", s.audio.getSample(c, i));

    return 0;
}
