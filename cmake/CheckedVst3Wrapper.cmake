# JUCE's VST3 wrapper (7.0.5 and 8.0.4 alike) reads a private-data trailer at the end of every state
# that a host hands over: [plug-in state][int64 0][private data][int64 size]["JUCEPrivateData"]. It
# trusts the stored size: a damaged or crafted size makes it compute a position outside the state,
# read from there and then pass the plug-in a wrong length, so that a bad project file crashes the
# host. This build step compiles the wrapper with the size checked against the data first; a trailer
# that does not fit is treated as absent, and the whole state goes to the plug-in, which judges it as
# usual. JUCE's own files are read where they are installed and never changed or copied into the
# project: the edited wrapper is written into the build folder.
set(pulvex_trailer_unchecked [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                if (privateDataSize > 0)
                    setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                size -= sizeof (uint64);
]==])

set(pulvex_trailer_checked [==[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Edited in the build: a size that does not fit the data marks no trailer.
                const auto trailerOverhead = (uint64) (jucePrivDataIdentifierSize + 2 * sizeof (uint64));

                if (size >= trailerOverhead && privateDataSize <= size - trailerOverhead)
                {
                    size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);

                    if (privateDataSize > 0)
                        setJucePrivateStateInformation (buffer + size, static_cast<int> (privateDataSize));

                    size -= sizeof (uint64);
                }
]==])

# Reads a JUCE source, applies the edit (failing loudly when the expected text is not there) and
# writes the result to destination.
function(pulvex_write_checked_wrapper source destination)
    file(READ "${source}" text)
    string(FIND "${text}" "${pulvex_trailer_unchecked}" position)
    if(position EQUAL -1)
        message(FATAL_ERROR "The VST3 wrapper in ${source} no longer holds the private-data trailer code "
                            "that cmake/CheckedVst3Wrapper.cmake edits: check the new JUCE's trailer handling "
                            "and update or drop the edit.")
    endif()
    string(REPLACE "${pulvex_trailer_unchecked}" "${pulvex_trailer_checked}" text "${text}")
    pulvex_write_if_changed("${destination}" "${text}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

# Makes every VST3 plug-in of this build compile the edited wrapper in place of JUCE's.
function(pulvex_use_checked_vst3_wrapper)
    set(client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(unit "${client}/juce_audio_plugin_client_VST3.cpp")
    set(out "${CMAKE_BINARY_DIR}/checked_vst3")

    # JUCE 7 keeps the wrapper in a file of its own that the unit includes; JUCE 8 in the unit itself.
    file(READ "${unit}" unit_text)
    if(unit_text MATCHES "#include \"VST3/juce_VST3_Wrapper.cpp\"")
        pulvex_write_checked_wrapper("${client}/VST3/juce_VST3_Wrapper.cpp" "${out}/VST3/juce_VST3_Wrapper.cpp")
        pulvex_write_if_changed("${out}/juce_audio_plugin_client_VST3.cpp" "${unit_text}")
        # The wrapper includes "../utility/..." relative to where JUCE keeps it.
        target_include_directories(juce_audio_plugin_client_VST3 INTERFACE "${client}/VST3")
    else()
        pulvex_write_checked_wrapper("${unit}" "${out}/juce_audio_plugin_client_VST3.cpp")
    endif()

    get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list(FIND sources "${unit}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's VST3 client target does not list ${unit}: ${sources}")
    endif()
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${out}/juce_audio_plugin_client_VST3.cpp")
    set_property(TARGET juce_audio_plugin_client_VST3 PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()
