# Run as a script after the framework has written the LV2 bundle's Turtle files (BUNDLE=<folder>,
# URI=<the plug-in's URI>):
# mends what the framework writes against the LV2 vocabularies, so that validators accept the bundle,
# without changing what hosts read from it. Each mend names the exact text it replaces and fails
# loudly when that text is gone (a new framework version: check what it writes and update or drop
# the mend); a file that already holds the mended text is left as it is.
#  - The plug-in is a doap:Project: its maintainer and release are described with doap terms.
#  - The UI's "noUserResize" is a feature, not extension data, and the options interface is
#    extension data, not a feature.
#  - The property that the framework's one preset stores the program number under is defined.
#  - The free-wheeling port's name is one word: Audacity's macros and scripts set an LV2 effect's
#    controls by name, every input control at once, and a name with a space cannot be written there.

if(NOT BUNDLE OR NOT URI)
    message(FATAL_ERROR "usage: cmake -DBUNDLE=<bundle folder> -DURI=<plug-in URI> -P CorrectLv2Turtle.cmake")
endif()

function(mend file old new)
    file(READ "${BUNDLE}/${file}" text)
    string(FIND "${text}" "${new}" mended)
    if(NOT mended EQUAL -1)
        return()
    endif()
    string(FIND "${text}" "${old}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "${BUNDLE}/${file} no longer holds the text that CorrectLv2Turtle.cmake mends:\n${old}")
    endif()
    string(REPLACE "${old}" "${new}" text "${text}")
    file(WRITE "${BUNDLE}/${file}" "${text}")
endfunction()

mend(dsp.ttl "\ta lv2:Plugin ;\n" "\ta lv2:Plugin , doap:Project ;\n")
mend(ui.ttl "\t\topts:interface ,\n\t\tui:noUserResize ,\n\t\tui:resize ;\n" "\t\topts:interface ,\n\t\tui:resize ;\n")
mend(ui.ttl "\tlv2:optionalFeature\n\t\tui:resize ,\n\t\topts:interface ,\n\t\topts:options ;\n"
            "\tlv2:optionalFeature\n\t\tui:resize ,\n\t\topts:options ;\n")
mend(manifest.ttl "\"0\"^^xsd:int ; ] .\n"
     "\"0\"^^xsd:int ; ] .\n\n<${URI}:Program>\n\ta <http://www.w3.org/1999/02/22-rdf-syntax-ns#Property> ;\n\trdfs:label \"Program\" .\n")
mend(dsp.ttl "\t\tlv2:name \"Free Wheeling\" ;\n" "\t\tlv2:name \"Freewheeling\" ;\n")
