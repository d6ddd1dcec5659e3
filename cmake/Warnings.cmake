# Warnings in our own code are errors. JUCE's headers are read as system headers and its module
# sources keep their own warning level, so that only our code is held to this.
if(MSVC)
    set(PULVEX_STRICT_WARNING_FLAGS /W4 /WX /utf-8) # our sources hold UTF-8 text
else()
    set(PULVEX_STRICT_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror)
endif()

# For targets made only of our code (tests, benchmarks, tools).
function(pulvex_strict_warnings target)
    target_compile_options(${target} PRIVATE ${PULVEX_STRICT_WARNING_FLAGS})
    target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
endfunction()

# For a target that also compiles JUCE's module sources: only the sources of ours that are named.
function(pulvex_strict_warnings_for_sources target)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        set_property(SOURCE "${path}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS ${PULVEX_STRICT_WARNING_FLAGS})
    endforeach()
    target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
endfunction()
