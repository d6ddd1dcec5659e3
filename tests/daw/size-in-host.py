#!/usr/bin/env python3
"""The window's size in a real host's own window, as a user meets it: the host runs on a desktop of
its own (Xvfb with openbox), and every size is read off the X window tree (xwininfo).

In one instance of the host, its window just opened:
  1. the host's window asked, through the window manager, for a size past the largest the plug-in
     allows, then past the smallest, then for the size it opened at;
  2. the window's corner grip dragged out by 300 x 200, then back by 600 x 400.
After each resize the plug-in's window must lie whole inside the host's (nothing cut off) and fill
the place the host gave it (no band of the host's background; larger than its largest size, the
window centres its design on its own chassis). The host must stop at the smallest size, 800 x 480,
which the plug-in's window states in its X size hints, and the grip must grow the window and then
bring it down to 800 x 480 (in Ardour's VST3, to the first size, which Ardour keeps as the smallest).

With --scale, the desktop is scaled by 2 (GDK_SCALE=2 and Xft.dpi 192), and the plug-in's window must
open at twice its size, 1920 x 1080.

Usage: size-in-host.py HOST BUNDLE URI|NAME [--scale]
  HOST, BUNDLE and URI or NAME as for keys-in-host.py.
Exit status 77 when a program the test needs is missing.
"""

import re
import sys

from hostdesktop import HOSTS, HostRun, placed, programs_missing, settle

SMALLEST, FIRST = (800, 480), (960, 540)
# Where a host keeps a smallest size of its own for the plug-in's window: Ardour makes a VST3
# plug-in's first size its window's smallest, whatever the plug-in states.
HOST_SMALLEST = {("ardour", "vst3"): FIRST}


def parent_of(desktop, window):
    found = re.search(r"Parent window id: (0x[0-9a-f]+)", desktop.run(["xwininfo", "-children", "-id", window]))
    return found[1] if found else None


def ancestors(desktop, window):
    """The windows above window, innermost first, up to the root's child (the window manager's frame)."""
    root = re.search(r"Root window id: (0x[0-9a-f]+)", desktop.run(["xwininfo", "-children", "-id", window]))[1]
    chain = []
    current = parent_of(desktop, window)
    while current is not None and current != root:
        chain.append(current)
        current = parent_of(desktop, current)
    return chain


def size_of(desktop, window):
    return placed(desktop, window)[2:]


def main():
    arguments = [argument for argument in sys.argv[1:] if argument != "--scale"]
    scaled = "--scale" in sys.argv[1:]
    if len(arguments) != 3 or arguments[0] not in HOSTS:
        print(__doc__)
        return 2
    host, bundle, target = arguments
    missing = programs_missing(host)
    if missing:
        print(f"{missing} is missing (tools/install-deps.sh test installs it)")
        return 77

    desktop_scale = {"GDK_SCALE": "2"} if scaled else {}
    with HostRun(host, bundle, target, extra_env=desktop_scale, xft_dpi=192 if scaled else None) as run:
        desktop, window = run.desktop, run.window
        failures = []

        def check(ok, what):
            print(f"{'ok' if ok else 'FAILED'}: {what}")
            if not ok:
                failures.append(what)

        opened = size_of(desktop, window)
        if scaled:
            check(opened == (2 * FIRST[0], 2 * FIRST[1]), f"{host} on a desktop scaled by 2: the window opened at "
                                                          f"{opened[0]} x {opened[1]} (wanted 1920 x 1080)")
            return 1 if failures else 0

        # The host's own window is the child of the window manager's frame.
        chain = ancestors(desktop, window)
        top = chain[-2] if len(chain) >= 2 else chain[-1]
        first_top = size_of(desktop, top)
        print(f"{host}: the plug-in's window opened at {opened[0]} x {opened[1]}, the host's at {first_top[0]} x {first_top[1]}")

        def whole_and_filling(what):
            x, y, w, h = placed(desktop, window)
            tx, ty, tw, th = placed(desktop, top)
            px, py, pw, ph = placed(desktop, chain[0])
            print(f"{host}, {what}: the host's window is {tw} x {th}, the plug-in's {w} x {h}, the place it was "
                  f"given {pw} x {ph}")
            check(tx <= x and ty <= y and x + w <= tx + tw and y + h <= ty + th,
                  f"the plug-in's window whole inside the host's after {what}")
            check((w, h) == (pw, ph), f"the plug-in's window filling the place the host gave it after {what}")
            return w, h

        def after_host_resize(width, height, what):
            desktop.xdotool("windowsize", top, width, height)
            # A host repaints a window of 2400 x 1500 at about half a core (Ardour's VST3 here).
            settle(run.busy, at_least=1.0, share=0.75)
            w, h = whole_and_filling(f"the host's window asked for {width} x {height} ({what})")
            return w, h

        after_host_resize(2400, 1500, "past the largest size")
        lowest = HOST_SMALLEST.get((host, run.format), SMALLEST)
        smallest = after_host_resize(400, 250, "past the smallest size")
        check(smallest == lowest, f"the host stopping at the smallest size, {lowest[0]} x {lowest[1]}: "
                                  f"{smallest[0]} x {smallest[1]}")
        back = after_host_resize(*first_top, "back to the first size")
        check(back == opened, f"the plug-in's window back at {opened[0]} x {opened[1]}: {back[0]} x {back[1]}")

        def drag_grip(dx, dy):
            x, y, w, h = placed(desktop, window)
            start_x, start_y = x + w - 5, y + h - 5
            desktop.xdotool("mousemove", start_x, start_y, "mousedown", "1")
            steps = 10
            for step in range(1, steps + 1):
                desktop.xdotool("mousemove", start_x + dx * step // steps, start_y + dy * step // steps)
                settle(run.busy, at_least=0.05)
            desktop.xdotool("mouseup", "1")
            settle(run.busy, at_least=1.0, share=0.75)
            return whole_and_filling(f"the grip dragged by {dx} x {dy}")

        out = drag_grip(300, 200)
        check(out[0] > back[0] and out[1] > back[1], "the grip growing the window")
        down = drag_grip(-600, -400)
        check(down == lowest, f"the grip bringing the window down to {lowest[0]} x {lowest[1]}: {down[0]} x {down[1]}")

        if failures:
            print(run.host_log()[-2000:])
            return 1
        print(f"{host}: every check passed")
        return 0


if __name__ == "__main__":
    sys.exit(main())
