# Windows: the installer (NSIS, with the template beside this file) and a zip of the same files for
# those who keep their plug-in folders by hand. Both hold the bundle, the factory presets, the read
# me, the manual, the licences and, as a component of its own, the renderer.
set(CPACK_GENERATOR NSIS ZIP)

configure_file("${sources}/README-windows.txt.in" "${stage}/README.txt" @ONLY NEWLINE_STYLE CRLF)
configure_file("${root}/LICENSE" "${stage}/LICENSE.txt" COPYONLY)
set(documents "${stage}/README.txt" "${stage}/LICENSE.txt" ${licence_files} ${manual_files})

install(DIRECTORY "${stage}/${vst3_name}" DESTINATION . COMPONENT plugin)
install(DIRECTORY "${stage}/presets/" DESTINATION "VST3 Presets" COMPONENT plugin)
install(FILES ${documents} DESTINATION . COMPONENT plugin)
install(PROGRAMS "${stage}/${renderer_name}" DESTINATION . COMPONENT renderer)

set(CPACK_COMPONENTS_ALL plugin renderer)
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF) # one zip with everything
find_program(PULVEX_MAKENSIS makensis)
if(NOT PULVEX_MAKENSIS)
    message(FATAL_ERROR "makensis was not found (Debian's package nsis)")
endif()
set(CPACK_NSIS_EXECUTABLE "${PULVEX_MAKENSIS}")
set(CMAKE_MODULE_PATH "${sources}") # CPack takes NSIS.template.in from here

# What the template needs beyond CPack's own values: names, and the lines that install and remove
# each document (the uninstaller removes exactly these from the program folder held in $R9).
set(CPACK_PULVEX_VST3_BUNDLE_NAME "${vst3_name}")
set(CPACK_PULVEX_RENDERER_NAME "${renderer_name}")
set(CPACK_PULVEX_PROGRAM_FOLDER "${PULVEX_COMPANY_NAME}\\${short_name}")
set(CPACK_PULVEX_PRESETS_VENDOR "${PULVEX_COMPANY_NAME}")
set(CPACK_PULVEX_PRESETS_PLUGIN "${PULVEX_PRODUCT_NAME}")
# Each factory preset by name: the uninstaller removes these and leaves presets a user saved beside them.
set(CPACK_PULVEX_NSIS_DELETE_PRESETS "")
foreach(preset IN LISTS preset_files)
    get_filename_component(name "${preset}" NAME)
    string(APPEND CPACK_PULVEX_NSIS_DELETE_PRESETS "    Delete '$R8\\${name}'\n")
endforeach()
set(CPACK_PULVEX_NSIS_INSTALL_DOCUMENTS "")
set(CPACK_PULVEX_NSIS_DELETE_DOCUMENTS "")
foreach(document IN LISTS documents)
    get_filename_component(name "${document}" NAME)
    # Single quotes: CPack's configuration file does not keep double quotes inside a value.
    string(APPEND CPACK_PULVEX_NSIS_INSTALL_DOCUMENTS "    File '\${INST_DIR}\\plugin\\${name}'\n")
    string(APPEND CPACK_PULVEX_NSIS_DELETE_DOCUMENTS "    Delete '$R9\\${name}'\n")
endforeach()
