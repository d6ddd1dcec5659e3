# The Linux plug-ins and renderer for any current distribution: each needs nothing but the C library
# (with the parts glibc splits off), the maths library, the dynamic loader and Xlib, and no glibc
# symbol newer than 2.35 (Ubuntu 22.04's). Everything else is linked in statically, its symbols
# hidden, so that a host's own copies of those libraries never meet ours:
#   - GCC's C++ runtime, from Debian's static archives (-static-libstdc++ -static-libgcc);
#   - zlib, libpng, libjpeg and FreeType, built here at configure time, position-independent, from
#     Debian's own source packages, which tools/install-deps.sh fetches into PULVEX_DEBIAN_SOURCES:
#     Debian's static archives of those are not position-independent, and a shared object cannot
#     take them;
#   - FLAC and Ogg Vorbis, for the renderer alone, from Debian's static archives (an executable can
#     take those).
# Off, the binaries link the system's shared libraries, as for a build that stays on its machine.
set(PULVEX_DEBIAN_SOURCES "$ENV{HOME}/.cache/pulvex/debian-sources" CACHE PATH
    "Where tools/install-deps.sh keeps the Debian source packages the portable Linux binaries are built from")
option(PULVEX_PORTABLE_LINUX "Link the Linux plug-ins and renderer to run on any current distribution" OFF)
if(PULVEX_PORTABLE_LINUX AND (CMAKE_CROSSCOMPILING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR PULVEX_SANITIZE))
    message(FATAL_ERROR "PULVEX_PORTABLE_LINUX is for a native Linux build without sanitizers")
endif()

set(pulvex_portable_prefix "${CMAKE_BINARY_DIR}/portable-libraries")

