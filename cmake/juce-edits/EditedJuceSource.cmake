# Compiles a plug-in format's wrapper with small edits to JUCE's own text. JUCE's files are read where
# they are installed and never changed or copied into the project: the edited file is written into
# the build folder, and the format's target compiles it in place of JUCE's. Each edit names the exact
# text it replaces; the configure step fails loudly when a JUCE version no longer holds it, so that
# the edit is checked against the new wrapper and updated or dropped, never silently lost.

# Writes source to destination with each edit applied. Every name in EDITS has two variables,
# <name>_old (the text JUCE holds, exactly once) and <name>_new (what replaces it). PURPOSE names
# the edits in the message of a failure.
function(pulvex_write_edited_juce_source source destination)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "PURPOSE" "EDITS")
    file(READ "${source}" text)
    foreach(edit IN LISTS arg_EDITS)
        string(FIND "${text}" "${${edit}_old}" first)
        string(FIND "${text}" "${${edit}_old}" last REVERSE)
        if(first EQUAL -1 OR NOT first EQUAL last)
            message(FATAL_ERROR "${source} no longer holds, exactly once, the text that the edit '${edit}' "
                                "(${arg_PURPOSE}) replaces: check how this JUCE handles it, then update or "
                                "drop the edit.")
        endif()
        string(REPLACE "${${edit}_old}" "${${edit}_new}" text "${text}")
    endforeach()
    pulvex_write_if_changed("${destination}" "${text}")
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
endfunction()

# Makes a JUCE target (a module or a format's client) compile replacement in place of its unit.
function(pulvex_compile_in_place_of_juce_unit target unit replacement)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources "${unit}" index)
    if(index EQUAL -1)
        message(FATAL_ERROR "JUCE's target ${target} does not list ${unit}: ${sources}")
    endif()
    list(REMOVE_AT sources ${index})
    list(INSERT sources ${index} "${replacement}")
    set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${sources}")
endfunction()

# Makes a format's client target compile the edited unit in place of JUCE's.
#   FORMAT   the format's name in JUCE's unit and target: juce_audio_plugin_client_<FORMAT>.cpp
#   WRAPPER  where JUCE 7 keeps the wrapper that the unit includes (JUCE 8 keeps it in the unit)
#   PURPOSE  what the edits are for, and EDITS as for pulvex_write_edited_juce_source
function(pulvex_compile_edited_juce_client)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "FORMAT;WRAPPER;PURPOSE" "EDITS")
    set(client "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
    set(target "juce_audio_plugin_client_${arg_FORMAT}")
    set(unit "${client}/${target}.cpp")
    string(TOLOWER "${arg_FORMAT}" folder)
    set(out "${CMAKE_BINARY_DIR}/edited_${folder}_client")

    file(READ "${unit}" unit_text)
    if(unit_text MATCHES "#include \"${arg_WRAPPER}\"")
        pulvex_write_edited_juce_source("${client}/${arg_WRAPPER}" "${out}/${arg_WRAPPER}"
                                        PURPOSE "${arg_PURPOSE}" EDITS ${arg_EDITS})
        pulvex_write_if_changed("${out}/${target}.cpp" "${unit_text}")
        # The wrapper may include files relative to where JUCE keeps it.
        get_filename_component(wrapper_folder "${client}/${arg_WRAPPER}" DIRECTORY)
        target_include_directories(${target} INTERFACE "${wrapper_folder}")
    else()
        pulvex_write_edited_juce_source("${unit}" "${out}/${target}.cpp" PURPOSE "${arg_PURPOSE}" EDITS ${arg_EDITS})
    endif()

    pulvex_compile_in_place_of_juce_unit(${target} "${unit}" "${out}/${target}.cpp")
endfunction()

# Makes a module's unit compile edited copies of some of the files it includes, in place of JUCE's.
#   MODULE   the module's name (juce_gui_basics), whose unit is <module>/<module>.cpp
#   PURPOSE  what the edits are for
#   EDITS    as for pulvex_write_edited_juce_source, and each with <name>_file too: the file it edits,
#            as the unit includes it ("components/juce_Component.cpp")
function(pulvex_compile_edited_juce_module)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "MODULE;PURPOSE" "EDITS")
    set(module_folder "${JUCE_MODULES_DIR}/${arg_MODULE}")
    set(unit "${module_folder}/${arg_MODULE}.cpp")
    set(out "${CMAKE_BINARY_DIR}/edited_${arg_MODULE}")

    set(files "")
    foreach(edit IN LISTS arg_EDITS)
        list(APPEND files "${${edit}_file}")
    endforeach()
    list(REMOVE_DUPLICATES files)

    # The unit includes JUCE's other files by paths relative to itself, so an edited copy left from an
    # edit since dropped would still be compiled in place of JUCE's: it goes.
    file(GLOB_RECURSE written RELATIVE "${out}" "${out}/*")
    foreach(file IN LISTS written)
        if(NOT file IN_LIST files AND NOT file STREQUAL "${arg_MODULE}.cpp")
            file(REMOVE "${out}/${file}")
        endif()
    endforeach()

    # The unit includes each edited copy by its full path, and everything else from JUCE's folder.
    set(unit_edits "")
    foreach(file IN LISTS files)
        set(edits "")
        foreach(edit IN LISTS arg_EDITS)
            if("${${edit}_file}" STREQUAL "${file}")
                list(APPEND edits ${edit})
            endif()
        endforeach()
        pulvex_write_edited_juce_source("${module_folder}/${file}" "${out}/${file}" PURPOSE "${arg_PURPOSE}" EDITS ${edits})
        string(MAKE_C_IDENTIFIER "pulvex_unit_includes_${file}" include_edit)
        set(${include_edit}_old "#include \"${file}\"")
        set(${include_edit}_new "#include \"${out}/${file}\"")
        list(APPEND unit_edits ${include_edit})
    endforeach()
    pulvex_write_edited_juce_source("${unit}" "${out}/${arg_MODULE}.cpp" PURPOSE "${arg_PURPOSE}" EDITS ${unit_edits})
    target_include_directories(${arg_MODULE} INTERFACE "${module_folder}")
    pulvex_compile_in_place_of_juce_unit(${arg_MODULE} "${unit}" "${out}/${arg_MODULE}.cpp")
endfunction()
