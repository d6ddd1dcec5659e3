/*
 * Translates between the processor's parameters, which JUCE holds as 0 to 1, and LV2 control
 * ports, which carry values in the parameters' own units. Free functions write the port and preset
 * text and convert single values; one class reads the host's ports in the audio run, the other
 * exchanges values with the host for the window. A port's index is the first index plus the
 * parameter's index, so the Turtle text and the window's side must be given the same first index.
 */
#include "lv2/Lv2ControlPorts.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Null for a parameter without a range of its own; the callers then take its 0 to 1 value as the
// plain one.
const juce::RangedAudioParameter* rangedOrNull(const juce::AudioProcessorParameter& parameter) noexcept
{
    return dynamic_cast<const juce::RangedAudioParameter*>(&parameter);
}

struct PlainRange
{
    float minimum, maximum, interval;
};

PlainRange plainRangeOf(const juce::AudioProcessorParameter& parameter) noexcept
{
    if (const auto* ranged = rangedOrNull(parameter))
    {
        const auto& range = ranged->getNormalisableRange();
        return { range.start, range.end, range.interval };
    }
    return { 0.0f, 1.0f, 0.0f };
}

// The LV2 unit of a parameter's label, as the VST3 shows it beside the value.
const char* unitFor(const juce::String& label)
{
    if (label == "%")
        return "units:pc";
    if (label == "dB")
        return "units:db";
    return nullptr;
}

// JUCE gives the default as 0 to 1, so it is converted to stand in the same units as the minimum
// and maximum beside it.
float defaultValueOf(const juce::AudioProcessorParameter& parameter)
{
    if (const auto* ranged = rangedOrNull(parameter))
        return ranged->convertFrom0to1(ranged->getDefaultValue());
    return parameter.getDefaultValue();
}

// Three decimals at most: 0.5 becomes "0.500", then "0.5". The zeros go before the point, which
// stops the trimming: "100.000" becomes "100." and then "100", not "1".
juce::String number(float value) { return juce::String(value, 3).trimCharactersAtEnd("0").trimCharactersAtEnd("."); }

// A parameter without an ID is named by its position, so moving it in the list changes its symbol.
juce::String parameterId(const juce::AudioProcessorParameter& parameter)
{
    if (const auto* withId = dynamic_cast<const juce::AudioProcessorParameterWithID*>(&parameter))
        return withId->paramID;
    return "parameter" + juce::String(parameter.getParameterIndex());
}
} // namespace

namespace Lv2ControlPorts
{
// Backslashes are doubled first; done second, that step would double the ones put before quotes,
// and the quote would end the literal early.
juce::String turtleString(const juce::String& text) { return "\"" + text.replace("\\", "\\\\").replace("\"", "\\\"") + "\""; }

void writeTurtle(juce::OutputStream& out, juce::AudioProcessor& processor, int firstIndex)
{
    const auto& parameters = processor.getParameters();
    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& parameter = *parameters[index];
        const auto range = plainRangeOf(parameter);
        out << " , [\n"
            << "\t\ta lv2:InputPort , lv2:ControlPort ;\n"
            << "\t\tlv2:index " << (firstIndex + index) << " ;\n"
            << "\t\tlv2:symbol " << turtleString(parameterId(parameter)) << " ;\n"
            << "\t\tlv2:name " << turtleString(parameter.getName(1024)) << " ;\n"
            << "\t\tlv2:default " << number(defaultValueOf(parameter)) << " ;\n"
            << "\t\tlv2:minimum " << number(range.minimum) << " ;\n"
            << "\t\tlv2:maximum " << number(range.maximum) << " ;\n";
        if (const auto* unit = unitFor(parameter.getLabel()))
            out << "\t\tunits:unit " << unit << " ;\n";
        // The toggle test comes first because a boolean gets both properties. For the rest, a step
        // of 1 is not enough: from 0.5 it would give 1.5 and 2.5, so the minimum must be whole
        // too.
        if (parameter.isBoolean())
            out << "\t\tlv2:portProperty lv2:toggled , lv2:integer ;\n";
        else if (range.interval == 1.0f && std::floor(range.minimum) == range.minimum)
            out << "\t\tlv2:portProperty lv2:integer ;\n";
        out << "\t]";
    }
}

juce::String presetPortValues(juce::AudioProcessor& processor, const juce::String& leftOut)
{
    juce::String ports;
    // The first port listed opens the list, each later one closes the port before it, and the text
    // after the loop closes the last.
    for (const auto* parameter : processor.getParameters())
        if (parameterId(*parameter) != leftOut)
            ports << (ports.isEmpty() ? "\tlv2:port [\n" : "\t] , [\n") << "\t\tlv2:symbol " << turtleString(parameterId(*parameter))
              << " ;\n\t\tpset:value " << number(plainValueOf(*parameter)) << "\n";
    return ports + "\t] ;\n";
}

