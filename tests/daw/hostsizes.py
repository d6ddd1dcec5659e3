"""The window's size in a real host's own window, read off the X window tree (xwininfo): what the
tests in real hosts check of it, in a host started by hostdesktop.HostRun."""

import re

from hostdesktop import placed, settle, wait_for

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


def check_sizes(run, check):
    """In the host's window as it opened: the host's window asked, through the window manager, for a
    size past the largest the plug-in allows, then past the smallest, then for the size it opened
    at; then the window's corner grip dragged out by 300 x 200 and back by 600 x 400. After each, the
    plug-in's window must lie whole inside the host's (nothing cut off) and fill the place the host
    gave it (no band of the host's background; larger than its largest size, the window centres its
    design on its own chassis). The host must stop at the smallest size, 800 x 480, which the
    plug-in's window states in its X size hints, and the grip must grow the window and bring it down
    to 800 x 480 (in Ardour's VST3, to the first size, which Ardour keeps as the smallest); then the
    host's window asked for 1400 x 900 again, which the plug-in's must fill. check(ok, what) is told
    each outcome."""
    host, desktop, window = run.host, run.desktop, run.window
    opened = size_of(desktop, window)
    # The host's own window is the child of the window manager's frame.
    chain = ancestors(desktop, window)
    top = chain[-2] if len(chain) >= 2 else chain[-1]
    first_top = size_of(desktop, top)
    print(f"{host}: the plug-in's window opened at {opened[0]} x {opened[1]}, the host's at {first_top[0]} x {first_top[1]}")

    def whole_and_filling(what):
        def sizes():
            return placed(desktop, window), placed(desktop, top), placed(desktop, chain[0])

        def whole(plugin, host_window):
            (x, y, w, h), (tx, ty, tw, th) = plugin, host_window
            return tx <= x and ty <= y and x + w <= tx + tw and y + h <= ty + th

        # A busy host may take a while to size the plug-in's window after its own.
        def settled():
            plugin, host_window, place = sizes()
            return whole(plugin, host_window) and plugin[2:] == place[2:]
        wait_for(f"the plug-in's window sized after {what}", settled, timeout=20, or_none=True)
        plugin, host_window, place = sizes()
        print(f"{host}, {what}: the host's window is {host_window[2]} x {host_window[3]}, the plug-in's "
              f"{plugin[2]} x {plugin[3]}, the place it was given {place[2]} x {place[3]}")
        check(whole(plugin, host_window), f"the plug-in's window whole inside the host's after {what}")
        check(plugin[2:] == place[2:], f"the plug-in's window filling the place the host gave it after {what}")
        return plugin[2:]

    def after_host_resize(width, height, what):
        desktop.xdotool("windowsize", top, width, height)
        # A host repaints a window past the largest size at about half a core (Ardour's VST3 here).
        settle(run.busy, at_least=1.0, share=0.75)
        w, h = whole_and_filling(f"the host's window asked for {width} x {height} ({what})")
        return w, h

    after_host_resize(1900, 1150, "past the largest size")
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
    # After the grip, the host's window made larger again: the window follows it (a host that read
    # the limits the window stated during the drag would hold it at the grip's last size).
    grown = after_host_resize(1400, 900, "after the grip")
    check(grown[0] > lowest[0] and grown[1] > lowest[1], f"the window growing with the host's after the grip: "
                                                         f"{grown[0]} x {grown[1]}")

