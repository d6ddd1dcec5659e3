#!/usr/bin/env python3
"""Writes a short synthetic drum loop (kick, snare, hats; 16-bit stereo WAV at 48 kHz), the input of
the renderer's example pictures in docs/development.md and the manual.

Usage: tools/make-drum-loop.py OUTPUT.wav [BARS]
"""
import math
import random
import struct
import sys
import wave

RATE = 48000
TEMPO = 100.0  # beats per minute


def hit(kind, length, rng):
    samples = []
    for i in range(length):
        t = i / RATE
        if kind == "kick":
            phase = 2 * math.pi * (50 * t + 60 * (1 - math.exp(-t * 40)) / 40)
            samples.append(0.9 * math.sin(phase) * math.exp(-t * 9))
        elif kind == "snare":
            tone = 0.3 * math.sin(2 * math.pi * 190 * t) * math.exp(-t * 25)
            samples.append(tone + 0.55 * (rng.random() * 2 - 1) * math.exp(-t * 14))
        else:
            samples.append(0.18 * (rng.random() * 2 - 1) * math.exp(-t * 60))
    return samples


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    bars = int(sys.argv[2]) if len(sys.argv) == 3 else 2
    rng = random.Random(7)
    sixteenth = int(RATE * 60 / TEMPO / 4)
    total = sixteenth * 16 * bars
    left = [0.0] * total
    right = [0.0] * total
    pattern = {0: "kick", 4: "snare", 8: "kick", 10: "kick", 12: "snare"}
    for step in range(16 * bars):
        start = step * sixteenth
        kinds = [pattern[step % 16]] if step % 16 in pattern else []
        kinds.append("hat")
        for kind in kinds:
            pan = 0.35 if kind == "hat" else 0.0
            for i, value in enumerate(hit(kind, min(int(RATE * 0.6), total - start), rng)):
                left[start + i] += value * (1 - pan)
                right[start + i] += value * (1 + pan) * (0.8 if kind == "hat" else 1.0)
    with wave.open(sys.argv[1], "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = bytearray()
        for l, r in zip(left, right):
            frames += struct.pack("<hh", max(-32767, min(32767, int(l * 26000))), max(-32767, min(32767, int(r * 26000))))
        out.writeframes(bytes(frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
