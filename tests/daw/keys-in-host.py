#!/usr/bin/env python3
"""Typing and keys in a real host's own window, as a user meets them: the host runs on a desktop of
its own (Xvfb with the openbox window manager; a JACK server with the dummy driver, or Ardour's own
Dummy backend), and the window is driven with xdotool at positions taken from the window's own
layout (pulvex_window_layout).

In one instance of the host, its window just opened:
  1. a drag of the Attack knob, then Ctrl+Z; then F1, which asks the system to open the manual; in
     Ardour, then Space, Ctrl+S (again until the saved playhead has moved) and Space, which the window
     does not use: they must reach Ardour, which starts its transport, saves the session and stops;
  2. a click on the history (no control there) and Up, then a click on the Speed box, "81" and Return;
  3. a click on the help text, then a click on the Sustain box, "25" and Return;
  4. a click on the level meter, the preset name, "Save as...", the dialog's field, Ctrl+A, a new
     name and Return.
The preset saved under the typed name must hold Speed 81 %, Sustain 25 % and Attack 0 % (the drag
undone), and the system must have been asked to open the manual: the bundle's own copy when it carries one,
else the manual on the web.
  5. Typed values in a row, as a user enters them one after another: in each round, for Attack,
     Speed and Sustain in turn, a click on the history, a click on the value box, a new two-digit
     value and Return; then the round's preset saved as in 4. Each round's preset must hold its three
     values (a value whose click was lost would leave the one before, and its digits would go to the
     host); in Ardour, none of the digits may have reached Ardour's shortcuts ("7" switches Auto Return,
     "8" Punch In/Out, which the session saves).
Then, in jalv and Ardour, the window's sizes (hostsizes.check_sizes): the host's window resized past
each limit and back, the grip dragged out and back.

Usage: keys-in-host.py HOST BUNDLE LAYOUT_TOOL [URI | NAME | HOST_WINDOW] [--rounds N]
  HOST: jalv.gtk3 or jalv.qt5, with the LV2 bundle and its URI; ardour, with the LV2 bundle and its URI
        or the VST3 bundle and the name Ardour lists it under, in a session that opens with the
        plug-in's window; host-window, with the VST3 bundle in the tests' own host window
        (pulvex_host_window); wine, with the Windows VST3 bundle in the Windows build of that
        window (pulvex_host_window.exe), under Wine
  --rounds N: rounds of typed values in step 5 (3 unless told; 67 makes 201 values)
Exit status 77 when a program the test needs is missing.
"""

import json
import re
import subprocess
import sys
import urllib.parse
from pathlib import Path

from hostdesktop import HOSTS, TIMEOUT, Checks, HostRun, fail, menu_window, placed, programs_missing, settle, wait_for
from hostsizes import check_sizes


def saved_value(preset, parameter):
    found = re.search(rf'<PARAM id="{parameter}" value="([^"]*)"', preset.read_bytes().decode("latin-1"))
    return float(found[1]) if found else None


def transport_modes(session):
    """The transport modes that Ardour's digit shortcuts switch, as a saved session holds them."""
    return dict(re.findall(r'<Option name="(auto-return|punch-in|punch-out)" value="([^"]*)"/>', session.read_text()))


def typed_round_values(number):
    """Attack, Speed and Sustain for a round: two digits each, every one unlike the round before's,
    and now and then a 7 or an 8 (keys of Ardour's that the session shows)."""
    return {"attack": 10 + number * 23 % 80, "speed": 11 + number * 37 % 80, "sustain": 12 + number * 53 % 80}


