/*
 * Talks to the X server directly through Xlib, so that tests can run windows on a bare display,
 * click in them and see whether anything was drawn. The atoms are created by a static initialiser
 * over a connection that stays open, while a click or a pixel count opens a connection of its own
 * and closes it before returning. On platforms other than Linux the same functions do nothing and
 * return fixed results.
 */
#include "support/BareXDisplay.h"

#if defined(__linux__)
    #include <X11/Xlib.h>
    #include <X11/Xutil.h>

    #include <chrono>
    #include <cstdlib>
    #include <thread>

namespace
{
// A server busy with many clients connecting at once can refuse one for a moment: asked again for
// up to 10 s before giving up.
Display* openDisplayPatiently()
{
    for (int attempt = 0; attempt < 200; ++attempt)
    {
        if (Display* display = XOpenDisplay(nullptr))
            return display;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return nullptr;
}
} // namespace

bool createWindowManagerAtoms()
{
    if (std::getenv("DISPLAY") == nullptr)
        return true;
    // Opened on the first call only: later calls reuse the connection, or get the same null
    // without waiting again.
    static Display* display = openDisplayPatiently(); // kept open for the life of the process
    if (display == nullptr)
        return false;

    const char* names[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE",
                            "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN",
                            "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO",
                            "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MOVE", "_NET_WM_ACTION_RESIZE",
                            "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE",
                            "_NET_WM_ACTION_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_ACTIVE_WINDOW",
                            "_NET_WM_PID", "_NET_WM_USER_TIME", "_NET_WM_NAME", "_NET_WM_ICON", "_MOTIF_WM_HINTS",
                            "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" };
    // False for only_if_exists makes the server create a missing atom; an existing one is just
    // looked up, so repeating this does no harm.
    for (const char* name : names)
        XInternAtom(display, name, False);
    XSync(display, False);
    return true;
}

namespace
{
// Before main, so that they exist before the framework first looks them up, whichever test runs first.
[[maybe_unused]] const bool createdAtStart = createWindowManagerAtoms();
} // namespace

int nonBlackPixels(std::uintptr_t window, int x, int y, int width, int height)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return -1;
    // Stays -1 when no image comes back, which keeps a failed read apart from an area that is all
    // black, 0.
    int count = -1;
    if (XImage* image = XGetImage(display, static_cast<Window>(window), x, y, static_cast<unsigned int>(width),
                                  static_cast<unsigned int>(height), AllPlanes, ZPixmap))
    {
        count = 0;
        // The mask keeps the low 24 bits, so a set top byte does not count as colour: 0xff000000
        // is still black.
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column)
                if ((XGetPixel(image, column, row) & 0xffffffu) != 0)
                    ++count;
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return count;
}

bool clickAt(std::uintptr_t window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    // Down to the innermost window at that point, with the point in its own coordinates.
    Window target = static_cast<Window>(window), child = 0;
    int targetX = x, targetY = y, rootX = 0, rootY = 0;
    // The event also needs the point in root coordinates, taken once here, as they stay the same
    // however deep the target lies.
    XTranslateCoordinates(display, target, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    // Translating a point from a window to itself reports the child under it; the second call then
    // moves the point into that child. With a child at (10, 20), the point (100, 50) becomes (90,
    // 30). The loop ends at a window with no child there.
    for (;;)
    {
        int innerX = 0, innerY = 0;
        if (! XTranslateCoordinates(display, target, target, targetX, targetY, &innerX, &innerY, &child) || child == 0)
            break;
        XTranslateCoordinates(display, target, child, targetX, targetY, &innerX, &innerY, &child);
        target = child;
        targetX = innerX;
        targetY = innerY;
    }

    const auto send = [&](int type, long mask) {
        XEvent event {};
        event.type = type;
        auto& button = event.xbutton; // a motion event lays out its fields the same way
        button.display = display;
        button.window = target;
        button.root = DefaultRootWindow(display);
        button.subwindow = None;
        button.time = CurrentTime;
        button.x = targetX;
        button.y = targetY;
        button.x_root = rootX;
        button.y_root = rootY;
        button.same_screen = True;
        button.button = type == MotionNotify ? 0 : Button1;
        // X reports the buttons held just before the event, so only the release carries the first
        // button.
        button.state = type == ButtonRelease ? Button1Mask : 0;
        XSendEvent(display, target, True, mask, &event);
    };
    send(MotionNotify, PointerMotionMask);
    send(ButtonPress, ButtonPressMask);
    send(ButtonRelease, ButtonReleaseMask);
    // Waits until the server has handled the events. The window's own program may not have read
    // them yet, so true means sent, not acted on.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}
#else
bool createWindowManagerAtoms()
{
    return true;
}

bool clickAt(std::uintptr_t, int, int)
{
    return false;
}

int nonBlackPixels(std::uintptr_t, int, int, int, int)
{
    // The same value as for a failed read, so callers cannot take it for a black area.
    return -1;
}
#endif
