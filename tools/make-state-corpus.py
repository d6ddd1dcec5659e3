#!/usr/bin/env python3
"""Writes the seed corpus of saved-state blobs for the state fuzzer (tests/fuzz/corpus/state).

Each blob is laid out as a host stores it: the magic "VC2!", a 32-bit little-endian length, one line
of XML and a zero byte. The seeds cover a fresh state, edited states, and every kind of blob the
processor refuses, so that the fuzzer starts from what real projects hold.
"""
import pathlib
import struct
import sys

DECLARATION = '<?xml version="1.0" encoding="UTF-8"?> '
FRESH = {"attack": "0.0", "bypass": "0.0", "outputTrim": "0.0", "speed": "50.0", "sustain": "0.0"}


def document(values, root="PARAMETERS"):
    params = "".join(f'<PARAM id="{key}" value="{value}"/>' for key, value in values.items())
    return f"{DECLARATION}<{root}>{params}</{root}>"


def blob(text, length=None, magic=b"VC2!"):
    data = text.encode("utf-8")
    return magic + struct.pack("<I", len(data) if length is None else length) + data + b"\0"


def seeds():
    fresh = document(FRESH)
    yield "fresh", blob(fresh)
    yield "edited", blob(document({"attack": "40.0", "bypass": "1.0", "outputTrim": "-3.5", "speed": "80.0", "sustain": "-25.0"}))
    yield "extremes", blob(document({"attack": "-100.0", "bypass": "0.0", "outputTrim": "12.0", "speed": "0.0", "sustain": "100.0"}))
    yield "reordered-partial", blob(document({"speed": "20.0", "attack": "-5.0"}))
    yield "other-root", blob(document({"outputTrim": "6.5", "nonsense": "3"}, root="SOMETHING"))
    yield "non-finite", blob(document({"attack": "nan", "sustain": "inf", "speed": "-inf", "outputTrim": "1e999", "bypass": "NaN"}))
    yield "out-of-range", blob(document({"attack": "1e30", "sustain": "-1e30", "speed": "250", "outputTrim": "-99", "bypass": "7"}))
    yield "not-numbers", blob(document({"attack": "abc", "sustain": "", "speed": "12abc", "outputTrim": "0x10", "bypass": "on"}))
    yield "repeated-ids", blob(document({"attack": "10.0"}).replace("</PARAMETERS>", '<PARAM id="attack" value="-70.0"/></PARAMETERS>'))
    yield "long-length-field", blob(fresh, length=100000)
    # Refused by the processor: each leaves the previous state standing.
    yield "refused-short", blob(fresh)[:8]
    yield "refused-magic", blob(fresh, magic=b"VC1!")
    yield "refused-length-zero", blob(fresh, length=0)
    yield "refused-length-negative", blob(fresh, length=0x80000000)
    yield "refused-not-xml", blob("this is not a document")
    yield "truncated-xml", blob(fresh[: len(fresh) // 2])


def main(folder):
    out = pathlib.Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    for name, data in seeds():
        (out / f"{name}.bin").write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "tests/fuzz/corpus/state")
