// Cost of painting the window's live parts with JUCE's software renderer, in milliseconds per
// frame: the history view full of 900 points of a drum signal at the sizes the window gives it,
// and the two meters. The window repaints these about 30 times a second.

#include "ParameterIds.h"
#include "PulvexView.h"
#include "VorlanLadderMeter.h"
#include "VorlanLookAndFeel.h"
#include "VorlanPulvexProcessor.h"
#include "VorlanVuArc.h"
#include "support/ProcessorFixtures.h"
#include "support/TestSignals.h"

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
} // namespace

BENCHMARK(historyView)->ArgNames({ "w", "h" })->Args({ 442, 418 })->Args({ 992, 878 })->Unit(benchmark::kMillisecond);
BENCHMARK(ladderMeter)->Unit(benchmark::kMillisecond);
BENCHMARK(vuArc)->Unit(benchmark::kMillisecond);
