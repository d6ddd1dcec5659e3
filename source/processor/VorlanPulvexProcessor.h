#pragma once

#include "processor/AnalysisFifo.h"
#include "processor/HistoryPoint.h"
#include "processor/OutputMix.h"
#include "processor/TransientShaper.h"
#include "presets/PresetSession.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class VorlanPulvexProcessor : public juce::AudioProcessor
{
public:
    // Samples per shaper sub-block and per analysis record: the longest run the shaper takes at once.
    static constexpr int chunkSize = TransientShaper::maxRunLength;
    static_assert(chunkSize <= OutputMix::maxChunkSize);
    static constexpr int maxHistoryRead = 256; // records one readHistory call delivers at most
    static constexpr double trimRampSeconds = 0.05;
    static constexpr double bypassRampSeconds = 0.02;

    VorlanPulvexProcessor();
    ~VorlanPulvexProcessor() override = default;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay(double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override; // defined with the editor
    bool hasEditor() const override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override;
    void changeProgramName(int, const juce::String&) override {}

    void getStateInformation(juce::MemoryBlock& destData) override;
    void setStateInformation(const void* data, int sizeInBytes) override;

    // Message thread: copies up to maxHistoryRead pending analysis records, oldest first.
    int readHistory(HistoryPoint* destination) noexcept;

    // Message thread: the highest output peak of the blocks since the last call, in dBFS (-100 for
    // silence, or when no block ran), and starts the next one, in one atomic step, so that a meter
    // reading it every tick misses no block's peak however many blocks a tick spans.
    float takeOutputPeakDb() noexcept { return outputLevelDb.exchange(silenceDb); }

    // The window's presets, comparison slots and undo history (message thread; not part of the state).
    PresetSession& getPresetSession() noexcept { return presetSession; }

    // For tests: the shaper's settings and state, read while no block is processed.
    const TransientShaper& getShaper() const noexcept { return shaper; }

    juce::AudioProcessorValueTreeState parameters;
    static constexpr float silenceDb = -100.0f;
    std::atomic<float> outputLevelDb { silenceDb }; // highest output peak in dBFS since takeOutputPeakDb

private:
    void updateShaperSettings() noexcept;
    float trimGain() noexcept;

    TransientShaper shaper;
    OutputMix outputMix; // the trim and bypass ramps, and the dry signal they need
    AnalysisFifo analysisFifo;
    float lastSpeedPercent = -1.0f; // no speed yet: the first block works the factor out
    float lastSpeedFactor = 1.0f;
    float lastTrimDb = 0.0f;
    float lastTrimGain = 1.0f;
    // Until the first block with samples after prepareToPlay, values that arrive (a host's first
    // parameter changes, control ports read at the first run, a restored state) apply at once: there
    // is no earlier output to glide from.
    bool awaitingFirstBlock = true;

    // The parameters' live values, looked up once so that the audio thread never searches by ID.
    std::atomic<float>& attackValue;
    std::atomic<float>& sustainValue;
    std::atomic<float>& speedValue;
    std::atomic<float>& outputTrimValue;
    std::atomic<float>& bypassValue;

    PresetSession presetSession;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VorlanPulvexProcessor)
};