std::optional<float> acceptedValue(const juce::AudioProcessorParameter& parameter, float portValue) noexcept
{
    // This comes before the limiting, which would let NaN through and turn an infinity into an end
    // of the range.
    if (! std::isfinite(portValue))
        return std::nullopt;
    const auto range = plainRangeOf(parameter);
    return juce::jlimit(range.minimum, range.maximum, portValue);
}

float plainValueOf(const juce::AudioProcessorParameter& parameter) noexcept
{
    if (const auto* ranged = rangedOrNull(parameter))
        return ranged->convertFrom0to1(ranged->getValue());
    return parameter.getValue();
}

float normalisedValueOf(const juce::AudioProcessorParameter& parameter, float plainValue) noexcept
{
    if (const auto* ranged = rangedOrNull(parameter))
        return ranged->convertTo0to1(plainValue);
    return juce::jlimit(0.0f, 1.0f, plainValue);
}
} // namespace Lv2ControlPorts

// The three vectors share the parameter's index and never change length. NaN equals nothing, so
// the first value read from a port counts as moved, whatever it is.
Lv2ParameterPorts::Lv2ParameterPorts(juce::AudioProcessor& processor)
    : parameters(processor.getParameters().begin(), processor.getParameters().end()),
      ports(parameters.size(), nullptr),
      lastTaken(parameters.size(), std::numeric_limits<float>::quiet_NaN())
{
}

bool Lv2ParameterPorts::connect(int parameterIndex, const float* port) noexcept
{
    if (! juce::isPositiveAndBelow(parameterIndex, static_cast<int>(ports.size())))
        return false;
    ports[static_cast<size_t>(parameterIndex)] = port;
    return true;
}

// Stores the raw port value, as forEachMovedPort compares raw values. With a port at 20 and a
// restored setting of 60, 20 counts as taken, the next run sees no move, and 60 stays.
void Lv2ParameterPorts::followRestoredState() noexcept
{
    for (size_t index = 0; index < ports.size(); ++index)
        if (ports[index] != nullptr)
            lastTaken[index] = *ports[index];
}

Lv2WindowPorts::Lv2WindowPorts(juce::AudioProcessor& processor, int firstPortIndexIn, Write writeIn)
    : parameters(processor.getParameters().begin(), processor.getParameters().end()),
      firstPortIndex(firstPortIndexIn),
      write(std::move(writeIn)),
      hostValues(parameters.size(), std::numeric_limits<float>::quiet_NaN())
{
    // Often enough that a knob's drag reaches the host as it moves.
    startTimerHz(30);
}

// Stops the callbacks before the members they use are destroyed.
Lv2WindowPorts::~Lv2WindowPorts() { stopTimer(); }

void Lv2WindowPorts::portChanged(uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    // The wider signed type lets a port before ours come out negative instead of wrapping round:
    // with a first index of 4, port 6 gives 2 and port 3 gives -1, which is refused.
    const auto index = static_cast<int64_t>(portIndex) - firstPortIndex;
    // Format 0 is a control port's float; anything else is no value of ours.
    if (format != 0 || bufferSize != sizeof(float) || buffer == nullptr || index < 0
        || index >= static_cast<int64_t>(parameters.size()))
        return;
    float portValue;
    std::memcpy(&portValue, buffer, sizeof(portValue));
    auto& parameter = *parameters[static_cast<size_t>(index)];
    const auto accepted = Lv2ControlPorts::acceptedValue(parameter, portValue);
    if (! accepted.has_value())
        return;
    // Noted before the parameter is set, so that writeChanges finds both equal and sends nothing
    // back. If the parameter settles on another value, the next writeChanges sends that one.
    hostValues[static_cast<size_t>(index)] = *accepted;
    if (Lv2ControlPorts::plainValueOf(parameter) != *accepted)
        parameter.setValueNotifyingHost(Lv2ControlPorts::normalisedValueOf(parameter, *accepted));
}

// Compares each parameter with what the host is known to hold. Entries start as NaN, so a
// parameter the host has not yet reported is written on the first pass.
void Lv2WindowPorts::writeChanges()
{
    for (size_t index = 0; index < parameters.size(); ++index)
    {
        const float value = Lv2ControlPorts::plainValueOf(*parameters[index]);
        if (value == hostValues[index])
            continue;
        hostValues[index] = value;
        write(static_cast<uint32_t>(firstPortIndex + static_cast<int>(index)), value);
    }
}
