"""A desktop of a test's own (Xvfb with the openbox window manager and, for hosts other than Ardour,
a JACK server with the dummy driver) and one fresh instance of a real host on it, showing the
plug-in's window: what the tests of the window in real hosts share."""

import ctypes
import fcntl
import html
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HOSTS = ("jalv.gtk3", "jalv.qt5", "ardour", "host-window", "wine")
PR_SET_PDEATHSIG = 1  # prctl's option: a signal for the child when its parent ends
TIMEOUT = 120.0  # seconds to wait for any one thing; a slow machine waits longer, it does not fail
# Where the locks on JACK's server names live: beside JACK's own machine-wide table.
JACK_LOCKS = Path("/dev/shm") if Path("/dev/shm").is_dir() else Path(tempfile.gettempdir())


def ends_with_test():
    """Run in a child before it starts: the system stops it when the test's process ends, however it
    ends (a test killed at its timeout would otherwise leave its JACK server, X server and host
    running, holding a server name that no lock guards)."""
    ctypes.CDLL(None).prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(1)


class Checks:
    """The outcomes of a test's checks, each printed as it comes ("ok: ..." or "FAILED: ...")."""

    def __init__(self):
        self.failures = []

    def __call__(self, ok, what):
        print(f"{'ok' if ok else 'FAILED'}: {what}")
        if not ok:
            self.failures.append(what)
        return ok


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
    """Xvfb with openbox and, unless told otherwise, a JACK server of this test's own."""

    def __init__(self, work, xft_dpi=None, gdk_scale=None, screen=None, jack=True):
        self.processes = []
        self.jack_lock = None
        try:
            self.start(work, xft_dpi, gdk_scale, screen, jack)
        except BaseException:
            self.close()
            raise

    def start(self, work, xft_dpi, gdk_scale, screen, jack):
        read_end, write_end = os.pipe()
        # A desktop scaled by its font resolution has the screen to match, unless one is given.
        if screen is None:
            screen = (1920, 1200) if xft_dpi is None else (1920 * xft_dpi // 96, 1200 * xft_dpi // 96)
        screen = f"{screen[0]}x{screen[1]}x24"
        xvfb_log = work / "xvfb.log"
        with open(xvfb_log, "w") as log:
            # -noreset: a server left without clients for a moment (between a probe and the window
            # manager's start, on a busy machine) would otherwise reset, forgetting every atom.
            xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                                     "-noreset"],
                                    pass_fds=[write_end], stdout=log, stderr=subprocess.STDOUT, preexec_fn=ends_with_test)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail(f"Xvfb did not start:\n{xvfb_log.read_text()[-1000:]}")
        self.env = dict(os.environ, DISPLAY=f":{number}", HOME=str(work / "home"))
        self.env.pop("XAUTHORITY", None)
        openbox_log = work / "openbox.log"
        with open(openbox_log, "w") as log:
            openbox = subprocess.Popen(["openbox"], env=self.env, stdout=log, stderr=subprocess.STDOUT, preexec_fn=ends_with_test)
        self.processes.append(openbox)

        def managing():
            # The window manager's own window named on the root window (xprop names the property
            # whether or not it is set), and the window manager still running.
            if openbox.poll() is not None:
                fail(f"openbox exited with status {openbox.returncode}:\n{openbox_log.read_text()[-1000:]}")
            return "window id #" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])
        wait_for("openbox managing the screen", managing)
        if xft_dpi is not None:
            # The desktop's font resolution, where xrdb puts it (the root window's resources), once
            # the window manager holds the display open (the server forgets everything when its
            # last client leaves).
            self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", f"Xft.dpi: {xft_dpi}"])
        if gdk_scale is not None:
            # An XSETTINGS manager as GNOME's and Xfce's set a scaled desktop up for X11 programs:
            # GTK doubles its own pixels by the window scale, and its fonts' resolution is given
            # unscaled (in 1024ths of a dot per inch) beside the scaled one.
            dpi = xft_dpi or 96
            settings = work / "xsettingsd.conf"
            settings.write_text(f"Gdk/WindowScalingFactor {gdk_scale}\nGdk/UnscaledDPI {dpi * 1024 // gdk_scale}\n"
                                f"Xft/DPI {dpi * 1024}\n")
            xsettings_log = work / "xsettingsd.log"
            with open(xsettings_log, "w") as log:
                self.processes.append(subprocess.Popen(["xsettingsd", "-c", str(settings)], env=self.env,
                                                       stdout=log, stderr=subprocess.STDOUT, preexec_fn=ends_with_test))
            wait_for("the XSETTINGS manager serving", lambda: "Took ownership" in xsettings_log.read_text())
        if not jack:
            return
        # JACK keeps one machine-wide table of servers, of eight places, and frees the place of a
        # server that died without leaving it only for a new server of the same name. So the servers
        # are named from a set of eight, and each test holds a lock on its name for as long as its
        # server runs: two tests starting at once (in two test runs on one machine, say) never start
        # servers of the same name, where the later one's socket takes the earlier one's clients,
        # and its stop ends the other test's host. Killed runs can never fill the table (a lock goes
        # with its process); with all eight names taken, a test waits for one.
        jack_log = work / "jackd.log"
        deadline = time.monotonic() + TIMEOUT
        while True:
            for slot in range(8):
                server = f"pulvex-{slot}"
                lock = open(JACK_LOCKS / f"pulvex-jack-{slot}.lock", "a")
                try:
                    fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                except OSError:
                    lock.close()
                    continue
                self.env.update(JACK_DEFAULT_SERVER=server, JACK_NO_START_SERVER="1", JACK_NO_AUDIO_RESERVATION="1")
                with open(jack_log, "w") as log:
                    # A client late by up to 10 s keeps its place (JACK's default, half a second, drops
                    # a host that a busy two-core machine delays, and its engine stops).
                    jackd = subprocess.Popen(["jackd", "-r", "-t", "10000", "-n", server, "-d", "dummy", "-r", "48000",
                                              "-p", "512"], env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                             preexec_fn=ends_with_test)

                # Asked again and again rather than once with jack_wait's own wait, which gives up
                # when asked before the server has made its socket.
                # A server of that name that another test left running (one killed before it could
                # stop it) answers too, while this one gives up as "already active": so this one
                # must still run after the answer.
                def serving():
                    if jackd.poll() is not None:
                        return "stopped"
                    if subprocess.run(["jack_wait", "--check", "--server", server], env=self.env, capture_output=True,
                                      text=True).stdout.strip() != "running":
                        return False
                    time.sleep(0.5)
                    return True if jackd.poll() is None else "stopped"
                if wait_for("the JACK server starting", serving) is True:
                    self.processes.append(jackd)
                    self.jack_lock = lock
                    return
                lock.close()
                if "already active" not in jack_log.read_text():
                    fail(f"the JACK server stopped:\n{jack_log.read_text()}")
            if time.monotonic() > deadline:
                fail("no JACK server name free: eight servers of other tests are running")
            time.sleep(0.5)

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
        if self.jack_lock is not None:
            self.jack_lock.close()  # after the server has stopped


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


