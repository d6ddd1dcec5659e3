// Cost of the audio path: the transient shaper alone and the whole processBlock, per sample frame
// and as a real-time factor (seconds of audio processed per second of CPU).
//
// Arguments of every case: sample rate (Hz), block size (samples), channels, settings
// (0 = neutral, 1 = extreme: attack +100 %, sustain -100 %, speed 100 %), signal (0 = drums,
// 1 = a hit decaying into the denormal range).

#include "processor/ParameterIds.h"
#include "processor/TransientShaper.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr double signalSeconds = 4.0;

// The run's header names the instruction set the shaper picked on this processor.
const bool kernelsNamed = [] {
    benchmark::AddCustomContext("shaper kernels", ShaperKernels::best().name);
    return true;
}();

struct Case
{
    double sampleRate;
    int blockSize, channels;
    bool extreme, denormal;

    explicit Case(const benchmark::State& state)
        : sampleRate(static_cast<double>(state.range(0))), blockSize(static_cast<int>(state.range(1))),
          channels(static_cast<int>(state.range(2))), extreme(state.range(3) != 0), denormal(state.range(4) != 0)
    {
    }

    Case(double rate, int block, int channelCount, bool extremeSetting)
        : sampleRate(rate), blockSize(block), channels(channelCount), extreme(extremeSetting), denormal(false)
    {
    }

    // A loop of test material, one copy per channel, long enough that blocks run through it.
    juce::AudioBuffer<float> material() const
    {
        const int length = static_cast<int>(sampleRate * signalSeconds);
        juce::AudioBuffer<float> buffer(channels, length);
        for (int c = 0; c < channels; ++c)
        {
            const auto signal = denormal ? TestSignals::decayIntoDenormals(length, sampleRate)
                                         : TestSignals::drumLike(length, sampleRate, static_cast<unsigned>(c + 1));
            buffer.copyFrom(c, 0, signal.data(), length);
        }
        return buffer;
    }
};

