#pragma once

#include <dlfcn.h>

// How many of the display's pixels a GTK 3 host counts as one of its own for a window of its
// process: GTK's window scale (GDK_SCALE, or Gdk/WindowScalingFactor from the desktop's XSETTINGS).
// suil's wrapper for GTK 3, which jalv.gtk3 and Audacity embed a plug-in's X11 window with, takes
// the sizes the window states and asks for in those units, and sets the window's size in them too.
// 1 in any other host (GTK 2, Qt, none), for a window GTK does not know, and for a scale outside
// 1 to 4. GTK is asked through the symbols the host loaded, so a host without it costs nothing.
// Header-only: the X11 window and LV2 client code that JUCE compiles includes it.
namespace GtkWindowScale
{
inline int fromGdk(int scale)
{
    return scale >= 1 && scale <= 4 ? scale : 1;
}

inline int ofWindow(unsigned long window)
{
    using MajorVersion = unsigned (*)();
    using DefaultDisplay = void* (*)();
    using WindowLookup = void* (*)(void*, unsigned long);
    using WindowScale = int (*)(void*);
    const auto symbol = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    const auto major = reinterpret_cast<MajorVersion>(symbol("gtk_get_major_version"));
    const auto display = reinterpret_cast<DefaultDisplay>(symbol("gdk_display_get_default"));
    const auto lookup = reinterpret_cast<WindowLookup>(symbol("gdk_x11_window_lookup_for_display"));
    const auto scaleOf = reinterpret_cast<WindowScale>(symbol("gdk_window_get_scale_factor"));
    if (major == nullptr || major() != 3 || display == nullptr || lookup == nullptr || scaleOf == nullptr)
        return 1;
    void* gdkDisplay = display();
    void* gdkWindow = gdkDisplay != nullptr ? lookup(gdkDisplay, window) : nullptr;
    return gdkWindow != nullptr ? fromGdk(scaleOf(gdkWindow)) : 1;
}
} // namespace GtkWindowScale
