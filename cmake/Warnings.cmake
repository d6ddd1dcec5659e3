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

# For a target that also compiles JUCE's module sources: only the sources of this project.
function(pulvex_strict_warnings_for_sources target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        string(FIND "${path}" "${PROJECT_SOURCE_DIR}/" position)
        if(position EQUAL 0)
            set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
                                        PROPERTIES COMPILE_OPTIONS "${PULVEX_STRICT_WARNING_FLAGS}")
        endif()
    endforeach()
    target_include_directories(${target} SYSTEM PRIVATE "${JUCE_MODULES_DIR}")
endfunction()
