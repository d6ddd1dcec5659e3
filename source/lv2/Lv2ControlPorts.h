#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The plug-in's parameters as LV2 input control ports, the one kind of LV2 parameter that every
// host shows, automates, saves and scripts. They come after the framework's own ports, in the
// parameters' order, each under its parameter ID as symbol. The framework's LV2 client is edited in
// the build to declare them, to connect them and to read them in every run (cmake/juce-edits/Lv2ClientHasControlPorts.cmake).
namespace Lv2ControlPorts
{
// Writes one port description per parameter into the plug-in's port list, numbered from firstIndex:
// each is " , [ ... ]", to follow the list's last port.
void writeTurtle(juce::OutputStream& out, juce::AudioProcessor& processor, int firstIndex);

// A preset's "lv2:port [ lv2:symbol ... ; pset:value ... ] , ... ;" lines: the value each port takes
// for the settings the processor holds, under the symbols writeTurtle declares; the port of
// leftOut is not listed, so that a host applying the preset leaves it as it is.
juce::String presetPortValues(juce::AudioProcessor& processor, const juce::String& leftOut);

// Text as a Turtle string literal.
juce::String turtleString(const juce::String& text);

// A value a host wrote into a port, in the parameter's own units, as the parameter can take it: a
// value out of the range is brought to its nearer end; one that is not a finite number gives none.
std::optional<float> acceptedValue(const juce::AudioProcessorParameter& parameter, float portValue) noexcept;

float plainValueOf(const juce::AudioProcessorParameter& parameter) noexcept;
float normalisedValueOf(const juce::AudioProcessorParameter& parameter, float plainValue) noexcept;
} // namespace Lv2ControlPorts

// The audio side: the ports the host connected, and the values last taken from them. A port is
// read in every run, and its value is given to the parameter only when it moved since the last run:
// so a change made in the plug-in's window stands until the host's port follows it, and a restored
// state stands until the host moves a port.
class Lv2ParameterPorts
{
public:
    explicit Lv2ParameterPorts(juce::AudioProcessor& processor);

    // Connects the port of the parameter at this index; false when the index is no parameter's.
    bool connect(int parameterIndex, const float* port) noexcept;

    // After a state restore (which a host never runs beside the run): the ports' present values
    // count as taken, so that the next run does not set the restored values back to what the ports
    // held. A port the host moves afterwards still counts.
    void followRestoredState() noexcept;

    // In the run: calls set(index, value) for each parameter whose port moved to an accepted value.
    template <typename Set>
    void forEachMovedPort(Set&& set) noexcept
    {
        for (size_t index = 0; index < ports.size(); ++index)
        {
            if (ports[index] == nullptr)
                continue;
            const float portValue = *ports[index];
            if (portValue == lastTaken[index])
                continue;
            const auto accepted = Lv2ControlPorts::acceptedValue(*parameters[index], portValue);
            if (! accepted.has_value())
                continue; // held at the last good value
            lastTaken[index] = portValue;
            set(index, *accepted);
        }
    }

private:
    std::vector<juce::AudioProcessorParameter*> parameters;
    std::vector<const float*> ports;
    std::vector<float> lastTaken; // NaN until the first run takes the host's value
};

// The window's side: a change made in the window (a knob, a preset, undo) reaches the host's port
// through the UI's write function, or the host would hold the old value and the next run set it
// back; and a port the host changes shows in the window. It runs on the message thread.
class Lv2WindowPorts : private juce::Timer
{
public:
    using Write = std::function<void(uint32_t portIndex, float value)>;

    Lv2WindowPorts(juce::AudioProcessor& processor, int firstPortIndex, Write write);
    ~Lv2WindowPorts() override;

    // The host reports a port's value (its port_event): the window shows it, and it is not written back.
    void portChanged(uint32_t portIndex, uint32_t bufferSize, uint32_t format, const void* buffer);

    // Writes each value that changed since the host last had it (30 times a second on a timer).
    void writeChanges();

private:
    void timerCallback() override { writeChanges(); }

    std::vector<juce::AudioProcessorParameter*> parameters;
    int firstPortIndex;
    Write write;
    std::vector<float> hostValues; // what the host's ports hold, as far as the window knows
};