def main():
    arguments = sys.argv[1:]
    rounds = 3
    if len(arguments) == 6 and arguments[4] == "--rounds" and arguments[5].isdigit():
        rounds = int(arguments[5])
        arguments = arguments[:4]
    if len(arguments) != 4 or arguments[0] not in HOSTS:
        print(__doc__)
        return 2
    host, bundle, layout_tool, target = arguments
    missing = programs_missing(host)
    if missing:
        print(f"{missing} is missing (tools/install-deps.sh test installs it)")
        return 77

    with HostRun("keys", host, bundle, target) as run:
        desktop, window, work = run.desktop, run.window, run.work
        opened, loaded_bundle, session_folder = run.opened, run.loaded_bundle, run.session_folder
        x, y, width, height = placed(desktop, window)
        layout = json.loads(subprocess.run([layout_tool, f"{width}x{height}"], env=desktop.env, capture_output=True,
                                           text=True, check=True).stdout)
        print(f"{host}: the plug-in's window is {width} x {height} at {x}, {y}")

        def at(part):
            # Where the window is now, in case the host or the window manager moved it.
            left, top, _, _ = placed(desktop, window)
            return left + layout[part][0], top + layout[part][1]

        busy = run.busy

        def click(part):
            desktop.xdotool("mousemove", *at(part), "click", "1")
            settle(busy)

        def type_text(text):
            desktop.xdotool("type", "--delay", "80", text)
            settle(busy)

        def key(name):
            desktop.xdotool("key", name)
            settle(busy)

        knob_x, knob_y = at("attackKnob")
        desktop.xdotool("mousemove", knob_x, knob_y, "mousedown", "1")
        for step in range(1, 7):
            desktop.xdotool("mousemove", knob_x, knob_y - 12 * step)
            settle(busy, at_least=0.05)
        desktop.xdotool("mouseup", "1")
        settle(busy)
        key("ctrl+z")
        key("F1")
        playhead = None
        if host == "ardour":
            # Keys the window does not use go on to Ardour, whose transport Space starts; Ctrl+S saves
            # the session with where the playhead is, again until it has moved (a busy machine starts
            # the transport late); then Space stops it.
            key("space")
            session_view = session_folder / "instant.xml"

            def moved():
                key("ctrl+s")
                return session_view.exists() and re.search(r' playhead="([1-9][0-9]*)"', session_view.read_text())
            playhead = wait_for("the saved playhead moving", moved, or_none=True)
            if not playhead:
                seen = session_view.read_text()[-600:] if session_view.exists() else "no instant.xml"
                fail(f"Space after the drag starting Ardour's transport, and Ctrl+S saving the session: not within "
                     f"{TIMEOUT:.0f} s; the saved view:\n{seen}")
            key("space")
            saved_session = session_folder / "pulvex-check.ardour"
            modes_before = transport_modes(saved_session)

        click("history")
        key("Up")  # goes nowhere: the click gave the keyboard to no control (a focused knob would step up)
        click("speedBox")
        type_text("81")
        key("Return")

        click("help")
        click("sustainBox")
        type_text("25")
        key("Return")

        home = work / "home"

        def presets():
            # The user's preset folder: ~/.vst3/presets on Linux, Documents\VST3 Presets under Wine
            # (looked for anew each time: Wine makes its user's folders when the plug-in first saves).
            folders = [home / ".vst3" / "presets", home / "Documents" / "VST3 Presets",
                       *(home / ".wine" / "drive_c" / "users").glob("*/Documents/VST3 Presets")]
            return {preset for folder in folders for preset in (folder / "VorlanLabs" / "VorlanLabs Pulvex").glob("*.vstpreset")}

        kept = work / "saved-presets"
        kept.mkdir()

        def save_preset(name):
            """Saves the settings as a preset under name through the window's "Save as..." dialog,
            after a click on the level meter, and returns the new preset's file once written whole,
            moved out of the preset folder (so that the next menu lists no more presets than the
            window's layout was measured with, and its "Save as..." stays where it was)."""
            before = presets()
            click("ladderMeter")
            click("presetName")
            wait_for("the preset menu opening", lambda: menu_window(desktop))
            click("saveAsItem")
            click("dialogField")
            key("ctrl+a")
            type_text(name)
            key("Return")

            def saved():
                new = sorted(presets() - before)
                return new[0] if new and saved_value(new[0], "speed") is not None else None
            preset = wait_for(f"a preset saved from the dialog as {name}", saved)
            return preset.rename(kept / preset.name)

        preset = save_preset("Typed Name")
        check = Checks()
        for parameter, expected, what in (("speed", 81.0, "the value typed into the Speed box after a click on the history"),
                                          ("sustain", 25.0, "the value typed into the Sustain box after a click on the help text"),
                                          ("attack", 0.0, "Attack after a drag and Ctrl+Z, then Up after a click on the history")):
            value = saved_value(preset, parameter)
            check(value == expected, f"{what}: {value} (expected {expected})")
        check(preset.name == "Typed Name.vstpreset", f"the name typed into Save as... after a click on the meter: {preset.name}")
        manual = wait_for("F1 after the drag asking the system to open the manual",
                          lambda: opened.exists() and opened.read_text().strip())
        # The bundle's own copy in the tip language (English by default), or the web when it has none.
        manual_folder = "Contents/Resources/Manual" if bundle.endswith(".vst3") else "Manual"
        own_copy = loaded_bundle / manual_folder / "pulvex-manual-en.html"
        wanted = str(own_copy) if own_copy.exists() else "https://vorlanlabs.com/pulvex/manual"
        # Wine hands a Windows file to the system's opener as a file address with its own drive names.
        opened_file = urllib.parse.unquote(manual.replace("\\", "/").removeprefix("file://"))
        if host == "wine" and own_copy.exists() and opened_file.endswith(f"{Path(bundle).name}/{manual_folder}/{own_copy.name}"):
            wanted = manual
        check(manual == wanted, f"F1 after the drag opened {manual}" + ("" if manual == wanted else f", not {wanted}"))
        if playhead is not None:
            print(f"ok: Space after the drag started Ardour's transport (Ctrl+S saved the playhead at sample {playhead[1]})")

        lost = []
        for number in range(1, rounds + 1):
            values = typed_round_values(number)
            for parameter, value in values.items():
                click("history")
                click(f"{parameter}Box")
                type_text(str(value))
                key("Return")
            round_preset = save_preset(f"Round {number}")
            if round_preset.name != f"Round {number}.vstpreset":
                lost.append(f"round {number}: the preset's name typed as {round_preset.name}")
            lost += [f"round {number}: {parameter} {saved_value(round_preset, parameter)} (typed {value})"
                     for parameter, value in values.items() if saved_value(round_preset, parameter) != value]
        check(not lost, f"{3 * rounds} values typed in a row, each after a click on the history: "
                        + (f"{len(lost)} lost ({'; '.join(lost)})" if lost else "none lost"))
        if host == "ardour":
            # The session's transport modes that Ardour's digit shortcuts switch ("7" Auto Return,
            # "8" Punch In/Out), as Ardour saves them now and before the values were typed.
            saved_at = saved_session.stat().st_mtime_ns
            key("ctrl+s")
            wait_for("Ctrl+S saving the session after the typed values", lambda: saved_session.stat().st_mtime_ns != saved_at)
            modes_after = transport_modes(saved_session)
            check(len(modes_before) == 3 and modes_after == modes_before,
                  f"no typed digit reaching Ardour's shortcuts: its transport modes {modes_after} after the typed values, "
                  f"{modes_before} before")

        # Then, in the same instance, the window's sizes in the hosts that embed it in an X11 window.
        if host in ("jalv.gtk3", "jalv.qt5", "ardour"):
            check_sizes(run, check)
        if check.failures:
            sys.exit(1)  # leaving the host's run says how the host fared and what it said last
        print(f"{host}: every check passed")
        return 0


if __name__ == "__main__":
    sys.exit(main())
