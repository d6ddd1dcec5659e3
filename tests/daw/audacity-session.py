#!/usr/bin/env python3
"""Drives a running Audacity through its scripting pipe (mod-script-pipe): checks that it lists the
LV2 Pulvex, then for each preset given applies it to a fresh import of a recording, as a user's
macro or script does, and exports the result (as 32-bit float WAV, which the settings file asks
for) into OUT_FOLDER/1.wav, 2.wav and so on.

A preset is what Audacity's Use_Preset takes: "Factory Preset:NAME", "User Preset:NAME" or
"<Current Settings>".

Usage: audacity-session.py IN.wav OUT_FOLDER PRESET...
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
            time.sleep(0.2)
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
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    source, folder = (os.path.abspath(path) for path in sys.argv[1:3])

    pipe = Pipe(90)
    commands = json.loads(pipe.send("GetInfo: Type=Commands Format=JSON"))
    pulvex = [command for command in commands if command.get("name") == "VorlanLabs Pulvex"]
    if len(pulvex) != 1:
        fail("Audacity lists no effect VorlanLabs Pulvex")
    effect = pulvex[0]["id"]
    print(f"Audacity lists the effect {effect}", flush=True)

    for number, preset in enumerate(sys.argv[3:], start=1):
        target = os.path.join(folder, f"{number}.wav")
        pipe.send("SelectAll:")
        pipe.send("RemoveTracks:")
        pipe.send(f'Import2: Filename="{source}"')
        pipe.send("SelectAll:")
        pipe.send(f'{effect}: Use_Preset="{preset}"')
        pipe.send(f'Export2: Filename="{target}" NumChannels=2')
        if not os.path.exists(target):
            fail(f"Audacity exported nothing for {preset}")
        print(f"applied {preset} and exported {target}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
