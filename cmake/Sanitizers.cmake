# PULVEX_SANITIZE=address (with undefined behaviour checks) or thread instruments the whole build,
# JUCE included, so that a sanitizer sees every access.
set(PULVEX_SANITIZE "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE PULVEX_SANITIZE PROPERTY STRINGS "" address thread)

# Sanitizer builds compile at -O1 with line tables only: what a sanitizer's report needs (file and
# line in every frame), and far less to compile than -O2 with full debug information.
if(PULVEX_SANITIZE AND NOT MSVC)
    set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

if(PULVEX_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
elseif(PULVEX_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(PULVEX_SANITIZE)
    message(FATAL_ERROR "PULVEX_SANITIZE must be empty, address or thread")
endif()

# Coverage instrumentation for libFuzzer, for the whole build (clang only); the fuzz targets link the
# fuzzer's runtime themselves.
option(PULVEX_FUZZING "Instrument the build for libFuzzer and build the fuzz targets (clang)" OFF)
if(PULVEX_FUZZING)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PULVEX_FUZZING needs clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
