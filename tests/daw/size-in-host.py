#!/usr/bin/env python3
"""The window's size in a real host's own window, as a user meets it: the host runs on a desktop of
its own (Xvfb with openbox), and every size is read off the X window tree (xwininfo).

In one instance of the host, its window just opened, the checks of hostsizes.check_sizes: the host's
window resized past each limit and back, the grip dragged out and back (keys-in-host.py runs the same
checks in its own host instance, after its keys). With --scale, instead, the desktop is scaled by 2
(Xft.dpi 192, what desktops set with their scale), and the plug-in's window must open at twice its
size, 1920 x 1080.

Usage: size-in-host.py HOST BUNDLE URI|NAME [--scale]
  HOST, BUNDLE and URI or NAME as for keys-in-host.py.
Exit status 77 when a program the test needs is missing.
"""

import sys

from hostdesktop import HOSTS, Checks, HostRun, programs_missing
from hostsizes import FIRST, check_sizes, size_of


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

    with HostRun("size", host, bundle, target, xft_dpi=192 if scaled else None) as run:
        check = Checks()

        if scaled:
            opened = size_of(run.desktop, run.window)
            check(opened == (2 * FIRST[0], 2 * FIRST[1]), f"{host} on a desktop scaled by 2: the window opened at "
                                                          f"{opened[0]} x {opened[1]} (wanted 1920 x 1080)")
        else:
            check_sizes(run, check)
        if check.failures:
            print(run.host_log()[-2000:])
            return 1
        print(f"{host}: every check passed")
        return 0


if __name__ == "__main__":
    sys.exit(main())
