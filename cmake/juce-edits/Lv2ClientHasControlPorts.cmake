# JUCE's LV2 client (7.0.5 and 8.0.4 alike) gives a host the parameters as patch properties only,
# set by patch:Set messages. Many hosts never send those: Audacity reads control ports alone, and
# Ardour's own controls and JUCE's LV2 hosting refresh only control ports after a reload. This build
# step compiles the client so that the parameters are input control ports instead
# (source/lv2/Lv2ControlPorts.h does the work; these edits only hook it in):
#  - dsp.ttl declares one control port per parameter after the client's own ports, and no patch
#    properties;
#  - the plug-in connects them, and reads them at the start of each run: a port that moved since
#    the last run sets its parameter (clamped to the range; a value that is not a finite number is
#    passed over), so that a window change or a restored state stands until the host moves a port;
#  - the window writes its changes to the host's ports and shows the host's changes;
#  - a change of value is no longer reported on the notify port unasked (as a patch:Set of a
#    property the plug-in no longer declares, which hosts warn about); a host's patch:Get is still
#    answered with the current values.
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)

set(pulvex_control_ports_header_old [==[
#include <fstream>
]==])
set(pulvex_control_ports_header_new [==[
#include <fstream>

// Edited in the build: the parameters as control ports.
#include "lv2/Lv2ControlPorts.h"
]==])

# A port's value is set like a host's patch:Set, so that it is not reported back to the host.
set(pulvex_control_ports_set_old [==[
    static constexpr auto newClientValue = 1 << 0,
]==])
set(pulvex_control_ports_set_new [==[
    // Edited in the build: a value from the parameter's control port.
    void setValueFromPort (size_t index, float value) noexcept
    {
        if (index < indexToUridMap.size())
            setValueFromHost (indexToUridMap[index], value);
    }

    static constexpr auto newClientValue = 1 << 0,
]==])

set(pulvex_control_ports_connect_old [==[
    void connect (uint32_t port, void* data)
    {
        ports.connect ((int) port, data);
    }
]==])
set(pulvex_control_ports_connect_new [==[
    void connect (uint32_t port, void* data)
    {
        // Edited in the build: the parameters' ports follow the client's own.
        if (controlPorts.connect ((int) port - getFirstParameterPortIndex(), static_cast<const float*> (data)))
            return;

        ports.connect ((int) port, data);
    }

    int getFirstParameterPortIndex() const noexcept
    {
        return ports.indices.getPortIndexFor (PortKind::enabledInput) + 1;
    }

    AudioProcessor& getProcessor() noexcept { return *processor; }
]==])

# Before the run's messages, so that a patch:Set in the same run still has the last word.
set(pulvex_control_ports_read_old [==[
        audio.setSize (audio.getNumChannels(), static_cast<int> (numSteps), true, false, true);
]==])
set(pulvex_control_ports_read_new [==[
        audio.setSize (audio.getNumChannels(), static_cast<int> (numSteps), true, false, true);

        // Edited in the build: the parameters' control ports.
        controlPorts.forEachMovedPort ([this] (size_t index, float value) { parameters.setValueFromPort (index, value); });
]==])

set(pulvex_control_ports_member_old [==[
    lv2_shared::PatchSetHelper patchSetHelper { mapFeature, JucePlugin_LV2URI };
]==])
set(pulvex_control_ports_member_new [==[
    lv2_shared::PatchSetHelper patchSetHelper { mapFeature, JucePlugin_LV2URI };
    Lv2ParameterPorts controlPorts { *processor }; // edited in the build
]==])

set(pulvex_control_ports_restore_old [==[
        processor->setStateInformation (block.getData(), (int) block.getSize());
]==])
set(pulvex_control_ports_restore_new [==[
        processor->setStateInformation (block.getData(), (int) block.getSize());
        controlPorts.followRestoredState(); // edited in the build
]==])