void reportThroughput(benchmark::State& state, const Case& c)
{
    const double frames = static_cast<double>(state.iterations()) * c.blockSize;
    state.counters["ns_per_frame"] = benchmark::Counter(frames * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_x"] = benchmark::Counter(frames / c.sampleRate, benchmark::Counter::kIsRate);
}

// The next block of the material, copied into the work buffer (both benchmarks pay this alike).
void nextBlock(const juce::AudioBuffer<float>& material, juce::AudioBuffer<float>& work, int& position, int blockSize)
{
    if (position + blockSize > material.getNumSamples())
        position = 0;
    for (int ch = 0; ch < work.getNumChannels(); ++ch)
        work.copyFrom(ch, 0, material, ch, position, blockSize);
    position += blockSize;
}

TransientShaper preparedShaper(const Case& c, const ShaperKernels& kernels)
{
    TransientShaper shaper;
    shaper.kernels = &kernels;
    shaper.speedFactor = c.extreme ? 2.0f : 1.0f;
    shaper.prepare(c.sampleRate);
    shaper.attackAmount = c.extreme ? 1.0f : 0.0f;
    shaper.sustainAmount = c.extreme ? -1.0f : 0.0f;
    return shaper;
}

// The shaper alone on the next block, in the block processing's sub-blocks.
void shapeNextBlock(TransientShaper& shaper, const juce::AudioBuffer<float>& material, juce::AudioBuffer<float>& work,
                    int& position)
{
    const int blockSize = work.getNumSamples();
    nextBlock(material, work, position, blockSize);
    float* left = work.getWritePointer(0);
    float* right = work.getNumChannels() > 1 ? work.getWritePointer(1) : nullptr;
    for (int start = 0; start < blockSize; start += VorlanPulvexProcessor::chunkSize)
        shaper.processSamples(left + start, right != nullptr ? right + start : nullptr,
                              std::min(VorlanPulvexProcessor::chunkSize, blockSize - start));
    benchmark::DoNotOptimize(work.getReadPointer(0));
}

std::unique_ptr<VorlanPulvexProcessor> preparedProcessor(const Case& c)
{
    auto processor = std::make_unique<VorlanPulvexProcessor>();
    if (c.extreme)
    {
        setParameter(*processor, ParamIds::attack, 100.0f);
        setParameter(*processor, ParamIds::sustain, -100.0f);
        setParameter(*processor, ParamIds::speed, 100.0f);
    }
    processor->prepareToPlay(c.sampleRate, c.blockSize);
    return processor;
}

// The whole processBlock on the next block.
void processNextBlock(VorlanPulvexProcessor& processor, const juce::AudioBuffer<float>& material,
                      juce::AudioBuffer<float>& work, int& position)
{
    juce::MidiBuffer midi;
    nextBlock(material, work, position, work.getNumSamples());
    processor.processBlock(work, midi);
    benchmark::DoNotOptimize(work.getReadPointer(0));
}

// Stands in for the editor, which drains the feed.
void drainHistory(VorlanPulvexProcessor& processor)
{
    HistoryPoint history[VorlanPulvexProcessor::maxHistoryRead];
    while (processor.readHistory(history) > 0)
    {
    }
}

// Times the shaper alone over the case's material.
void timeShaper(benchmark::State& state, const Case& c, const ShaperKernels& kernels)
{
    const auto material = c.material();
    juce::AudioBuffer<float> work(c.channels, c.blockSize);
    auto shaper = preparedShaper(c, kernels);

    const juce::ScopedNoDenormals noDenormals;
    int position = 0;
    for (auto _ : state)
        shapeNextBlock(shaper, material, work, position);
    reportThroughput(state, c);
}

void shaperAlone(benchmark::State& state)
{
    timeShaper(state, Case(state), ShaperKernels::best());
}

// The shaper alone on each instruction set this processor runs (0 = SSE2, 1 = AVX2 with FMA), at
// the extreme setting, drums, stereo, 48 kHz, 512-sample blocks.
void shaperOnEachPath(benchmark::State& state)
{
    const ShaperKernels* sets[4];
    const int available = ShaperKernels::available(sets, 4);
    const auto path = static_cast<int>(state.range(0));
    if (path >= available)
    {
        state.SkipWithError("this processor does not run that instruction set");
        return;
    }
    state.SetLabel(sets[path]->name);
    timeShaper(state, Case(48000.0, 512, 2, true), *sets[path]);
}

void wholeProcessBlock(benchmark::State& state)
{
    const Case c(state);
    const auto material = c.material();
    juce::AudioBuffer<float> work(c.channels, c.blockSize);
    const auto processor = preparedProcessor(c);

    int position = 0;
    for (auto _ : state)
    {
        processNextBlock(*processor, material, work, position);

        // Rarely enough not to count.
        if (position == c.blockSize)
        {
            state.PauseTiming();
            drainHistory(*processor);
            state.ResumeTiming();
        }
    }
    reportThroughput(state, c);
}

// The whole processBlock against the shaper alone at small blocks (stereo, 48 kHz, drums; neutral or
// extreme): batches of blocks through each in turn, timed apart, so that a busy spell of these
// shared machines falls on both alike. Reports each one's ns per frame and the ratio of the two.
void smallBlockOverhead(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    constexpr int blocksPerBatch = 64; // the records of a batch fit the feed
    const Case c(48000.0, static_cast<int>(state.range(0)), 2, state.range(1) != 0);
    const auto material = c.material();
    juce::AudioBuffer<float> work(c.channels, c.blockSize);
    auto shaper = preparedShaper(c, ShaperKernels::best());
    const auto processor = preparedProcessor(c);

    Clock::duration shaperTime {}, processorTime {};
    int shaperPosition = 0, processorPosition = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        {
            const juce::ScopedNoDenormals noDenormals; // as the shaper's own benchmark runs it
            for (int block = 0; block < blocksPerBatch; ++block)
                shapeNextBlock(shaper, material, work, shaperPosition);
        }
        const auto shaped = Clock::now();
        for (int block = 0; block < blocksPerBatch; ++block)
            processNextBlock(*processor, material, work, processorPosition);
        const auto processed = Clock::now();
        shaperTime += shaped - start;
        processorTime += processed - shaped;
        drainHistory(*processor);
    }

    const double frames = static_cast<double>(state.iterations()) * blocksPerBatch * c.blockSize;
    const auto nsPerFrame = [frames](Clock::duration time) {
        return std::chrono::duration<double, std::nano>(time).count() / frames;
    };
    state.counters["shaper_ns_per_frame"] = nsPerFrame(shaperTime);
    state.counters["processBlock_ns_per_frame"] = nsPerFrame(processorTime);
    state.counters["processBlock_over_shaper"] = nsPerFrame(processorTime) / nsPerFrame(shaperTime);
}

void allCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({ "rate", "block", "ch", "extreme", "denormal" });
    for (const int64_t rate : { 44100, 48000, 96000 })
        for (const int64_t block : { 32, 128, 512, 2048 })
            for (const int64_t channels : { 1, 2 })
                for (const int64_t extreme : { 0, 1 })
                    b->Args({ rate, block, channels, extreme, 0 });

    // A decay into the denormal range, at the common setting.
    for (const int64_t extreme : { 0, 1 })
        b->Args({ 48000, 512, 2, extreme, 1 });
}
} // namespace

BENCHMARK(shaperAlone)->Apply(allCases);
BENCHMARK(shaperOnEachPath)->ArgName("path")->DenseRange(0, 1);
BENCHMARK(wholeProcessBlock)->Apply(allCases);
BENCHMARK(smallBlockOverhead)->ArgNames({ "block", "extreme" })->ArgsProduct({ { 32 }, { 0, 1 } });
