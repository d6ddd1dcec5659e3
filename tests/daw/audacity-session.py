#!/usr/bin/env python3
"""Drives a running Audacity through its scripting pipe (mod-script-pipe): checks that it lists the
LV2 Pulvex, applies it with the given control values to a recording and exports the result (as
32-bit float WAV, which the settings file asks for).

Usage: audacity-session.py IN.wav OUT.wav Attack=60 Sustain=-15 ...
Exit codes: 0 done, 3 a check failed, 4 the pipe did not answer.
"""
import json
import os
import sys
import time

PIPE_BASE = f"/tmp/audacity_script_pipe.%s.{os.getuid()}"


def fail(message, code=3):
    print(f"FAILED: {message}", flush=True)
    sys.exit(code)


class Pipe:
    def __init__(self, seconds):
        deadline = time.monotonic() + seconds
        while not (os.path.exists(PIPE_BASE % "to") and os.path.exists(PIPE_BASE % "from")):
            if time.monotonic() > deadline:
                fail("Audacity opened no scripting pipe", 4)
            time.sleep(0.5)
        self.to = open(PIPE_BASE % "to", "w")
        self.back = open(PIPE_BASE % "from", "r")

    def send(self, command):
        self.to.write(command + "\n")
        self.to.flush()
        lines = []
        while True:
            line = self.back.readline()
            if line == "":
                fail(f"the pipe closed while Audacity answered {command!r}", 4)
            if line == "\n" and lines and lines[-1].startswith("BatchCommand finished:"):
                break
            lines.append(line.rstrip("\n"))
        if lines[-1] != "BatchCommand finished: OK":
            fail(f"Audacity refused {command!r}: {' / '.join(lines)}")
        return "\n".join(lines[:-1])


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, target = (os.path.abspath(path) for path in sys.argv[1:3])
    settings = dict(argument.split("=", 1) for argument in sys.argv[3:])

    pipe = Pipe(90)
    commands = json.loads(pipe.send("GetInfo: Type=Commands Format=JSON"))
    pulvex = [command for command in commands if command.get("name") == "VorlanLabs Pulvex"]
    if len(pulvex) != 1:
        fail("Audacity lists no effect VorlanLabs Pulvex")
    effect = pulvex[0]["id"]
    # Audacity 3.2.4 lists no parameters of any LV2 effect here (it has no way to describe them).
    print(f"Audacity lists the effect {effect}, with the parameters {pulvex[0].get('params')}")

    pipe.send(f'Import2: Filename="{source}"')
    pipe.send("SelectAll:")
    pipe.send(effect + ": " + " ".join(f"{key}={value}" for key, value in settings.items()))
    pipe.send(f'Export2: Filename="{target}" NumChannels=2')
    if not os.path.exists(target):
        fail("Audacity exported nothing")
    print(f"applied with {' '.join(sys.argv[3:])} and exported", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
