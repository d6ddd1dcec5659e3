/*
 * Turns the desktop's dots per inch into a window scale on Linux and BSD, and answers 1 on other
 * systems.
 */
#include "editor/host/DesktopScale.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

#if JUCE_LINUX || JUCE_BSD
    #include <X11/Xlib.h>
    #include <X11/Xresource.h>
#endif

namespace DesktopScale
{
namespace
{
constexpr float largest = 4.0f;

#if JUCE_LINUX || JUCE_BSD
// Xft.dpi from the resources the desktop put on the root window (what xrdb writes); 0 if none.
double xftDpi()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0.0;
    double dpi = 0.0;
    // The string belongs to the display connection, so it has to be read before XCloseDisplay.
    if (const char* resources = XResourceManagerString(display))
    {
        for (const auto& line : juce::StringArray::fromLines(resources))
            if (line.trim().startsWith("Xft.dpi:"))
                dpi = line.fromFirstOccurrenceOf(":", false, false).trim().getDoubleValue();
    }
    XCloseDisplay(display);
    return dpi;
}
#endif
} // namespace

float fromXftDpi(double dotsPerInch)
{
    if (! std::isfinite(dotsPerInch) || dotsPerInch <= 0.0)
        return 1.0f;
    // Rounds to the nearest quarter: 110 / 96 * 4 is about 4.58, which rounds to 5 and gives 1.25.
    // At 72 the result is 0.75, which the clamp raises to 1.
    const auto quarters = std::round(dotsPerInch / 96.0 * 4.0) / 4.0;
    return std::clamp(static_cast<float>(quarters), 1.0f, largest);
}

float read()
{
#if JUCE_LINUX || JUCE_BSD
    return fromXftDpi(xftDpi());
#else
    return 1.0f;
#endif
}
} // namespace DesktopScale
