# JUCE's LV2 client as this build compiles it, with the edits of the files included here: its
# parameters are control ports, it answers a host's patch:Get and refuses malformed settings, it
# takes the options every host sends, every activation starts clean, and its editor takes any size. (cmake/juce-edits/EditedJuceSource.cmake says how an edit is made.)
include(Lv2ClientAnswersPatchGet)
include(Lv2ClientHasControlPorts)
include(Lv2ClientTakesHostOptions)
include(Lv2ClientActivatesClean)
include(Lv2ClientFitsHostSizes)

# Makes every LV2 plug-in of this build compile the edited client in place of JUCE's.
function(pulvex_use_edited_lv2_client)
    pulvex_compile_edited_juce_client(FORMAT LV2 WRAPPER LV2/juce_LV2_Client.cpp
        PURPOSE "the LV2 client with control ports, answering patch:Get, refusing malformed settings, taking any host's options, activating clean and fitting the editor to any size the host gives"
        EDITS ${pulvex_lv2_patch_get_edits} pulvex_host_options ${pulvex_control_ports_edits} pulvex_activate
              ${pulvex_lv2_size_edits})
endfunction()
