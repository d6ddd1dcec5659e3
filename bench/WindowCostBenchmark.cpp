// What an open window costs, as a user's host sees it: the built VST3 loaded through JUCE's VST3
// hosting, audio processed at real-time pace (48 kHz, 512-sample blocks of drums) on a thread of its
// own, attack 80 %, sustain -50 %, and the plug-in's window open on the display (under Xvfb here) for
// PULVEX_WINDOW_SECONDS (10 by default), at a size and at a host's scale (s: 100 or 200 %, the
// window then covering twice as many pixels each way). The process's CPU time outside the audio
// thread is reported as a percentage of one core ("outside_audio_pct" with no window); for a window,
// the same less a run with no window just before it ("window_pct"): what the open window adds.
//
// "hiddenWindow" opens the window the same way, then hides the host's window, as a host hides or
// minimises its window: the plug-in's window is then not viewable, and should cost what no window
// costs.
//
// Beside it, the floor under any drawing of the history view: a plain window of the same size in
// which only an opaque component at the view's place repaints on each 33 ms tick and fills itself
// with one colour, scaled as the plug-in's window is ("floor_pct", beside "window_pct" in
// "windowBesideFloor", and their "ratio"). JUCE's Linux peer clears each repainted region, then
// sends it to the display; no drawing of the view can cost less than that one fill.
//
// Each figure is the median of five runs unless --benchmark_repetitions says otherwise: one run of a
// few seconds swings by a factor of two on a shared machine.

#include "HostedPlugin.h"
#include "processor/ParameterIds.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <thread>

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1.0e-6;
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1.0e-9;
}

// A window whose one live part fills itself on each tick, as the history view's least possible work.
class OneFillWindow : public juce::Component, private juce::Timer
{
public:
    explicit OneFillWindow(juce::Rectangle<int> viewArea)
    {
        view.setOpaque(true);
        view.setBounds(viewArea);
        addAndMakeVisible(view);
        startTimer(33);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF1A1D26)); }

private:
    struct Fill : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF0B0D12)); }
    } view;

    void timerCallback() override { view.repaint(); }
};

// Where the editor's layout puts the history view at each window size of the measure.
juce::Rectangle<int> historyViewArea(int width)
{
    return width <= 800    ? juce::Rectangle<int>(30, 88, 282, 358)
           : width <= 960  ? juce::Rectangle<int>(30, 88, 442, 418)
           : width <= 1280 ? juce::Rectangle<int>(30, 88, 646, 598)
                           : juce::Rectangle<int>(30, 88, 992, 878);
}

// A host's window holding the floor's window at a scale, as a host holds a scaled plug-in window.
class ScaledHostWindow : public juce::Component
{
public:
    ScaledHostWindow(int width, int height, float scale) : content(historyViewArea(width))
    {
        setOpaque(true);
        content.setBounds(0, 0, width, height);
        content.setTransform(juce::AffineTransform::scale(scale));
        addAndMakeVisible(content);
    }

private:
    OneFillWindow content;
};

enum class Window
{
    none,
    plugin,
    hidden,
    oneFill
};

double measureSeconds()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable("PULVEX_WINDOW_SECONDS", "10");
    return std::max(1.0, fromEnvironment.getDoubleValue());
}

