#!/usr/bin/env python3
"""Typing and keys in a real host's own window, as a user meets them: the host runs on a desktop of
its own (Xvfb with the openbox window manager, a JACK server with the dummy driver), and the window is
driven with xdotool at positions taken from the window's own layout (pulvex_window_layout).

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

Usage: keys-in-host.py HOST BUNDLE LAYOUT_TOOL [URI | NAME | HOST_WINDOW]
  HOST: jalv.gtk3 or jalv.qt5, with the LV2 bundle and its URI; ardour, with the LV2 bundle and its URI
        or the VST3 bundle and the name Ardour lists it under, in a session that opens with the
        plug-in's window; host-window, with the VST3 bundle in the tests' own host window
        (pulvex_host_window); wine, with the Windows VST3 bundle in the Windows build of that
        window (pulvex_host_window.exe), under Wine
Exit status 77 when a program the test needs is missing.
"""

import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.parse
from pathlib import Path

TIMEOUT = 120.0  # seconds to wait for any one thing; a slow machine waits longer, it does not fail


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


def wait_for(what, probe, timeout=TIMEOUT, or_none=False):
    """What probe returns once it returns something; at the timeout, a failure, or with or_none, None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = probe()
        if result:
            return result
        time.sleep(0.1)
    if or_none:
        return None
    fail(f"{what}: not within {timeout:.0f} s")


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()


class Desktop:
    """Xvfb with openbox and a JACK server of this test's own."""

    def __init__(self, work, jack_server):
        self.processes = []
        try:
            self.start(work, jack_server)
        except BaseException:
            self.close()
            raise

    def start(self, work, server):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1920x1200x24", "-nolisten", "tcp"],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", HOME=str(work / "home"))
        self.env.pop("XAUTHORITY", None)
        self.processes.append(subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("openbox managing the screen",
                 lambda: "_NET_SUPPORTING_WM_CHECK" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]))
        self.env.update(JACK_DEFAULT_SERVER=server, JACK_NO_START_SERVER="1", JACK_NO_AUDIO_RESERVATION="1")
        jack_log = work / "jackd.log"
        with open(jack_log, "w") as log:
            # A client late by up to 10 s keeps its place (JACK's default, half a second, drops a host
            # that a busy two-core machine delays, and its engine stops).
            self.processes.append(subprocess.Popen(["jackd", "-r", "-t", "10000", "-n", server, "-d", "dummy", "-r", "48000",
                                                    "-p", "512"],
                                                   env=self.env, stdout=log, stderr=subprocess.STDOUT))
        # Asked again and again rather than once with jack_wait's own wait, which gives up when asked
        # before the server has made its socket.
        def serving():
            if self.processes[-1].poll() is not None:
                fail(f"the JACK server stopped:\n{jack_log.read_text()}")
            return subprocess.run(["jack_wait", "--check", "--server", server], env=self.env, capture_output=True,
                                  text=True).stdout.strip() == "running"
        wait_for("the JACK server starting", serving)

    def run(self, command):
        return subprocess.run(command, env=self.env, capture_output=True, text=True).stdout

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *map(str, arguments)], env=self.env, check=True)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()


TREE_LINE = re.compile(r"^\s+(0x[0-9a-f]+) .*\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)$")


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime and stime
        except (OSError, IndexError, ValueError):
            pass
    return total


def settle(pids, at_least=0.3):
    """Waits until the host, the window manager and the X server have handled what was sent: at least
    a moment, then until together they use under a quarter of a core over a fifth of a second (the
    window repaints its meters all the time, at a few per cent of a core). A busy machine makes this
    wait longer rather than let the next action overtake the last."""
    time.sleep(at_least)
    per_second = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        before = cpu_ticks(pids)
        time.sleep(0.2)
        if (cpu_ticks(pids) - before) / per_second < 0.05:
            return
    fail("the host did not settle after an action")


def windows(desktop):
    """Every window on the screen: its ID, width and height, and its line of the window tree."""
    for line in desktop.run(["xwininfo", "-root", "-tree"]).splitlines():
        match = TREE_LINE.match(line)
        if match:
            yield match[1], int(match[2]), int(match[3]), line


def plugin_window(desktop):
    """The plug-in's own window (a framework window inside the host's), by its X window ID."""
    for window, width, height, _ in windows(desktop):
        if width < 800 or height < 480:
            continue
        properties = desktop.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE"])
        if "WM_CLASS:  not found" in properties and "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" in properties:
            return window
    return None


def window_named(desktop, name):
    """A top-level window by its title, by its X window ID (under Wine, the plug-in's window is drawn
    in its host's)."""
    for window, width, _, line in windows(desktop):
        if f'"{name}"' in line and width >= 800:
            return window
    return None


