# Linux: a Debian package (the plug-ins in /usr/lib/vst3 and /usr/lib/lv2, the VST3 factory presets
# in the shared VST3 preset folder /usr/share/vst3/presets, the renderer in /usr/bin with its manual
# page, the copyright, changelog and user manual in /usr/share/doc) and a tarball of the same tree with
# install.sh, which installs for one user.
set(CPACK_GENERATOR DEB TGZ)

if(NOT PULVEX_LV2_BUNDLE OR NOT EXISTS "${PULVEX_LV2_BUNDLE}")
    message(FATAL_ERROR "The Linux build made no LV2 bundle to pack")
endif()
file(COPY "${PULVEX_LV2_BUNDLE}" DESTINATION "${stage}")
get_filename_component(lv2_name "${PULVEX_LV2_BUNDLE}" NAME)
file(COPY ${manual_html_files} DESTINATION "${stage}/${lv2_name}/${lv2_manual_folder}")

find_program(PULVEX_STRIP strip)
find_program(PULVEX_HELP2MAN help2man)
find_program(PULVEX_GZIP gzip)
find_package(Python3 COMPONENTS Interpreter)
foreach(tool PULVEX_STRIP PULVEX_HELP2MAN PULVEX_GZIP Python3_EXECUTABLE)
    if(NOT ${tool})
        message(FATAL_ERROR "${tool} was not found (Debian's packages binutils, help2man, gzip and python3)")
    endif()
endforeach()

# Stripped as Debian strips its own packages: shared objects of everything a loader does not need.
function(pulvex_strip file)
    set(options --remove-section=.comment --remove-section=.note)
    if(file MATCHES "\\.so$")
        list(APPEND options --strip-unneeded)
    endif()
    execute_process(COMMAND "${PULVEX_STRIP}" ${options} "${file}" RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Could not strip ${file}")
    endif()
endfunction()
file(GLOB_RECURSE shared_objects "${stage}/${vst3_name}/*.so" "${stage}/${lv2_name}/*.so")
foreach(object IN LISTS shared_objects ITEMS "${stage}/${renderer_name}")
    pulvex_strip("${object}")
endforeach()

# The manual page, from the renderer's own --help and --version; texts compressed as Debian wants.
function(pulvex_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Failed: ${ARGN}")
    endif()
endfunction()
pulvex_run("${PULVEX_HELP2MAN}" --no-info --section=1 --source "${PULVEX_COMPANY_NAME}"
           "--name=shape the transients of audio files as the ${short_name} plug-in does"
           --output "${stage}/${renderer_name}.1" "${native_renderer}")
pulvex_run("${Python3_EXECUTABLE}" "${sources}/debian-changelog.py" "${root}/CHANGELOG.md" "${package_name}"
           "${PULVEX_COMPANY_NAME} <${PULVEX_SUPPORT_EMAIL}>" "${stage}/changelog")
pulvex_run("${PULVEX_GZIP}" -9nf "${stage}/${renderer_name}.1" "${stage}/changelog")

set(font_licences "")
foreach(licence IN LISTS licence_files)
    file(READ "${licence}" text)
    string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n" "\n " text "${text}")
    string(APPEND font_licences "\n ${text}")
endforeach()
configure_file("${sources}/copyright.in" "${stage}/copyright" @ONLY)
configure_file("${sources}/install.sh.in" "${stage}/install.sh" @ONLY)
configure_file("${sources}/lintian-overrides.in" "${stage}/lintian-overrides" @ONLY)

set(read_only OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(executable ${read_only} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
foreach(bundle IN ITEMS "lib/vst3/${vst3_name}" "lib/lv2/${lv2_name}")
    get_filename_component(destination "${bundle}" DIRECTORY)
    get_filename_component(name "${bundle}" NAME)
    install(DIRECTORY "${stage}/${name}" DESTINATION "${destination}" COMPONENT plugins
            FILE_PERMISSIONS ${read_only} DIRECTORY_PERMISSIONS ${executable})
endforeach()
install(DIRECTORY "${stage}/presets/" DESTINATION share/vst3/presets COMPONENT plugins
        FILE_PERMISSIONS ${read_only} DIRECTORY_PERMISSIONS ${executable})
install(FILES "${stage}/copyright" "${stage}/changelog.gz" ${manual_files} DESTINATION "share/doc/${package_name}"
        COMPONENT plugins PERMISSIONS ${read_only})
install(FILES "${stage}/lintian-overrides" DESTINATION share/lintian/overrides RENAME "${package_name}"
        COMPONENT plugins PERMISSIONS ${read_only})
install(PROGRAMS "${stage}/${renderer_name}" DESTINATION bin COMPONENT renderer PERMISSIONS ${executable})
install(FILES "${stage}/${renderer_name}.1.gz" DESTINATION share/man/man1 COMPONENT renderer PERMISSIONS ${read_only})
install(PROGRAMS "${stage}/install.sh" DESTINATION . COMPONENT user-installer PERMISSIONS ${executable})

# The Debian package installs the system's components only; the tarball holds install.sh as well.
set(CPACK_PULVEX_SYSTEM_PROJECTS "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};plugins;/"
                                 "${CMAKE_CURRENT_BINARY_DIR};${PROJECT_NAME};renderer;/")
set(CPACK_DEBIAN_PACKAGE_NAME "${package_name}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The binaries need the C library (2.35 or later) and Xlib alone (cmake/PortableLinuxBinaries.cmake),
# so that the package installs on Debian 12 and 13 and Ubuntu 22.04 and 24.04 alike, whose other
# libraries' package names differ.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.35), libx11-6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
