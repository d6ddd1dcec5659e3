# Where JUCE comes from. By default an installed JUCE package (Debian's juce-modules-source, or any
# JUCE installed with its CMake config; point CMAKE_PREFIX_PATH at it). PULVEX_JUCE_DIR takes a JUCE
# source checkout instead, as used for release builds with JUCE 8 on Windows and macOS.
set(PULVEX_JUCE_DIR "" CACHE PATH "A JUCE source checkout to build against instead of an installed JUCE")

if(PULVEX_JUCE_DIR)
    add_subdirectory("${PULVEX_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()

# JUCE's version, read from its core module header, so that options new in a later JUCE are passed
# only to a JUCE that understands them. Both the installed package and a checkout set JUCE_MODULES_DIR.
function(pulvex_detect_juce_version out_var)
    set(header "${JUCE_MODULES_DIR}/juce_core/system/juce_StandardHeader.h")
    if(NOT EXISTS "${header}")
        message(FATAL_ERROR "JUCE's core header was not found at ${header}")
    endif()
    file(STRINGS "${header}" lines REGEX "#define JUCE_(MAJOR_VERSION|MINOR_VERSION|BUILDNUMBER) ")
    string(REGEX MATCH "MAJOR_VERSION +([0-9]+)" _ "${lines}")
    set(major "${CMAKE_MATCH_1}")
    string(REGEX MATCH "MINOR_VERSION +([0-9]+)" _ "${lines}")
    set(minor "${CMAKE_MATCH_1}")
    string(REGEX MATCH "BUILDNUMBER +([0-9]+)" _ "${lines}")
    set(${out_var} "${major}.${minor}.${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

pulvex_detect_juce_version(PULVEX_JUCE_VERSION)
message(STATUS "Building against JUCE ${PULVEX_JUCE_VERSION}")

# Makes a static library's JUCE include folders and definitions visible to what links it, without
# also handing over the module sources (which would compile JUCE again in every consumer). Which
# plug-in format a unit builds stays with each format's own target: the shared code's flags switch on
# every format, and passed on they would put every format's wrapper into every module.
function(pulvex_export_juce_usage target)
    target_include_directories(${target} INTERFACE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} INTERFACE
        $<FILTER:$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>,EXCLUDE,^JucePlugin_Build_>)
endfunction()

# Debian's JUCE comes without its bundled zlib, libpng and libjpeg and uses the system's instead.
# juce_add_* targets link them for themselves on Linux; a plain library that compiles JUCE's modules
# has to ask for them, and so does every target when cross-compiling for Windows, where the libraries
# are built for the target first (see tools/build-windows.sh).
function(pulvex_link_juce_system_libraries target)
    if(TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries(${target} PRIVATE juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    elseif(MINGW AND NOT PULVEX_JUCE_DIR)
        # zlib first, and static: finding libpng looks for zlib too, and would settle on its DLL.
        set(ZLIB_USE_STATIC_LIBS ON)
        find_package(ZLIB REQUIRED)
        find_package(PNG REQUIRED)
        find_package(JPEG REQUIRED)
        target_link_libraries(${target} PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
    endif()
endfunction()

# JUCE compiles a module's sources in every target that links it. A module that one library of ours
# compiles already is left to it by the targets of the calling folder, which link that library: the
# module's sources are compiled once in the build, and each symbol is defined once.
function(pulvex_leave_juce_modules_to library)
    foreach(module IN LISTS ARGN)
        get_target_property(sources ${module} INTERFACE_SOURCES)
        if(NOT sources)
            message(FATAL_ERROR "JUCE's module target ${module} lists no sources")
        endif()
        set_source_files_properties(${sources} PROPERTIES HEADER_FILE_ONLY ON)
    endforeach()
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
        message(FATAL_ERROR "${library} must be a static library that compiles ${ARGN}")
    endif()
endfunction()

# JUCE's audio file formats for a target that compiles juce_audio_formats: WAV, AIFF and FLAC, and
# with READ_COMPRESSED Ogg Vorbis and JUCE's own MP3 reader too. Debian's JUCE comes without JUCE's
# copies of the FLAC and Vorbis libraries and uses the system's (libflac-dev, libvorbis-dev), or in
# a cross build the static ones built for the target (tools/build-windows.sh); where FLAC is not at
# hand it is left out, unless required.
function(pulvex_configure_juce_audio_formats target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "REQUIRE_FLAC;READ_COMPRESSED" "" "")
    target_compile_definitions(${target} PUBLIC JUCE_USE_LAME_AUDIO_FORMAT=0 JUCE_USE_WINDOWS_MEDIA_FORMAT=0
                                                JUCE_USE_MP3AUDIOFORMAT=$<BOOL:${arg_READ_COMPRESSED}>
                                                JUCE_USE_OGGVORBIS=$<BOOL:${arg_READ_COMPRESSED}>)
    if(EXISTS "${JUCE_MODULES_DIR}/juce_audio_formats/codecs/flac")
        return() # a JUCE that carries its codecs
    endif()
    if(arg_READ_COMPRESSED)
        pulvex_link_codec(${target} VORBIS REQUIRED PKG vorbisfile vorbisenc vorbis ogg HEADER vorbis/vorbisfile.h
                          LIBRARIES vorbisfile vorbisenc vorbis ogg)
        target_compile_definitions(${target} PUBLIC JUCE_INCLUDE_OGGVORBIS_CODE=0)
    endif()
    set(flac_required)
    if(arg_REQUIRE_FLAC)
        set(flac_required REQUIRED)
    endif()
    pulvex_link_codec(${target} FLAC ${flac_required} PKG flac HEADER FLAC/all.h LIBRARIES FLAC)
    if(PULVEX_${target}_HAS_FLAC)
        target_compile_definitions(${target} PUBLIC JUCE_INCLUDE_FLAC_CODE=0)
        if(CMAKE_CROSSCOMPILING)
            target_compile_definitions(${target} PRIVATE FLAC__NO_DLL) # the static library built for the target
        endif()
    else()
        target_compile_definitions(${target} PUBLIC JUCE_USE_FLAC=0)
    endif()
endfunction()

# Links a codec library into target: the system's through pkg-config, or in a cross build the static
# one built for the target (with its MinGW runtime needs). Sets PULVEX_<target>_HAS_<NAME> in the
# caller; fails the configuration when REQUIRED and not found.
function(pulvex_link_codec target name)
    cmake_parse_arguments(PARSE_ARGV 2 arg "REQUIRED" "HEADER" "PKG;LIBRARIES")
    set(found FALSE)
    if(CMAKE_CROSSCOMPILING)
        find_path(PULVEX_TARGET_${name}_INCLUDE_DIR "${arg_HEADER}")
        set(libraries)
        foreach(library IN LISTS arg_LIBRARIES)
            find_library(PULVEX_TARGET_${library}_LIBRARY NAMES lib${library}.a ${library})
            if(PULVEX_TARGET_${library}_LIBRARY)
                list(APPEND libraries "${PULVEX_TARGET_${library}_LIBRARY}")
            endif()
        endforeach()
        list(LENGTH arg_LIBRARIES wanted)
        list(LENGTH libraries got)
        if(PULVEX_TARGET_${name}_INCLUDE_DIR AND got EQUAL wanted)
            target_include_directories(${target} PRIVATE "${PULVEX_TARGET_${name}_INCLUDE_DIR}")
            # A codec built with stack protection (libFLAC is) needs the runtime that MinGW keeps in a
            # library of its own.
            target_link_libraries(${target} PRIVATE ${libraries} $<$<BOOL:${MINGW}>:ssp>)
            set(found TRUE)
        endif()
    else()
        find_package(PkgConfig QUIET)
        if(PkgConfig_FOUND)
            pkg_check_modules(PULVEX_SYSTEM_${name} IMPORTED_TARGET ${arg_PKG})
        endif()
        if(TARGET PkgConfig::PULVEX_SYSTEM_${name} AND PULVEX_PORTABLE_LINUX)
            # Linked in from Debian's static archives (cmake/PortableLinuxBinaries.cmake).
            pulvex_debian_static_archives(archives ${arg_PKG})
            target_include_directories(${target} PRIVATE ${PULVEX_SYSTEM_${name}_INCLUDE_DIRS})
            target_link_libraries(${target} PRIVATE ${archives})
            set(found TRUE)
        elseif(TARGET PkgConfig::PULVEX_SYSTEM_${name})
            target_link_libraries(${target} PRIVATE PkgConfig::PULVEX_SYSTEM_${name})
            set(found TRUE)
        endif()
    endif()
    if(NOT found AND arg_REQUIRED)
        message(FATAL_ERROR "${target} needs ${name}: this JUCE has no copy of it and no ${name} library for the target "
                            "was found (the system's -dev package, or in a cross build the one tools/build-windows.sh builds)")
    endif()
    set(PULVEX_${target}_HAS_${name} ${found} PARENT_SCOPE)
endfunction()
