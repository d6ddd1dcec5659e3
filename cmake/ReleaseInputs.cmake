# Writes release-inputs.cmake into the build folder: the product's identity and version, and where
# this build put what the release packages carry (tools/package reads it). Paths come from the
# targets themselves, so the file stays right whatever the build's layout.
set(pulvex_release_inputs "# What the release packages take from this build; written by the build, not to be edited.
set(PULVEX_VERSION \"${PROJECT_VERSION}\")
set(PULVEX_PRODUCT_NAME \"${PULVEX_PRODUCT_NAME}\")
set(PULVEX_COMPANY_NAME \"${PULVEX_COMPANY_NAME}\")
set(PULVEX_WEBSITE \"${PULVEX_WEBSITE}\")
set(PULVEX_SUPPORT_EMAIL \"${PULVEX_SUPPORT_EMAIL}\")
set(PULVEX_VST3_PROCESSOR_CLASS_ID \"${PULVEX_VST3_PROCESSOR_CLASS_ID}\")
set(PULVEX_TARGET_SYSTEM \"${CMAKE_SYSTEM_NAME}\")
set(PULVEX_VST3_BUNDLE \"$<GENEX_EVAL:$<TARGET_PROPERTY:Pulvex_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>\")
set(PULVEX_RENDERER \"$<TARGET_FILE:pulvex-render>\")
")
if(TARGET Pulvex_LV2)
    string(APPEND pulvex_release_inputs
           "set(PULVEX_LV2_BUNDLE \"$<GENEX_EVAL:$<TARGET_PROPERTY:Pulvex_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>\")\n"
           "set(PULVEX_LV2_URI \"${PULVEX_LV2_URI}\")\n")
endif()
if(PULVEX_VST3_PRESETS)
    string(APPEND pulvex_release_inputs "set(PULVEX_VST3_PRESETS \"${PULVEX_VST3_PRESETS}\")\n")
endif()
if(PULVEX_VST3_SNAPSHOTS)
    string(APPEND pulvex_release_inputs "set(PULVEX_VST3_SNAPSHOTS \"${PULVEX_VST3_SNAPSHOTS}\")\n")
endif()
file(GENERATE OUTPUT "${CMAKE_BINARY_DIR}/release-inputs.cmake" CONTENT "${pulvex_release_inputs}")