def placed(desktop, window):
    """A window's place on the screen and its size, once it shows and stays put (a host and the window
    manager may still move it just after it appears)."""
    def geometry():
        info = desktop.run(["xwininfo", "-id", window])
        if "IsViewable" not in info:
            return None
        values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s+(-?\d+)", info, re.MULTILINE))
        return tuple(int(values[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))
    last = None
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        now = geometry()
        if now is not None and now == last:
            return now
        last = now
        time.sleep(0.5)
    fail(f"the window {window} did not settle on the screen")


def menu_window(desktop):
    """A framework window smaller than the plug-in's (the preset menu), when one is showing."""
    for window, width, height, _ in windows(desktop):
        if width >= 800 or width < 50 or height < 50:
            continue
        properties = desktop.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE"])
        state = desktop.run(["xwininfo", "-id", window])
        if "WM_CLASS:  not found" in properties and "_NET_WM_WINDOW_TYPE" in properties and "IsViewable" in state:
            return window
    return None


ARDOUR_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000"
               buffer-size="512" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output=""
               active="1" use-buffered-io="0" midi-option="" lru="1"><MIDIDevices/></State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
"""


def ardour_session(desktop, work, bundle, plugin, attempt):
    """A session of Ardour's own, made by its Lua interpreter, with the plug-in at its defaults on a
    track, saved as with the plug-in's window open; and Ardour set up as a user leaves it after the
    first run: the JACK server chosen, its engine started with the last session. Returns the
    session's folder, a new one for each attempt."""
    home = work / "home"
    fmt = "VST3" if bundle.endswith(".vst3") else "LV2"
    here = Path(__file__).resolve().parent
    if attempt == 1:
        subprocess.run([here / "install-for-ardour.sh", fmt, bundle, home], check=True)
    sessions = work / f"sessions-{attempt}"
    sessions.mkdir()
    env = {name: value for name, value in desktop.env.items() if name != "LV2_PATH"}
    env.update(PULVEX_FORMAT=fmt, PULVEX_PLUGIN=plugin, PULVEX_SESSION=str(sessions), PULVEX_STEP="window")
    run = subprocess.run(["ardour7-lua", here / "ardour-session.lua"], capture_output=True, text=True, timeout=180,
                         env=env)
    window = re.search(r"^window: (P-[0-9-]+)$", run.stdout, re.MULTILINE)
    session = sessions / "pulvex-check" / "pulvex-check.ardour"
    if window is None or not session.exists():
        fail(f"Ardour's interpreter made no session:\n{run.stdout[-2000:]}")
    # The window that was open when the session was saved, as Ardour records it.
    shown = f'<Extra><UI><Window name="{html.escape(window[1])}" visible="1" x-off="40" y-off="40" x-size="-1" y-size="-1" custom-ui="1"/></UI></Extra>'
    session.write_text(session.read_text().replace("</Session>", f"  {shown}\n</Session>"))
    config = home / ".config" / "ardour7"
    config.mkdir(parents=True, exist_ok=True)
    (config / ".a7").touch()  # the first run's questions already answered
    (config / "config").write_text(ARDOUR_CONFIG)
    return session.parent


def saved_value(preset, parameter):
    found = re.search(rf'<PARAM id="{parameter}" value="([^"]*)"', preset.read_bytes().decode("latin-1"))
    return float(found[1]) if found else None


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("jalv.gtk3", "jalv.qt5", "ardour", "host-window", "wine"):
        print(__doc__)
        return 2
    host, bundle, layout_tool, target = sys.argv[1:]
    programs = ["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "jackd", "jack_wait"]
    programs += {"wine": ["wine", "wineserver", "winepath"], "ardour": ["ardour", "ardour7-lua"]}.get(host, [host] if host.startswith("jalv") else [])
    for program in programs:
        if shutil.which(program) is None:
            print(f"{program} is missing (tools/install-deps.sh test installs it)")
            return 77

    work = Path(tempfile.mkdtemp(prefix="pulvex-keys-"))
    desktop = None
    host_process = None
    try:
        (work / "home").mkdir()
        # jalv finds the bundle alone on its LV2 path, so that an installed copy cannot stand in.
        loaded_bundle = Path(bundle)
        if host.startswith("jalv"):
            loaded_bundle = work / "lv2" / Path(bundle).name
            loaded_bundle.parent.mkdir()
            loaded_bundle.symlink_to(Path(bundle).resolve())
        # The system's opener, as the manual key reaches it: it notes what it was asked to open.
        opened = work / "opened.txt"
        (work / "bin").mkdir()
        opener = work / "bin" / "xdg-open"
        opener.write_text(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{opened}"\n')
        opener.chmod(0o755)

        # One JACK server name for each host and format: JACK's machine-wide table of servers has
        # eight places, and frees a killed server's place only for a new server of the same name.
        desktop = Desktop(work, f"pulvex-keys-{host}-{'vst3' if bundle.endswith('.vst3') else 'lv2'}")
        env = dict(desktop.env, LV2_PATH=str(work / "lv2"), PATH=f"{work / 'bin'}:{os.environ['PATH']}")
        log = open(work / "host.log", "w")
        if host.startswith("jalv"):
            command = [host, "-n", "pulvex", target]
        elif host == "ardour":
            loaded_bundle = work / "home" / (".vst3" if bundle.endswith(".vst3") else ".lv2") / Path(bundle).name
            del env["LV2_PATH"]  # Ardour looks in the home folder, where the bundle was installed
        elif host == "host-window":
            command = [target, bundle]
        else:
            env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEPREFIX=str(work / "home" / ".wine"))
            subprocess.run(["wine", "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            # Local pages open in a browser, as on a Windows machine: in Wine's own, which hands them
            # to the system's opener (without the browser engine this test leaves out, a new prefix
            # does not tie .html files to it).
            subprocess.run(["wine", "reg", "add", r"HKCR\.html", "/ve", "/d", "htmlfile", "/f"], env=env,
                           stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            subprocess.run(["wineserver", "-w"], env=env)
            windows_path = lambda path: subprocess.run(["winepath", "-w", path], env=env, capture_output=True,
                                                       text=True).stdout.strip()
            command = ["wine", target, windows_path(str(Path(bundle).resolve()))]
        find_window = (lambda: window_named(desktop, "Pulvex host")) if host == "wine" else lambda: plugin_window(desktop)
        # Ardour on a busy two-core machine has now and then shown no plug-in window at all: it is
        # started again, with a session of its own, up to twice, saying what was on the screen.
        attempts = 3 if host == "ardour" else 1
        for attempt in range(1, attempts + 1):
            if host == "ardour":
                session_folder = ardour_session(desktop, work, bundle, target, attempt)
                command = ["ardour", str(session_folder)]
            host_process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
            window = wait_for(f"{host} showing the plug-in's window", find_window, or_none=attempt < attempts)
            if window:
                break
            titles = sorted({match[1] for *_, line in windows(desktop) if (match := re.search(r' "([^"]+)"', line))})
            print(f"{host} showed no plug-in window within {TIMEOUT:.0f} s (attempt {attempt} of {attempts}); "
                  f"windows on the screen: {titles}; starting it again")
            stop(host_process)
            host_process = None
        x, y, width, height = placed(desktop, window)
        layout = json.loads(subprocess.run([layout_tool, f"{width}x{height}"], env=desktop.env, capture_output=True,
                                           text=True, check=True).stdout)
        print(f"{host}: the plug-in's window is {width} x {height} at {x}, {y}")

        def at(part):
            # Where the window is now, in case the host or the window manager moved it.
            left, top, _, _ = placed(desktop, window)
            return left + layout[part][0], top + layout[part][1]

        busy = [host_process.pid, *(process.pid for process in desktop.processes[:2])]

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
            playhead = wait_for("Space after the drag starting Ardour's transport, and Ctrl+S saving the session", moved)
            key("space")

        click("history")
        key("Up")  # goes nowhere: the click gave the keyboard to no control (a focused knob would step up)
        click("speedBox")
        type_text("81")
        key("Return")

        click("help")
        click("sustainBox")
        type_text("25")
        key("Return")

        click("ladderMeter")
        click("presetName")
        wait_for("the preset menu opening", lambda: menu_window(desktop))
        click("saveAsItem")
        click("dialogField")
        key("ctrl+a")
        type_text("Typed Name")
        key("Return")

        # The user's preset folder: ~/.vst3/presets on Linux, Documents\VST3 Presets under Wine.
        home = work / "home"
        folders = [home / ".vst3" / "presets", home / "Documents" / "VST3 Presets",
                   *(home / ".wine" / "drive_c" / "users").glob("*/Documents/VST3 Presets")]

        def saved_presets():
            found = [preset for folder in folders for preset in (folder / "VorlanLabs" / "VorlanLabs Pulvex").glob("*.vstpreset")]
            return sorted(found) if found else None

        presets = wait_for("a preset saved from the dialog", saved_presets)
        preset = presets[0]
        wait_for("the preset written whole", lambda: saved_value(preset, "speed") is not None)
        failures = []
        for parameter, expected, what in (("speed", 81.0, "the value typed into the Speed box after a click on the history"),
                                          ("sustain", 25.0, "the value typed into the Sustain box after a click on the help text"),
                                          ("attack", 0.0, "Attack after a drag and Ctrl+Z, then Up after a click on the history")):
            value = saved_value(preset, parameter)
            status = "ok" if value == expected else "FAILED"
            print(f"{status}: {what}: {value} (expected {expected})")
            if value != expected:
                failures.append(what)
        named = preset.name == "Typed Name.vstpreset"
        print(f"{'ok' if named else 'FAILED'}: the name typed into Save as... after a click on the meter: {preset.name}")
        if not named:
            failures.append("the typed name")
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
        if manual != wanted:
            print(f"FAILED: F1 after the drag opened {manual}, not {wanted}")
            failures.append("the manual F1 opens")
        else:
            print(f"ok: F1 after the drag opened {manual}")
        if playhead is not None:
            print(f"ok: Space after the drag started Ardour's transport (Ctrl+S saved the playhead at sample {playhead[1]})")
        if failures:
            log.flush()
            print((work / "host.log").read_text()[-2000:])
            return 1
        print(f"{host}: every check passed")
        return 0
    finally:
        if host == "wine":
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=str(work / "home" / ".wine")))
        if host_process is not None:
            stop(host_process)
        if desktop is not None:
            desktop.close()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