// Plays audio at real-time pace for the measuring time, with the window open at the given size and
// scale (or none), and returns the process's CPU time outside the audio thread as a percentage of one
// core.
double cpuOutsideAudioPercent(Window kind, int width, int height, float scale)
{
    auto plugin = HostedPlugin::load(HostedPlugin::Format::vst3, rate, blockSize);
    if (plugin == nullptr)
        throw std::runtime_error("could not load the plug-in");
    HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, ParamIds::attack).setValueNotifyingHost(0.9f);
    HostedPlugin::parameter(HostedPlugin::Format::vst3, *plugin, ParamIds::sustain).setValueNotifyingHost(0.25f);
    plugin->prepareToPlay(rate, blockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<ScaledHostWindow> reference;
    juce::Component* window = nullptr;
    if (kind == Window::plugin || kind == Window::hidden)
    {
        editor.reset(plugin->createEditorIfNeeded());
        editor->setScaleFactor(scale);
        window = editor.get();
    }
    else if (kind == Window::oneFill)
    {
        reference = std::make_unique<ScaledHostWindow>(width, height, scale);
        window = reference.get();
    }
    if (window != nullptr)
    {
        // The hosting window's units are the display's pixels (Xvfb's scale is 1).
        window->addToDesktop(0);
        window->setVisible(true);
        window->setSize(juce::roundToInt(static_cast<float>(width) * scale), juce::roundToInt(static_cast<float>(height) * scale));
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(500); // let the window settle
    if (kind == Window::hidden)
    {
        window->setVisible(false);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(500);
    }

    std::atomic<bool> running { true };
    std::atomic<double> audioCpu { 0.0 };
    const double start = processCpuSeconds();
    std::thread audio([&] {
        const double threadStart = threadCpuSeconds();
        const auto drums = TestSignals::drumLike(static_cast<int>(rate) * 4, rate);
        juce::AudioBuffer<float> buffer(2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::duration<double>(blockSize / rate);
        auto next = std::chrono::steady_clock::now();
        for (size_t position = 0; running; position = (position + blockSize) % (drums.size() - blockSize))
        {
            buffer.copyFrom(0, 0, drums.data() + position, blockSize);
            buffer.copyFrom(1, 0, drums.data() + position, blockSize);
            plugin->processBlock(buffer, midi);
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
        audioCpu = threadCpuSeconds() - threadStart;
    });

    const double seconds = measureSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(static_cast<int>(seconds * 1000.0));
    running = false;
    audio.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double outside = processCpuSeconds() - start - audioCpu;

    if (editor != nullptr)
        plugin->editorBeingDeleted(editor.get());
    editor.reset();
    reference.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(100);
    plugin->releaseResources();
    return 100.0 * outside / wall;
}

void noWindow(benchmark::State& state)
{
    for (auto _ : state)
        state.counters["outside_audio_pct"] = cpuOutsideAudioPercent(Window::none, 0, 0, 1.0f);
}

// Each repetition measures no window, then the window hidden.
void hiddenWindow(benchmark::State& state)
{
    for (auto _ : state)
    {
        const double none = cpuOutsideAudioPercent(Window::none, 0, 0, 1.0f);
        state.counters["window_pct"] = cpuOutsideAudioPercent(Window::hidden, static_cast<int>(state.range(0)),
                                                              static_cast<int>(state.range(1)), 1.0f) - none;
    }
}

// The plug-in's window beside its floor, at one size and scale: each repetition measures no window,
// the window and the floor one after the other, so that the machine's load, which drifts over a
// run, is the same for the three; "ratio" is the window's cost over the floor's.
void windowBesideFloor(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const float scale = static_cast<float>(state.range(2)) / 100.0f;
    for (auto _ : state)
    {
        const double none = cpuOutsideAudioPercent(Window::none, 0, 0, 1.0f);
        const double window = cpuOutsideAudioPercent(Window::plugin, width, height, scale) - none;
        const double floor = cpuOutsideAudioPercent(Window::oneFill, width, height, scale) - none;
        state.counters["window_pct"] = window;
        state.counters["floor_pct"] = floor;
        state.counters["ratio"] = floor > 0.0 ? window / floor : 0.0;
    }
}

// Every size from the smallest to the largest, at 1x and 2x.
const bool windowsRegistered = [] {
    constexpr int repetitions = 5;
    const auto measured = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kSecond);
    };
    measured(benchmark::RegisterBenchmark("noWindow", noWindow));
    for (const int scale : { 100, 200 })
        for (const auto& size : { std::pair { 800, 480 }, { 960, 540 }, { 1280, 720 }, { 1700, 1000 } })
            measured(benchmark::RegisterBenchmark("windowBesideFloor", windowBesideFloor)->ArgNames({ "w", "h", "s" })
                         ->Args({ size.first, size.second, scale }));
    measured(benchmark::RegisterBenchmark("hiddenWindow", hiddenWindow)->ArgNames({ "w", "h", "s" })->Args({ 960, 540, 100 }));
    return true;
}();
} // namespace
