#pragma once

#include <cstdint>

// On an X server with no window manager (a bare Xvfb), the window-manager atoms that JUCE 7 only
// looks up, never creates, do not exist, and its first window dies with a BadAtom error. This
// creates them on the display named by DISPLAY, and keeps a connection open so that the server
// does not reset and forget them. A program that links this does it once before main, as the
// framework takes an atom that is missing then as missing for good. False when DISPLAY names a
// display that cannot be opened; true once they exist, and elsewhere or when no display is named.
bool createWindowManagerAtoms();

// A click of the first mouse button at (x, y) of an X window, as the display named by DISPLAY would
// send it to the innermost window there (a plug-in's own window inside a host's): the pointer moves
// there, the button goes down, then up. False elsewhere or without a display.
bool clickAt(std::uintptr_t window, int x, int y);

// How many pixels of an area of an X window, as shown on the display named by DISPLAY, are not
// black. -1 elsewhere, without a display, or when the area cannot be read.
int nonBlackPixels(std::uintptr_t window, int x, int y, int width, int height);
