#!/usr/bin/env python3
"""The window's size in a real host's own window, as a user meets it: the host runs on a desktop of
its own (Xvfb with openbox), and every size is read off the X window tree (xwininfo).

In one instance of the host, its window just opened, the checks of hostsizes.check_sizes: the host's
window resized past each limit and back, the grip dragged out and back (keys-in-host.py runs the same
checks in its own host instance, after its keys). With --scale, instead, the desktop is scaled by 2
(Xft.dpi 192, what desktops set with their scale), and the plug-in's window must open at twice its
size, 1920 x 1080, filling the place the host gives it. With --gtk-scale, the desktop is scaled by 2
as GNOME and Xfce set it up for X11 programs: an XSETTINGS manager tells GTK to double its own pixels
as well (Gdk/WindowScalingFactor 2), on a screen of 3840 x 2160.

Usage: size-in-host.py HOST BUNDLE URI|NAME [--scale | --gtk-scale]
  HOST, BUNDLE and URI or NAME as for keys-in-host.py.
Exit status 77 when a program the test needs is missing.
"""

import shutil
import sys
import time

from hostdesktop import HOSTS, Checks, HostRun, programs_missing
from hostsizes import FIRST, check_sizes, parent_of, size_of


def settled_size(run):
    """The plug-in's window's size once it has stayed the same for a second (the host may set it in
    steps while its window opens)."""
    last, steady = None, 0
    for _ in range(300):
        size = size_of(run.desktop, run.window)
        steady = steady + 1 if size == last else 0
        if steady >= 10:
            break
        last = size
        time.sleep(0.1)
    return last


def main():
    arguments = [argument for argument in sys.argv[1:] if argument not in ("--scale", "--gtk-scale")]
    gtk_scaled = "--gtk-scale" in sys.argv[1:]
    scaled = gtk_scaled or "--scale" in sys.argv[1:]
    if len(arguments) != 3 or arguments[0] not in HOSTS:
        print(__doc__)
        return 2
    host, bundle, target = arguments
    missing = programs_missing(host) or (gtk_scaled and shutil.which("xsettingsd") is None and "xsettingsd")
    if missing:
        print(f"{missing} is missing (tools/install-deps.sh test installs it)")
        return 77

    desktop = dict(gdk_scale=2, screen=(3840, 2160)) if gtk_scaled else {}
    with HostRun("size", host, bundle, target, xft_dpi=192 if scaled else None, **desktop) as run:
        check = Checks()

        if scaled:
            opened = settled_size(run)
            place = size_of(run.desktop, parent_of(run.desktop, run.window))
            check(opened == (2 * FIRST[0], 2 * FIRST[1]) and place == opened,
                  f"{host} on a desktop scaled by 2{' (GTK too)' if gtk_scaled else ''}: the window opened at "
                  f"{opened[0]} x {opened[1]} in a place of {place[0]} x {place[1]} (wanted 1920 x 1080 in both)")
        else:
            check_sizes(run, check)
        if check.failures:
            sys.exit(1)  # leaving the host's run says how the host fared and what it said last
        print(f"{host}: every check passed")
        return 0


if __name__ == "__main__":
    sys.exit(main())