# The parameters are no longer described as patch properties...
set(pulvex_control_ports_no_properties_old [==[
        visitAllParameters (groupsAndSymbols, parameterVisitor);
]==])
set(pulvex_control_ports_no_properties_new [==[
        // Edited in the build: the parameters are control ports, described in the port list.
        ignoreUnused (parameterVisitor);
]==])

set(pulvex_control_ports_no_patch_list_old [==[
        if (legacyParameters.size() != 0)
        {
            for (const auto header : { "writable", "readable" })
            {
                os << "\tpatch:" << header;

                bool isFirst = true;

                for (const auto* param : legacyParameters)
                {
                    os << (isFirst ? "" : " ,") << "\n\t\tplug:" << ParameterStorage::getIri (*param);
                    isFirst = false;
                }

                os << " ;\n";
            }
        }
]==])
set(pulvex_control_ports_no_patch_list_new [==[
        // Edited in the build: no patch properties (the parameters are control ports).
]==])

# ...but as ports, after the client's last one (the host's bypass).
set(pulvex_control_ports_turtle_old [==[
              "\t\tlv2:index " << indices.getPortIndexFor (PortKind::enabledInput) << " ;\n"
              "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
              "\t] ;\n"
]==])
set(pulvex_control_ports_turtle_new [==[
              "\t\tlv2:index " << indices.getPortIndexFor (PortKind::enabledInput) << " ;\n"
              "\t\tlv2:portProperty lv2:toggled , lv2:connectionOptional , pprop:notOnGUI ;\n"
              "\t]";

        // Edited in the build: the parameters' control ports.
        Lv2ControlPorts::writeTurtle (os, proc, indices.getPortIndexFor (PortKind::enabledInput) + 1);

        os << " ;\n"
]==])

set(pulvex_control_ports_window_old [==[
          scaleFactor (scaleFactorIn),
          editor (plugin->createEditor())
]==])
set(pulvex_control_ports_window_new [==[
          scaleFactor (scaleFactorIn),
          editor (plugin->createEditor()),
          windowPorts (plugin->getProcessor(), plugin->getFirstParameterPortIndex(),
                       [this] (uint32_t port, float value) { write (port, sizeof (float), 0, &value); })
]==])

set(pulvex_control_ports_window_member_old [==[
    std::unique_ptr<AudioProcessorEditor> editor;
    bool hostRequestedResize = false;
]==])
set(pulvex_control_ports_window_member_new [==[
    std::unique_ptr<AudioProcessorEditor> editor;
    Lv2WindowPorts windowPorts; // edited in the build
    bool hostRequestedResize = false;
]==])

set(pulvex_control_ports_port_event_old [==[
    // This is called by the host when a parameter changes.
    // We don't care, our UI will listen to the processor directly.
    void portEvent (uint32_t, uint32_t, uint32_t, const void*) {}
]==])
set(pulvex_control_ports_port_event_new [==[
    // Edited in the build: a port the host changed shows in the window.
    void portEvent (uint32_t port, uint32_t size, uint32_t format, const void* buffer)
    {
        windowPorts.portChanged (port, size, format, buffer);
    }
]==])

set(pulvex_control_ports_no_reports_old [==[
        if (! ignoreCallbacks)
            stateCache.setValueAndBits ((size_t) parameterIndex, value, newClientValue);
]==])
set(pulvex_control_ports_no_reports_new [==[
        // Edited in the build: the value is kept for an answer to a patch:Get, but not reported.
        if (! ignoreCallbacks)
            stateCache.setValueAndBits ((size_t) parameterIndex, value, 0);
]==])

set(pulvex_control_ports_edits
    pulvex_control_ports_header pulvex_control_ports_set pulvex_control_ports_connect pulvex_control_ports_read
    pulvex_control_ports_member pulvex_control_ports_restore pulvex_control_ports_no_properties
    pulvex_control_ports_no_patch_list pulvex_control_ports_turtle pulvex_control_ports_window
    pulvex_control_ports_window_member pulvex_control_ports_port_event pulvex_control_ports_no_reports)