def settle(pids, at_least=0.3, share=0.25):
    """Waits until the host, the window manager and the X server have handled what was sent: at least
    a moment, then until together they use under a share of a core (a quarter unless told) over a
    fifth of a second (the window repaints its meters all the time, at a few per cent of a core at
    its first size, more when a host makes it much larger). A busy machine makes this wait longer
    rather than let the next action overtake the last."""
    time.sleep(at_least)
    per_second = os.sysconf("SC_CLK_TCK")
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        before = cpu_ticks(pids)
        time.sleep(0.2)
        if (cpu_ticks(pids) - before) / per_second < share * 0.2:
            return
    fail("the host did not settle after an action")


def windows(desktop):
    """Every window on the screen: its ID, width and height, and its line of the window tree."""
    for line in desktop.run(["xwininfo", "-root", "-tree"]).splitlines():
        match = TREE_LINE.match(line)
        if match:
            yield match[1], int(match[2]), int(match[3]), line


def describe_windows(desktop, smallest):
    """Each window on the screen of at least smallest pixels each way: its line of the window tree,
    its class and type, and whether it is mapped (for a failure to say what was there)."""
    lines = []
    for window, width, height, line in windows(desktop):
        if width >= smallest and height >= smallest:
            properties = " ".join(desktop.run(["xprop", "-id", window, "WM_CLASS", "_NET_WM_WINDOW_TYPE"]).split())
            state = [part.strip() for part in desktop.run(["xwininfo", "-id", window]).splitlines() if "Map State" in part]
            lines.append(f"{line.strip()} | {properties} | {' '.join(state)}")
    return "\n".join(lines)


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
    seen = []
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        now = geometry()
        if now is not None and now == last:
            return now
        last = now
        seen = (seen + [now])[-6:]
        time.sleep(0.5)
    shown = ", ".join("not viewable" if place is None else "{} x {} at {}, {}".format(*place[2:], *place[:2])
                      for place in seen)
    # Whether the window is still there (a host may have made a new one in its place), and what is.
    now = subprocess.run(["xwininfo", "-id", window], env=desktop.env, capture_output=True, text=True)
    state = [line.strip() for line in (now.stdout + now.stderr).splitlines() if "Map State" in line or "error" in line.lower()]
    fail(f"the window {window} did not settle on the screen (the last readings, half a second apart: {shown}); now: "
         f"{' '.join(state)}; the plug-in's window now: {plugin_window(desktop)}; the windows on the screen larger than "
         f"100 x 100:\n{describe_windows(desktop, 100)}")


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


