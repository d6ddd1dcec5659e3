#include "processor/VorlanPulvexProcessor.h"

#include "processor/GainLawConstants.h"
#include "processor/ParameterIds.h"
#include "processor/ParameterRanges.h"
#include "processor/StateBlob.h"
#include "processor/TwoStateParameter.h"
#include "processor/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <utility>

#if JUCE_USE_SSE_INTRINSICS
    #include <emmintrin.h>
#endif

namespace
{
constexpr int parameterVersion = 1;
constexpr float speedChangeThreshold = 1e-4f; // smaller moves of the speed factor keep the coefficients

// A value typed in a host reads "3,5" as "3.5"; text that holds no number reads as 0, as the
// framework's own reader gives it (a host's typed value has no way to be refused).
juce::AudioParameterFloatAttributes withUnit(const char* unit)
{
    return juce::AudioParameterFloatAttributes().withLabel(unit).withValueFromStringFunction(
        [unit](const juce::String& text) { return TypedNumber::read(text, unit).value_or(0.0f); });
}

std::unique_ptr<juce::AudioParameterFloat> makePercentParameter(const char* id, const char* name,
                                                                juce::NormalisableRange<float> range,
                                                                float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat>(juce::ParameterID { id, parameterVersion }, name, range,
                                                       defaultValue, withUnit("%"));
}

// speed 0 … 100 % maps to a factor of 0.5 … 2 on the time constants, 1 at 50 %.
float speedFactorFor(float speedPercent) noexcept
{
    const float s = std::clamp(speedPercent * 0.01f, 0.0f, 1.0f);
    return std::pow(2.0f, (s - 0.5f) * 2.0f);
}

float trimGainFor(float trimDb) noexcept
{
    return juce::Decibels::decibelsToGain(trimDb);
}

// The largest absolute sample over the block: the same value as the buffer's magnitude, for less
// than a small block's cost. A NaN sample is passed over, as std::max(peak, NaN) would: the vector
// maximum returns its second operand when either is NaN.
float peakOf(const juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    float peak = 0.0f;
#if JUCE_USE_SSE_INTRINSICS
    // Sixteen samples at a time in four independent maxima, kept across the channels and reduced
    // once at the end: one maximum would be a single long chain, and the block's end waits on it.
    // The compiler keeps the plain loop scalar for fear of NaN ordering.
    const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    __m128 peaks[4] = { _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps() };
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer(channel);
        const auto magnitudeAt = [&](int at) { return _mm_and_ps(_mm_loadu_ps(samples + at), magnitudeBits); };
        int i = 0;
        for (; i + 16 <= numSamples; i += 16)
            for (int k = 0; k < 4; ++k)
                peaks[k] = _mm_max_ps(magnitudeAt(i + 4 * k), peaks[k]);
        for (; i + 4 <= numSamples; i += 4)
            peaks[0] = _mm_max_ps(magnitudeAt(i), peaks[0]);
        for (; i < numSamples; ++i)
            peak = std::max(peak, std::abs(samples[i]));
    }
    __m128 lanes = _mm_max_ps(_mm_max_ps(peaks[0], peaks[1]), _mm_max_ps(peaks[2], peaks[3]));
    lanes = _mm_max_ps(lanes, _mm_movehl_ps(lanes, lanes));
    lanes = _mm_max_ss(lanes, _mm_shuffle_ps(lanes, lanes, _MM_SHUFFLE(1, 1, 1, 1)));
    return std::max(peak, _mm_cvtss_f32(lanes));
#else
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const float* samples = buffer.getReadPointer(channel);
        for (int i = 0; i < numSamples; ++i)
            peak = std::max(peak, std::abs(samples[i]));
    }
    return peak;
#endif
}

// The peak in dBFS, -100 at silence and below, as juce::Decibels::gainToDecibels gives it; through
// the natural logarithm, because the C library's log10f costs twice its logf.
float peakDecibels(float peak) noexcept
{
    constexpr float minusInfinityDb = VorlanPulvexProcessor::silenceDb;
    constexpr float twentyOverLn10 = 2.0f * GainLawConstants::tenOverLn10; // 20 log10(x) = this * ln(x)
    return peak > 0.0f ? std::max(minusInfinityDb, twentyOverLn10 * std::log(peak)) : minusInfinityDb;
}

float bypassTargetFor(float bypassValue) noexcept
{
    return bypassValue > 0.5f ? 1.0f : 0.0f;
}
} // namespace

VorlanPulvexProcessor::VorlanPulvexProcessor()
    : juce::AudioProcessor(BusesProperties()
                               .withInput("Input", juce::AudioChannelSet::stereo(), true)
                               .withOutput("Output", juce::AudioChannelSet::stereo(), true)),
      parameters(*this, nullptr, "PARAMETERS", createParameterLayout()),
      attackValue(*parameters.getRawParameterValue(ParamIds::attack)),
      sustainValue(*parameters.getRawParameterValue(ParamIds::sustain)),
      speedValue(*parameters.getRawParameterValue(ParamIds::speed)),
      outputTrimValue(*parameters.getRawParameterValue(ParamIds::outputTrim)),
      bypassValue(*parameters.getRawParameterValue(ParamIds::bypass)),
      presetSession(parameters, PresetFolders::standard(), PULVEX_VST3_PROCESSOR_CLASS_ID)
{
}

