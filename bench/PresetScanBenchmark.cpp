// How long the preset catalogue takes to read a preset folder of 10,000 .vstpreset files: the first
// reading (every file read and checked) and a reading again (only the folder listed, since nothing
// changed), both on the catalogue's own thread as the window starts them. The window is never held
// up: it shows what was read before until a reading is done.

#include "presets/PresetCatalogue.h"
#include "presets/Vst3PresetFile.h"
#include "support/ProcessorFixtures.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{
constexpr int presetCount = 10000;

struct Folder
{
    Folder()
    {
        VorlanPulvexProcessor processor;
        folders.user = root.getChildFile("user");
        folders.user.createDirectory();
        for (int i = 0; i < presetCount; ++i)
        {
            setParameter(processor, "attack", static_cast<float>(i % 201 - 100));
            const auto data = Vst3PresetFile::write({ PULVEX_VST3_PROCESSOR_CLASS_ID, "VorlanLabs Pulvex",
                                                      "Preset " + juce::String(i), "User" },
                                                    savedState(processor));
            folders.user.getChildFile("preset " + juce::String(i) + ".vstpreset").replaceWithData(data.getData(), data.getSize());
        }
    }
    ~Folder() { root.deleteRecursively(); }

    const juce::File root = juce::File::createTempFile("pulvex-preset-bench");
    PresetFolders folders;
    PresetRanges ranges = presetRanges();
};

const Folder& folder()
{
    static const Folder made;
    return made;
}

void waitForReading(PresetCatalogue& catalogue)
{
    const int before = catalogue.getGeneration();
    catalogue.rescan();
    while (catalogue.getGeneration() == before)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void firstReading(benchmark::State& state)
{
    const auto& presets = folder();
    size_t found = 0;
    for (auto _ : state)
    {
        PresetCatalogue catalogue(presets.folders, presets.ranges, PULVEX_VST3_PROCESSOR_CLASS_ID);
        waitForReading(catalogue);
        found = catalogue.getEntries().size();
    }
    state.counters["presets"] = static_cast<double>(found);
}
BENCHMARK(firstReading)->Unit(benchmark::kMillisecond)->UseRealTime();

void readingAgain(benchmark::State& state)
{
    const auto& presets = folder();
    PresetCatalogue catalogue(presets.folders, presets.ranges, PULVEX_VST3_PROCESSOR_CLASS_ID);
    waitForReading(catalogue);
    for (auto _ : state)
        waitForReading(catalogue);
    state.counters["presets"] = static_cast<double>(catalogue.getEntries().size());
}
BENCHMARK(readingAgain)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