# Ardour as a user leaves it after the first run, with its Dummy backend (hidden unless asked for).
ARDOUR_CONFIG = """<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Impulses" input-device="" output-device="" sample-rate="48000"
               buffer-size="512" n-periods="2" input-latency="0" output-latency="0" lm-input="" lm-output=""
               active="1" use-buffered-io="0" midi-option="No MIDI I/O" lru="1"><MIDIDevices/></State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
"""


def ardour_session(desktop, work, bundle, plugin, attempt):
    """A session of Ardour's own, made by its Lua interpreter, with the plug-in at its defaults on a
    track, saved as with the plug-in's window open; and Ardour set up as a user leaves it after the
    first run: its audio system chosen, its engine started with the last session. Returns the
    session's folder, a new one for each attempt.

    The audio system is Ardour's own Dummy backend, not the desktop's JACK server: under load, JACK
    1.9.21 now and then read Ardour's requests out of step (its log: "CheckSize error", then a port
    property's text taken for requests) and closed Ardour's client, whose transport then stood
    still ("JACK HALTED")."""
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
    # Without the interpreter's note of its engine's devices, which the window's Ardour would warn
    # about in a dialog waiting for a click, as it does when a session comes from another machine.
    text = re.sub(r"\s*<EngineHints [^>]*/>", "", session.read_text())
    session.write_text(text.replace("</Session>", f"  {shown}\n</Session>"))
    config = home / ".config" / "ardour7"
    config.mkdir(parents=True, exist_ok=True)
    (config / ".a7").touch()  # the first run's questions already answered
    (config / "config").write_text(ARDOUR_CONFIG)
    return session.parent