# Runs a command at configure time, failing the configuration (with the command's output) if it fails.
function(pulvex_portable_run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(failed)
        message(FATAL_ERROR "Building the portable libraries failed: ${ARGN}\n${output}")
    endif()
endfunction()

# Unpacks Debian's source package of that name (with Debian's patches) into a folder of its own.
function(pulvex_unpack_debian_source package out_folder)
    file(GLOB dsc "${PULVEX_DEBIAN_SOURCES}/${package}_*.dsc")
    list(LENGTH dsc count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "PULVEX_PORTABLE_LINUX needs Debian's source package ${package} in ${PULVEX_DEBIAN_SOURCES} "
                            "(tools/install-deps.sh test fetches it): found ${count}")
    endif()
    set(folder "${pulvex_portable_prefix}/source/${package}")
    file(REMOVE_RECURSE "${folder}")
    file(MAKE_DIRECTORY "${pulvex_portable_prefix}/source") # dpkg-source copies the tarballs beside the folder
    pulvex_portable_run(dpkg-source --no-check -x "${dsc}" "${folder}")
    set(${out_folder} "${folder}" PARENT_SCOPE)
endfunction()

function(pulvex_build_portable_libraries)
    set(stamp "${pulvex_portable_prefix}/built-from")
    file(GLOB packages "${PULVEX_DEBIAN_SOURCES}/*.dsc")
    list(SORT packages)
    if(EXISTS "${stamp}")
        file(READ "${stamp}" built)
        if(built STREQUAL "${packages}")
            return()
        endif()
    endif()
    message(STATUS "Building zlib, libpng, libjpeg and FreeType for the portable Linux binaries")
    set(prefix "${pulvex_portable_prefix}/prefix")
    set(flags "-O2 -fPIC -fvisibility=hidden")
    set(cmake_options -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
                      -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX=${prefix}
                      -DCMAKE_INSTALL_LIBDIR=${prefix}/lib "-DCMAKE_C_FLAGS=${flags}" -DZLIB_ROOT=${prefix} -Wno-dev)
    include(ProcessorCount)
    ProcessorCount(jobs)

    # zlib's own CMake build wants the Windows files that Debian's source leaves out: its configure.
    pulvex_unpack_debian_source(zlib zlib)
    pulvex_portable_run(${CMAKE_COMMAND} -E env "CC=${CMAKE_C_COMPILER}" "CFLAGS=${flags}" sh ./configure --static
                        "--prefix=${prefix}" WORKING_DIRECTORY "${zlib}")
    pulvex_portable_run(make -C "${zlib}" -j${jobs} libz.a)
    pulvex_portable_run(make -C "${zlib}" install)

    pulvex_unpack_debian_source(libpng1.6 png)
    pulvex_unpack_debian_source(freetype freetype)
    pulvex_unpack_debian_source(libjpeg-turbo jpeg)
    foreach(library IN ITEMS png freetype jpeg)
        set(options)
        if(library STREQUAL "png")
            set(options -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_USE_STATIC_LIBS=ON)
        elseif(library STREQUAL "freetype")
            # What the plug-in's own typefaces need: no compressed fonts, no colour glyphs, no shaping.
            set(options -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_PNG=ON
                        -DFT_REQUIRE_ZLIB=ON -DZLIB_USE_STATIC_LIBS=ON)
        else()
            set(options -DENABLE_SHARED=OFF -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF)
        endif()
        set(build "${pulvex_portable_prefix}/build/${library}")
        file(REMOVE_RECURSE "${build}")
        pulvex_portable_run(${CMAKE_COMMAND} -S "${${library}}" -B "${build}" ${cmake_options} ${options})
        pulvex_portable_run(${CMAKE_COMMAND} --build "${build}" -j ${jobs})
        pulvex_portable_run(${CMAKE_COMMAND} --install "${build}")
    endforeach()
    file(WRITE "${stamp}" "${packages}")
endfunction()

# The static archives of Debian's that pkg-config lists for linking statically, in its order, the
# C library's own parts left to the dynamic linker.
function(pulvex_debian_static_archives out_var)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(pulvex_static_${out_var} REQUIRED ${ARGN})
    set(archives)
    foreach(name IN LISTS pulvex_static_${out_var}_STATIC_LIBRARIES)
        if(name MATCHES "^(m|c|dl|rt|pthread)$")
            list(APPEND archives "${name}")
            continue()
        endif()
        find_library(pulvex_archive_${name} NAMES "lib${name}.a" NO_CACHE REQUIRED)
        list(APPEND archives "${pulvex_archive_${name}}")
    endforeach()
    set(${out_var} "${archives}" PARENT_SCOPE)
endfunction()

if(PULVEX_PORTABLE_LINUX)
    pulvex_build_portable_libraries()
    set(lib "${pulvex_portable_prefix}/prefix/lib")
    # JUCE's own links of the system's shared zlib, libpng, libjpeg and FreeType, made static.
    set_property(TARGET pkgconfig_JUCE_IMG_LINUX_DEPS PROPERTY INTERFACE_LINK_LIBRARIES
                 "${lib}/libpng16.a;${lib}/libjpeg.a;${lib}/libz.a")
    set_property(TARGET pkgconfig_juce_graphics_LINUX_DEPS PROPERTY INTERFACE_LINK_LIBRARIES
                 "${lib}/libfreetype.a;${lib}/libz.a")
    get_target_property(core_libraries juce_core INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM core_libraries REPLACE "^z$" "${lib}/libz.a")
    set_property(TARGET juce_core PROPERTY INTERFACE_LINK_LIBRARIES "${core_libraries}")

    # Objects, not an archive: the C++ runtime comes last in a link, after any archive of ours.
    add_library(pulvex_portable_libc OBJECT "${PROJECT_SOURCE_DIR}/source/linux/Arc4random.c")
    set_target_properties(pulvex_portable_libc PROPERTIES POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden)
endif()

# Links a binary we ship for any distribution: the C++ runtime and every library but the C library's
# and Xlib in, hidden; a module exports only the named entry points.
function(pulvex_make_portable target)
    if(NOT PULVEX_PORTABLE_LINUX)
        return()
    endif()
    target_link_libraries(${target} PRIVATE pulvex_portable_libc)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc "LINKER:--as-needed" "LINKER:--exclude-libs,ALL")
    if(ARGN)
        set(script "${CMAKE_BINARY_DIR}/exports/${target}.map")
        list(JOIN ARGN "; " exported)
        pulvex_write_if_changed("${script}" "{ global: ${exported}; local: *; };\n")
        target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${script}")
    endif()
endfunction()
