# JUCE's windows as this build compiles them, with the edits for a plug-in's window inside a host's:
# the keyboard (cmake/juce-edits/KeyboardInHostWindows.cmake), and the size limits and visibility
# (cmake/juce-edits/SizeInHostWindows.cmake), and events a question to the X server left queued
# (cmake/juce-edits/QueuedEventsInHostLoops.cmake), and the X errors of another program's window
# vanishing while the window asks whether it has the keyboard
# (cmake/juce-edits/VanishingFocusWindows.cmake); on Windows, the modifiers of a key handled late
# (cmake/juce-edits/ModifiersOfKeyMessages.cmake).
include(KeyboardInHostWindows)
include(SizeInHostWindows)
include(QueuedEventsInHostLoops)
include(VanishingFocusWindows)
include(ModifiersOfKeyMessages)

function(pulvex_use_edited_host_windows)
    # JUCE 8 keeps the X11 window code under other names.
    set(x11_windows native/x11/juce_linux_XWindowSystem.cpp)
    set(linux_peers native/juce_linux_Windowing.cpp)
    set(windows_peers native/juce_win32_Windowing.cpp)
    if(NOT EXISTS "${JUCE_MODULES_DIR}/juce_gui_basics/${x11_windows}")
        set(x11_windows native/juce_XWindowSystem_linux.cpp)
        set(linux_peers native/juce_Windowing_linux.cpp)
        set(windows_peers native/juce_Windowing_windows.cpp)
    endif()
    foreach(edit pulvex_unused_key_passed pulvex_unused_key_dispatched pulvex_unused_key_sender
                 pulvex_embedded_limits_stated pulvex_embedded_limits_kept pulvex_embedded_size_stated
                 pulvex_embedded_limits_in_host_units pulvex_queued_events_handler pulvex_queued_events_registered
                 pulvex_queued_events_dispatch pulvex_queued_events_released ${pulvex_vanishing_focus_edits})
        set(${edit}_file ${x11_windows})
    endforeach()
    set(pulvex_embedded_window_hidden_file ${linux_peers})
    set(pulvex_embedded_limits_restated_file ${linux_peers})
    set(pulvex_embedded_bounds_always_set_file ${linux_peers})
    set(pulvex_queued_events_after_paint_file ${linux_peers})
    foreach(edit IN LISTS pulvex_key_message_modifiers_edits)
        set(${edit}_file ${windows_peers})
    endforeach()
    pulvex_compile_edited_juce_module(MODULE juce_gui_basics
        PURPOSE "the keyboard focus a click asks for kept until the window gets the keyboard, unused keys passed to the host, and a window inside a host's stating its size limits and knowing when it is out of sight, and events left queued by a question to the X server handled at once, and no X error from a vanished window of another program's, and a key handled late read with the modifiers it was typed with"
        EDITS pulvex_focus_request_kept pulvex_focus_request_store pulvex_focus_request_granted
              pulvex_unused_key_passed pulvex_unused_key_dispatched pulvex_unused_key_sender
              ${pulvex_size_in_host_window_edits} ${pulvex_queued_events_edits} ${pulvex_vanishing_focus_edits}
              ${pulvex_key_message_modifiers_edits})
endfunction()