juce::AudioProcessorValueTreeState::ParameterLayout VorlanPulvexProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add(makePercentParameter(ParamIds::attack, "Attack", ParamRanges::attack(), 0.0f));
    layout.add(makePercentParameter(ParamIds::sustain, "Sustain", ParamRanges::sustain(), 0.0f));
    layout.add(makePercentParameter(ParamIds::speed, "Speed", ParamRanges::speed(), 50.0f));
    layout.add(std::make_unique<juce::AudioParameterFloat>(
        juce::ParameterID { ParamIds::outputTrim, parameterVersion }, "Output", ParamRanges::outputTrim(), 0.0f,
        withUnit("dB")));
    layout.add(std::make_unique<TwoStateParameter>(juce::ParameterID { ParamIds::bypass, parameterVersion }, "Bypass",
                                                   false));
    return layout;
}

const juce::String VorlanPulvexProcessor::getName() const
{
    return JucePlugin_Name;
}

// VST3 validators reject a program list whose only program has no name.
const juce::String VorlanPulvexProcessor::getProgramName(int)
{
    return "Default";
}

bool VorlanPulvexProcessor::isBusesLayoutSupported(const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

void VorlanPulvexProcessor::prepareToPlay(double sampleRate, int)
{
    shaper.prepare(sampleRate);
    outputMix.prepare(sampleRate, trimRampSeconds, bypassRampSeconds, trimGain(),
                      bypassTargetFor(bypassValue.load()));
    analysisFifo.reset();
    awaitingFirstBlock = true;
}

void VorlanPulvexProcessor::updateShaperSettings() noexcept
{
    // The factor is a power of two of the speed: worked out again only when the speed moves.
    const float speedPercent = speedValue.load();
    if (speedPercent != lastSpeedPercent)
    {
        lastSpeedPercent = speedPercent;
        lastSpeedFactor = speedFactorFor(speedPercent);
    }
    const float speedFactor = lastSpeedFactor;
    shaper.sustainAmount = std::clamp(sustainValue.load() * 0.01f, -1.0f, 1.0f);
    shaper.attackAmount = std::clamp(attackValue.load() * 0.01f, -1.0f, 1.0f);

    if (std::abs(speedFactor - shaper.speedFactor) > speedChangeThreshold)
    {
        shaper.speedFactor = speedFactor;
        shaper.updateCoefficients();
    }
}

// The trim's gain factor, worked out again only when the trim moves.
float VorlanPulvexProcessor::trimGain() noexcept
{
    const float trimDb = outputTrimValue.load();
    if (trimDb != lastTrimDb)
    {
        lastTrimDb = trimDb;
        lastTrimGain = trimGainFor(trimDb);
    }
    return lastTrimGain;
}

void VorlanPulvexProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int numChannels = buffer.getNumChannels();
    if (numSamples <= 0 || numChannels < 1)
        return;

    float* left = buffer.getWritePointer(0);
    float* right = numChannels >= 2 ? buffer.getWritePointer(1) : nullptr;

    updateShaperSettings();
    if (std::exchange(awaitingFirstBlock, false))
        outputMix.jumpTo(trimGain(), bypassTargetFor(bypassValue.load()));
    else
        outputMix.setTargets(trimGain(), bypassTargetFor(bypassValue.load()));

    const auto shape = [this](float* chunkLeft, float* chunkRight, int n) { shaper.processSamples(chunkLeft, chunkRight, n); };
    for (int start = 0; start < numSamples; start += chunkSize)
    {
        const int n = std::min(chunkSize, numSamples - start);
        outputMix.process(left + start, right != nullptr ? right + start : nullptr, n, shape);
        analysisFifo.push({ shaper.fastLevelDb, shaper.gainDb });
    }

    // Raised to the block's peak unless the window took the peak in between, which starts it again.
    const float peakDb = peakDecibels(peakOf(buffer, numSamples));
    for (float held = outputLevelDb.load(); peakDb > held && ! outputLevelDb.compare_exchange_weak(held, peakDb);)
    {
    }
}

int VorlanPulvexProcessor::readHistory(HistoryPoint* destination) noexcept
{
    return analysisFifo.read(destination, maxHistoryRead);
}

void VorlanPulvexProcessor::getStateInformation(juce::MemoryBlock& destData)
{
    if (const auto xml = parameters.copyState().createXml())
        copyXmlToBinary(*xml, destData);
}

void VorlanPulvexProcessor::setStateInformation(const void* data, int sizeInBytes)
{
    if (auto xml = StateBlob::parse(data, sizeInBytes))
    {
        StateBlob::makeUsable(*xml, parameters);
        parameters.replaceState(juce::ValueTree::fromXml(*xml));
        presetSession.noteStateRestored();
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VorlanPulvexProcessor();
}