def programs_missing(host):
    """The first program the host's test needs that is not installed, or None."""
    programs = ["Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "jackd", "jack_wait"]
    programs += {"wine": ["wine", "wineserver", "winepath"], "ardour": ["ardour", "ardour7-lua"]}.get(
        host, [host] if host.startswith("jalv") else [])
    return next((program for program in programs if shutil.which(program) is None), None)


class HostRun:
    """One fresh instance of a host, on a desktop of its own, showing the plug-in's window; everything
    it started is stopped and its folder removed on leaving. The system's opener it is given notes
    what it was asked to open, in `opened`.

    HOST is jalv.gtk3 or jalv.qt5 (the LV2 bundle and its URI), ardour (the LV2 bundle and its URI,
    or the VST3 bundle and the name Ardour lists it under, in a session that opens with the plug-in's
    window), host-window (the VST3 bundle in the tests' own host window) or wine (the Windows VST3
    bundle in the Windows build of that window). purpose names the test's folder. extra_env is given
    to the host alone; xft_dpi, when given, is the desktop's font resolution (Xft.dpi), and under
    Wine Windows' screen scale too; gdk_scale, when given, is GTK's window scale from an XSETTINGS
    manager, and screen the screen's size; host_arguments go to the tests' own host window."""

    def __init__(self, purpose, host, bundle, target, extra_env=None, xft_dpi=None, host_arguments=(), gdk_scale=None,
                 screen=None):
        self.purpose, self.host, self.bundle, self.target = purpose, host, bundle, target
        self.gdk_scale, self.screen = gdk_scale, screen
        self.host_arguments = list(host_arguments)
        self.extra_env = extra_env or {}
        self.xft_dpi = xft_dpi
        self.format = "vst3" if bundle.endswith(".vst3") else "lv2"
        self.work = Path(tempfile.mkdtemp(prefix=f"pulvex-{purpose}-"))
        self.desktop = None
        self.process = None
        self.session_folder = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, kind, value, _):
        if kind is SystemExit and value.code not in (0, None) and self.process is not None:
            # A failing test says whether the host is still there, and what it said last.
            exited = self.process.poll()
            print(f"{self.host} {'is still running' if exited is None else f'exited with status {exited}'}; "
                  f"its output ends:\n{self.host_log()[-1500:]}")
        if self.host == "wine":
            subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=str(self.work / "home" / ".wine")))
        if self.process is not None:
            stop(self.process)
        if self.desktop is not None:
            self.desktop.close()
        shutil.rmtree(self.work, ignore_errors=True)

    def start(self):
        host, bundle, target, work = self.host, self.bundle, self.target, self.work
        (work / "home").mkdir()
        # jalv finds the bundle alone on its LV2 path, so that an installed copy cannot stand in.
        self.loaded_bundle = Path(bundle)
        if host.startswith("jalv"):
            self.loaded_bundle = work / "lv2" / Path(bundle).name
            self.loaded_bundle.parent.mkdir()
            self.loaded_bundle.symlink_to(Path(bundle).resolve())
        self.opened = work / "opened.txt"
        (work / "bin").mkdir()
        opener = work / "bin" / "xdg-open"
        opener.write_text(f'#!/bin/sh\nprintf "%s\\n" "$*" >> "{self.opened}"\n')
        opener.chmod(0o755)

        # Ardour runs on its own Dummy backend (ardour_session says why).
        self.desktop = desktop = Desktop(work, self.xft_dpi, self.gdk_scale, self.screen, jack=host != "ardour")
        env = dict(desktop.env, LV2_PATH=str(work / "lv2"), PATH=f"{work / 'bin'}:{os.environ['PATH']}", **self.extra_env)
        self.log = log = open(work / "host.log", "w")
        if host.startswith("jalv"):
            command = [host, "-n", "pulvex", target]
        elif host == "ardour":
            self.loaded_bundle = work / "home" / (".vst3" if bundle.endswith(".vst3") else ".lv2") / Path(bundle).name
            del env["LV2_PATH"]  # Ardour looks in the home folder, where the bundle was installed
        elif host == "host-window":
            command = [target, bundle, *self.host_arguments]
        else:
            env.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", WINEPREFIX=str(work / "home" / ".wine"))
            subprocess.run(["wine", "wineboot", "--init"], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            # Local pages open in a browser, as on a Windows machine: in Wine's own, which hands them
            # to the system's opener (without the browser engine this test leaves out, a new prefix
            # does not tie .html files to it).
            subprocess.run(["wine", "reg", "add", r"HKCR\.html", "/ve", "/d", "htmlfile", "/f"], env=env,
                           stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            if self.xft_dpi is not None:
                # Windows' own setting of the screen's scale, which Wine follows.
                subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                                "/d", str(self.xft_dpi), "/f"], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log)
            subprocess.run(["wineserver", "-w"], env=env)
            windows_path = lambda path: subprocess.run(["winepath", "-w", path], env=env, capture_output=True,
                                                       text=True).stdout.strip()
            command = ["wine", target, windows_path(str(Path(bundle).resolve())), *self.host_arguments]
        find_window = (lambda: window_named(desktop, "Pulvex host")) if host == "wine" else lambda: plugin_window(desktop)
        # Ardour on a busy two-core machine has now and then shown no plug-in window at all: it is
        # started again, with a session of its own, up to twice, saying what was on the screen.
        attempts = 3 if host == "ardour" else 1
        for attempt in range(1, attempts + 1):
            if host == "ardour":
                self.session_folder = ardour_session(desktop, work, bundle, target, attempt)
                command = ["ardour", str(self.session_folder)]
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                            preexec_fn=ends_with_test)
            window = wait_for(f"{host} showing the plug-in's window", find_window, or_none=True)
            if window:
                break
            if attempt == attempts:
                exited = self.process.poll()
                state = "it is still running" if exited is None else f"it exited with status {exited}"
                jack_log = work / "jackd.log"
                fail(f"{host} showing the plug-in's window: not within {TIMEOUT:.0f} s ({state}); the windows on the "
                     f"screen larger than 100 x 100:\n{describe_windows(desktop, 100)}\nits output ends:\n"
                     f"{self.host_log()[-1500:]}\nthe JACK server's output ends:\n"
                     f"{jack_log.read_text()[-800:] if jack_log.exists() else ''}")
            titles = sorted({match[1] for *_, line in windows(desktop) if (match := re.search(r' "([^"]+)"', line))})
            print(f"{host} showed no plug-in window within {TIMEOUT:.0f} s (attempt {attempt} of {attempts}); "
                  f"windows on the screen: {titles}; starting it again")
            stop(self.process)
            self.process = None
        self.window = window
        # The host, the X server and the window manager: what settle waits on.
        self.busy = [self.process.pid, *(process.pid for process in desktop.processes[:2])]

    def host_log(self):
        self.log.flush()
        return (self.work / "host.log").read_text()
