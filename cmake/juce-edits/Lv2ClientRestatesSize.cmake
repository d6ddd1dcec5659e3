# JUCE's LV2 client (7.0.5 and 8.0.4 alike) tells the host the window's size only when the editor's
# size changes. suil's wrappers read the window's size hints only then, so after a drag of the grip
# (whose limits hold the window at the grip's size while it moves) Ardour's LV2 window kept the
# drag's last size as the largest: made larger, it showed the window at that size on its grey. Here
# the client tells the host the size again when the editor asks (source/editor/host/HostSizeRestatement.h).
# (cmake/juce-edits/EditedJuceSource.cmake says how the edit is made.)
set(pulvex_lv2_restate_header_old [==[
#include <fstream>
]==])
set(pulvex_lv2_restate_header_new "#include <fstream>\n// Edited in the build: the editor's request to restate the size.\n#include \"${PROJECT_SOURCE_DIR}/source/editor/host/HostSizeRestatement.h\"\n")
set(pulvex_lv2_restate_request_old [==[
    void paint (Graphics& g) override { g.fillAll (Colours::black); }
]==])
set(pulvex_lv2_restate_request_new [==[
    void paint (Graphics& g) override { g.fillAll (Colours::black); }

    // Edited in the build: the size told to the host again when the editor asks.
    void handleCommandMessage (int commandId) override
    {
        if (commandId == HostSizeRestatement::commandId)
            requestResize();
    }
]==])
set(pulvex_lv2_restate_edits pulvex_lv2_restate_header pulvex_lv2_restate_request)
