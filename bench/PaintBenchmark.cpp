// Cost of painting the window's live parts with JUCE's software renderer, in milliseconds per
// frame: the history view full of 900 points of a drum signal at the sizes the window gives it,
// and the two meters. The window repaints these about 30 times a second. Also the whole cost of one
// tick of the window's timer: draining the feed, then painting what the tick marks for repainting,
// as a window on the screen would (the parts themselves and whatever shows behind them).

#include "processor/ParameterIds.h"
#include "editor/meters/PulvexView.h"
#include "editor/meters/VorlanLadderMeter.h"
#include "editor/look/VorlanLookAndFeel.h"
#include "editor/VorlanPulvexEditor.h"
#include "processor/VorlanPulvexProcessor.h"
#include "editor/meters/VorlanVuArc.h"
#include "support/ProcessorFixtures.h"
#include "support/TemporaryHome.h"
#include "support/TestSignals.h"
#include "support/WindowPicture.h"

#include <benchmark/benchmark.h>


namespace
{
// 900 history points from a few seconds of drums through the processor.
void fillWithDrums(PulvexView& view)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, 60.0f);
    setParameter(processor, ParamIds::sustain, -40.0f);
    processor.prepareToPlay(48000.0, 512);

    const auto drums = TestSignals::drumLike(PulvexView::historyLength * 128, 48000.0);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    HistoryPoint records[VorlanPulvexProcessor::maxHistoryRead];
    for (size_t start = 0; start + 512 <= drums.size(); start += 512)
    {
        buffer.copyFrom(0, 0, drums.data() + start, 512);
        buffer.copyFrom(1, 0, drums.data() + start, 512);
        processor.processBlock(buffer, midi);
        for (int n; (n = processor.readHistory(records)) > 0;)
            for (int i = 0; i < n; ++i)
                view.pushHistory(&records[i].levelDb, &records[i].gainDb, 1);
    }
}

void paintRepeatedly(benchmark::State& state, juce::Component& component, int width, int height)
{
    component.setBounds(0, 0, width, height);
    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g(image);
        component.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(width / 2, height / 2));
    }
}

const AccentSet accents { juce::Colour(0xFF9AA8FF), juce::Colour(0xFF4F5FE0), juce::Colour(0xFF7A8BF5) };

void historyView(benchmark::State& state)
{
    VorlanLookAndFeel lookAndFeel(accents);
    PulvexView view;
    fillWithDrums(view);
    paintRepeatedly(state, view, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

void ladderMeter(benchmark::State& state)
{
    VorlanLadderMeter meter;
    meter.valueDb = -6.0f;
    paintRepeatedly(state, meter, 16, 394);
}

void vuArc(benchmark::State& state)
{
    VorlanVuArc meter;
    meter.valueDb = -6.0f;
    paintRepeatedly(state, meter, 92, 34);
}
// One timer tick at a window size: 33 ms of audio is processed (the records a tick finds), the tick
// runs, and the regions it asks to have repainted (the history view, the meters when they move, the
// bypass toggle's dot) are painted into the window's image as the window's peer would paint them.
void editorTick(benchmark::State& state)
{
    const TemporaryHome home;
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::attack, 80.0f);
    setParameter(processor, ParamIds::sustain, -50.0f);
    processor.prepareToPlay(48000.0, 512);
    VorlanPulvexEditor editor(processor);
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    editor.setSize(width, height);
    editor.setVisible(true); // a hidden window asks for no repaint

    juce::Image image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        editor.paintEntireComponent(g, false); // the window as it first appears
    }

    const auto drums = TestSignals::drumLike(48000 * 4, 48000.0);
    juce::AudioBuffer<float> buffer(2, 512);
    juce::MidiBuffer midi;
    size_t position = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int block = 0; block < 3; ++block, position = (position + 512) % (drums.size() - 512))
        {
            buffer.copyFrom(0, 0, drums.data() + position, 512);
            buffer.copyFrom(1, 0, drums.data() + position, 512);
            processor.processBlock(buffer, midi);
        }
        state.ResumeTiming();

        const auto dirty = WindowPicture::repaintsAskedFor(editor, [&] { editor.timerCallback(); });
        juce::Graphics g(image);
        g.reduceClipRegion(dirty);
        editor.paintEntireComponent(g, false);
        benchmark::DoNotOptimize(image.getPixelAt(width / 2, height / 2));
    }
}
} // namespace

BENCHMARK(editorTick)->ArgNames({ "w", "h" })->Args({ 800, 480 })->Args({ 960, 540 })->Args({ 1700, 1000 })
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(historyView)->ArgNames({ "w", "h" })->Args({ 442, 418 })->Args({ 992, 878 })->Unit(benchmark::kMillisecond);
BENCHMARK(ladderMeter)->Unit(benchmark::kMillisecond);
BENCHMARK(vuArc)->Unit(benchmark::kMillisecond);
