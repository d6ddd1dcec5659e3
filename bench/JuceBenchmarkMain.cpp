#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

// The processor's parameter state and the window's parts use JUCE's message manager, so every
// benchmark program runs with JUCE initialised.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
