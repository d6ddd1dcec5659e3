# JUCE's LV2 client as this build compiles it, with the edits of the files included here: its
# parameters are control ports, it answers a host's patch:Get and refuses malformed settings, it
# takes the options every host sends, every activation starts clean, its editor takes any size, in a GTK
# host that doubles its pixels it sizes in the host's units, and it tells the host its size again
# when the editor asks. (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
include(Lv2ClientAnswersPatchGet)
include(Lv2ClientHasControlPorts)
include(Lv2ClientTakesHostOptions)
include(Lv2ClientActivatesClean)
include(Lv2ClientFitsHostSizes)
include(Lv2ClientInGtkUnits)
include(Lv2ClientRestatesSize)

# Makes every LV2 plug-in of this build compile the edited client in place of JUCE's.
function(pulvex_use_edited_lv2_client)
    pulvex_compile_edited_juce_client(FORMAT LV2 WRAPPER LV2/juce_LV2_Client.cpp
        PURPOSE "the LV2 client with control ports, answering patch:Get, refusing malformed settings, taking any host's options, activating clean, fitting the editor to any size the host gives, sizing in a GTK host's units and restating its size when the editor asks"
        EDITS ${pulvex_lv2_patch_get_edits} pulvex_host_options ${pulvex_control_ports_edits} pulvex_activate
              ${pulvex_lv2_size_edits} ${pulvex_lv2_gtk_units_edits} ${pulvex_lv2_restate_edits})
endfunction()
