/*
 * Checks what a host can learn from a newly made processor: its parameters and their texts, its
 * name, program and buses, and the channel layouts it takes. The tests share no state; each builds
 * its own processor and never prepares it or runs audio through it. The table of expected
 * parameters is compared with the processor's list position by position, so the order is tested
 * along with the contents. The later tests set or read parameters by ID, or ask the processor
 * directly.
 */
#include "processor/ParameterIds.h"
#include "processor/VorlanPulvexProcessor.h"
#include "support/ProcessorFixtures.h"

#include <gtest/gtest.h>

namespace
{
// The rows are filled by position, so a change in the order of these fields must be repeated in
// each row.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* label;
    // In the parameter's own units, not the 0 to 1 that hosts exchange.
    float minimum, maximum, interval, defaultValue;
    // Null for the two-state parameter, whose text is translated and so has to be looked up when
    // the test runs.
    const char* defaultText;
};

// In the order the host sees them.
const ExpectedParameter expectedParameters[] = {
    { ParamIds::attack, "Attack", "%", -100.0f, 100.0f, 1.0f, 0.0f, "0" },
    { ParamIds::sustain, "Sustain", "%", -100.0f, 100.0f, 1.0f, 0.0f, "0" },
    { ParamIds::speed, "Speed", "%", 0.0f, 100.0f, 1.0f, 50.0f, "50" },
    { ParamIds::outputTrim, "Output", "dB", -24.0f, 12.0f, 0.1f, 0.0f, "0.0" },
    { ParamIds::bypass, "Bypass", "", 0.0f, 1.0f, 1.0f, 0.0f, nullptr },
};
} // namespace

TEST(ProcessorParameters, FiveParametersWithTheirRangesDefaultsAndTexts)
{
    VorlanPulvexProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops here on a different count, since the loop and the check of index 4 rely on five
    // entries.
    ASSERT_EQ(parameters.size(), 5);

    for (int i = 0; i < 5; ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE(expected.id);
        // The list holds the general parameter type; the range and the conversions exist only on
        // the ranged one.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*>(parameters[i]);
        ASSERT_NE(parameter, nullptr);

        EXPECT_EQ(parameter->getParameterID(), expected.id);
        EXPECT_EQ(parameter->getVersionHint(), 1);
        // The argument is a maximum length, large enough here that no name is cut.
        EXPECT_EQ(parameter->getName(100), expected.name);
        EXPECT_EQ(parameter->getLabel(), expected.label);
        EXPECT_EQ(parameter->getNormalisableRange().start, expected.minimum);
        EXPECT_EQ(parameter->getNormalisableRange().end, expected.maximum);
        EXPECT_FLOAT_EQ(parameter->getNormalisableRange().interval, expected.interval);
        EXPECT_EQ(parameter->getNormalisableRange().skew, 1.0f);
        // The default is stored normalised and converted back for the comparison. With a skew of 1
        // the mapping is linear: an output of 0 dB is stored as 24 / 36, about 0.667, and a speed
        // of 50 as 0.5.
        EXPECT_EQ(parameter->convertFrom0to1(parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_EQ(parameterValue(processor, expected.id), expected.defaultValue);
        EXPECT_TRUE(parameter->isAutomatable());
        EXPECT_FALSE(parameter->isMetaParameter());
        EXPECT_EQ(parameter->getCategory(), juce::AudioProcessorParameter::genericParameter);

        const auto defaultText = expected.defaultText != nullptr
                                     ? juce::String(expected.defaultText)
                                     : juce::String(TRANS("Off"));
        EXPECT_EQ(parameter->getCurrentValueAsText(), defaultText);
    }

    EXPECT_NE(dynamic_cast<juce::AudioParameterBool*>(parameters[4]), nullptr);
    EXPECT_EQ(processor.getBypassParameter(), nullptr) << "bypass is an ordinary parameter";
}

TEST(ProcessorParameters, ValueTextsShowWholeNumbersAndOneDecimal)
{
    VorlanPulvexProcessor processor;
    setParameter(processor, ParamIds::outputTrim, -3.5f);
    setParameter(processor, ParamIds::attack, 37.0f);
    setParameter(processor, ParamIds::speed, 100.0f);
    setParameter(processor, ParamIds::bypass, 1.0f);

    // The number of decimals follows the step: one for output, which moves by 0.1, and none for
    // the parameters that move by 1.
    EXPECT_EQ(processor.parameters.getParameter(ParamIds::outputTrim)->getCurrentValueAsText(), "-3.5");
    EXPECT_EQ(processor.parameters.getParameter(ParamIds::attack)->getCurrentValueAsText(), "37");
    EXPECT_EQ(processor.parameters.getParameter(ParamIds::speed)->getCurrentValueAsText(), "100");
    EXPECT_EQ(processor.parameters.getParameter(ParamIds::bypass)->getCurrentValueAsText(), TRANS("On"));

    // Values snap to the parameter's step, and text parses as a plain number.
    auto* trim = processor.parameters.getParameter(ParamIds::outputTrim);
    // The text becomes a normalised value and then dB again, where it snaps. -6.04 lies 179.6
    // steps of 0.1 above -24, which rounds to 180 steps, or -6.0.
    EXPECT_FLOAT_EQ(trim->convertFrom0to1(trim->getValueForText("-6.04")), -6.0f);
}

TEST(ProcessorParameters, IdentityAndPrograms)
{
    VorlanPulvexProcessor processor;
    EXPECT_EQ(processor.getName(), "VorlanLabs Pulvex");
    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    EXPECT_EQ(processor.getProgramName(0), "Default");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());

    // In these bus calls true stands for the input side and false for the output side.
    EXPECT_EQ(processor.getBusCount(true), 1);
    EXPECT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    EXPECT_EQ(processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ(processor.getMainBusNumOutputChannels(), 2);
    EXPECT_FALSE(processor.canAddBus(true));
    EXPECT_FALSE(processor.canRemoveBus(false));
}

TEST(ProcessorParameters, AcceptsMatchingMonoOrStereoOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input, output;
        bool accepted;
        const char* what;
    };
    // Both conditions need their own rows. The mixed and disabled pairs fail because input and
    // output differ; the last three have equal sides, so only a limit on the channel set can
    // refuse them.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true, "mono to mono" },
        { Set::stereo(), Set::stereo(), true, "stereo to stereo" },
        { Set::mono(), Set::stereo(), false, "mono to stereo" },
        { Set::stereo(), Set::mono(), false, "stereo to mono" },
        { Set::disabled(), Set::stereo(), false, "disabled input" },
        { Set::disabled(), Set::mono(), false, "disabled input, mono out" },
        { Set::createLCR(), Set::createLCR(), false, "three channels" },
        { Set::create5point1(), Set::create5point1(), false, "5.1" },
        { Set::quadraphonic(), Set::quadraphonic(), false, "quadraphonic" },
    };

    VorlanPulvexProcessor processor;
    for (const auto& c : cases)
    {
        // One bus each way, as the processor itself has: JUCE refuses a layout with another number
        // of buses before the plug-in is asked.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add(c.input);
        layout.outputBuses.add(c.output);
        // This only asks and does not apply the layout, so one processor can serve all the cases
        // in turn.
        EXPECT_EQ(processor.checkBusesLayoutSupported(layout), c.accepted) << c.what;
    }
}
