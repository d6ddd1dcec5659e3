#!/usr/bin/env python3
"""Compares two WAV files sample for sample: both must be 32-bit float (format 3) with the same
rate and channels. Prints the largest difference, over the whole file and over its first 50 ms.

Usage: compare-wav.py A.wav B.wav
Exit codes: 0 equal, 1 the samples differ, 2 the files are not alike (not float WAV, or another
rate, channel count or length).
"""
import struct
import sys


def fail(message):
    print(f"FAILED: {message}")
    sys.exit(2)


def read_float_wav(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        fail(f"{path} is no WAV file")
    position, fmt, samples = 12, None, None
    while position + 8 <= len(data):
        chunk, size = data[position:position + 4], struct.unpack_from("<I", data, position + 4)[0]
        body = data[position + 8:position + 8 + size]
        if chunk == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", body)
            if fmt[0] == 0xFFFE and len(body) >= 26:  # WAVE_FORMAT_EXTENSIBLE: the subformat's code
                fmt = (struct.unpack_from("<H", body, 24)[0],) + fmt[1:]
        elif chunk == b"data":
            samples = body
        position += 8 + size + (size & 1)
    if fmt is None or samples is None:
        fail(f"{path} has no fmt or data chunk")
    code, channels, rate, _, _, bits = fmt
    if code != 3 or bits != 32:
        fail(f"{path} is not 32-bit float (format {code}, {bits} bits)")
    return channels, rate, struct.unpack(f"<{len(samples) // 4}f", samples[:len(samples) // 4 * 4])


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    (channels_a, rate_a, a), (channels_b, rate_b, b) = (read_float_wav(path) for path in sys.argv[1:])
    if (channels_a, rate_a, len(a)) != (channels_b, rate_b, len(b)):
        print(f"FAILED: {channels_a} channels at {rate_a} Hz, {len(a)} samples against "
              f"{channels_b} channels at {rate_b} Hz, {len(b)} samples")
        return 2
    differences = [abs(x - y) for x, y in zip(a, b)]
    largest = max(differences, default=0.0)
    unequal = sum(1 for d in differences if d != 0.0)
    first = next((i for i, d in enumerate(differences) if d != 0.0), None)
    opening = max(differences[:int(rate_a * 0.05) * channels_a], default=0.0)
    print(f"{len(a) // channels_a} frames of {channels_a} channels at {rate_a} Hz: {unequal} samples differ, "
          f"the largest difference {largest:.3g} ({opening:.3g} over the first 50 ms)"
          + (f", the first at frame {first // channels_a}" if first is not None else ""))
    return 0 if unequal == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
