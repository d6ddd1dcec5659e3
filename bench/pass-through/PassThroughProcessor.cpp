// Passes mono or stereo audio through untouched. Its five parameters stand for Pulvex's, so that the
// host's handling of them costs the same; nothing reads them.

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// Stands in for a real effect in the bench: it declares buses and parameters as a plug-in does,
// but does no work on the audio.
class PassThroughProcessor : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : juce::AudioProcessor(BusesProperties()
                                   .withInput("Input", juce::AudioChannelSet::stereo(), true)
                                   .withOutput("Output", juce::AudioChannelSet::stereo(), true))
    {
        // Each string serves as both ID and display name. The processor takes ownership of what
        // addParameter receives, so nothing here deletes it.
        for (const char* id : { "attack", "sustain", "speed", "outputTrim" })
            addParameter(new juce::AudioParameterFloat(juce::ParameterID { id, 1 }, id, -100.0f, 100.0f, 0.0f));
        addParameter(new juce::AudioParameterBool(juce::ParameterID { "bypass", 1 }, "bypass", false));
    }

    const juce::String getName() const override { return "Pulvex Bench Pass-Through"; }
    // Input and output must match, because processBlock never fills a channel: mono in with stereo
    // out would leave the second channel without a signal of its own.
    bool isBusesLayoutSupported(const BusesLayout& layouts) const override
    {
        const auto in = layouts.getMainInputChannelSet();
        return in == layouts.getMainOutputChannelSet()
               && (in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo());
    }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    // JUCE passes input and output in one buffer, so leaving it alone is what passes the audio
    // through.
    void processBlock(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}
    // Writes nothing, and setStateInformation ignores what it is given, so parameter values are
    // not carried over by a saved state.
    void getStateInformation(juce::MemoryBlock&) override {}
    void setStateInformation(const void*, int) override {}
};
} // namespace

// The entry point JUCE's plug-in wrappers call for each new instance; the caller owns the returned
// object.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
