#!/usr/bin/env python3
"""Draws the manual's figure of the signal's path through Pulvex as an SVG file, in English or in
Spanish. Every number in it is read from the processor's own source (the followers' and the
smoothing's time constants, the gain limit, the quiet floor and the ramps), so that the figure
cannot drift from what the plug-in does.

Usage: tools/draw-signal-flow.py SOURCE_FOLDER en|es OUTPUT.svg
  SOURCE_FOLDER is the project's source/ folder.
"""
import html
import re
import sys
from pathlib import Path

TEXTS = {
    "en": {
        "input": "Input", "output": "Output",
        "detector": "Detector", "fast": "fast follower: up {fastAttack} ms, down {fastRelease} ms",
        "slow": "slow follower: up {slowAttack} ms, down {slowRelease} ms",
        "law": "Gain law", "law1": "Attack or Sustain × (fast − slow) in dB",
        "law2": "held within ±{maxGain} dB; faded out from {full} to {floor} dBFS",
        "smoothing": "Smoothing", "smoothing1": "{smoothing} ms",
        "speed": "Speed: every time × 2 (0 %) … × 0.5 (100 %)",
        "gain": "× gain", "trim": "Output trim", "trim1": "ramped over {trim} ms",
        "bypass": "Bypass crossfade", "bypass1": "{bypass} ms, with the input",
        "meters": "Meters", "meters1": "output peak",
    },
    "es": {
        "input": "Entrada", "output": "Salida",
        "detector": "Detección", "fast": "detector rápido: sube {fastAttack} ms, baja {fastRelease} ms",
        "slow": "detector lento: sube {slowAttack} ms, baja {slowRelease} ms",
        "law": "Ley de ganancia", "law1": "Attack o Sustain × (rápido − lento) en dB",
        "law2": "dentro de ±{maxGain} dB; se desvanece de {full} a {floor} dBFS",
        "smoothing": "Suavizado", "smoothing1": "{smoothing} ms",
        "speed": "Speed: todos los tiempos × 2 (0 %) … × 0,5 (100 %)",
        "gain": "× ganancia", "trim": "Ajuste de salida", "trim1": "rampa de {trim} ms",
        "bypass": "Fundido de bypass", "bypass1": "{bypass} ms, con la entrada",
        "meters": "Medidores", "meters1": "pico de salida",
    },
}

ACCENT, LIGHT, TEXT, DIM, PANEL, BACKGROUND = "#4F5FE0", "#9AA8FF", "#C9D2E0", "#7A87A3", "#0D0F18", "#06070D"


def number(text, pattern, source):
    found = re.search(pattern, text)
    if not found:
        sys.exit(f"{source}: found no {pattern}")
    value = float(found[1])
    return f"{value:g}"


def constants(source_folder):
    folder = Path(source_folder) / "processor"
    shaper = (folder / "TransientShaper.h").read_text()
    law = (folder / "GainLawConstants.h").read_text()
    processor = (folder / "VorlanPulvexProcessor.h").read_text()
    values = {name: number(shaper, rf"float {name}Ms = ([0-9.]+)f;", "TransientShaper.h")
              for name in ("fastAttack", "fastRelease", "slowAttack", "slowRelease", "gainSmoothing")}
    values["smoothing"] = values.pop("gainSmoothing")
    values["maxGain"] = number(law, r"maxGainDb = ([0-9.]+)f;", "GainLawConstants.h")
    floor = float(number(law, r"weightFloorDb = (-[0-9.]+)f;", "GainLawConstants.h"))
    per_db = float(number(law, r"weightPerDb = ([0-9.]+)f;", "GainLawConstants.h"))
    values["floor"] = f"{floor:g}".replace("-", "−")
    values["full"] = f"{floor + 1.0 / per_db:g}".replace("-", "−")
    for name, key in (("trimRampSeconds", "trim"), ("bypassRampSeconds", "bypass")):
        values[key] = f"{float(number(processor, rf'{name} = ([0-9.]+);', 'VorlanPulvexProcessor.h')) * 1000:g}"
    return values


def decimal(text, language):
    return text.replace(".", ",") if language == "es" else text


def main():
    if len(sys.argv) != 4 or sys.argv[2] not in TEXTS:
        sys.exit(__doc__)
    source_folder, language, output = sys.argv[1:]
    values = {key: decimal(value, language) for key, value in constants(source_folder).items()}
    texts = {key: html.escape(text.format(**values)) for key, text in TEXTS[language].items()}

    parts = []
    width, height = 1000, 430

    def box(x, y, w, h, title, *lines, colour=ACCENT):
        parts.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="8" fill="{PANEL}" stroke="{colour}" stroke-width="2"/>')
        parts.append(f'<text x="{x + w / 2}" y="{y + 24}" fill="{LIGHT}" font-size="17" font-weight="bold" text-anchor="middle">{title}</text>')
        for i, line in enumerate(lines):
            parts.append(f'<text x="{x + w / 2}" y="{y + 48 + 20 * i}" fill="{TEXT}" font-size="13.5" text-anchor="middle">{line}</text>')

    def arrow(points, colour=DIM, dashed=False):
        path = " ".join(f"{x},{y}" for x, y in points)
        dash = ' stroke-dasharray="6 5"' if dashed else ""
        parts.append(f'<polyline points="{path}" fill="none" stroke="{colour}" stroke-width="2"{dash} marker-end="url(#head)"/>')

    def label(x, y, text, anchor="middle", colour=TEXT, size=15):
        parts.append(f'<text x="{x}" y="{y}" fill="{colour}" font-size="{size}" text-anchor="{anchor}">{text}</text>')

    # The audio path along the bottom; the side chain that makes the gain above it.
    audio_y = 360
    label(40, audio_y + 5, texts["input"], anchor="middle")
    box(90, 20, 360, 90, texts["detector"], texts["fast"], texts["slow"])
    box(520, 20, 440, 90, texts["law"], texts["law1"], texts["law2"])
    box(620, 160, 240, 70, texts["smoothing"], texts["smoothing1"])
    label(255, 154, texts["speed"], colour=DIM, size=13.5)
    arrow([(270, 138), (270, 112)], dashed=True)
    arrow([(445, 150), (740, 150), (740, 158)], dashed=True)
    arrow([(450, 65), (518, 65)])
    arrow([(740, 110), (740, 158)])
    # The gain comes down to the multiplier on the audio path.
    parts.append(f'<circle cx="420" cy="{audio_y}" r="22" fill="{PANEL}" stroke="{LIGHT}" stroke-width="2"/>')
    label(420, audio_y + 6, "×", colour=LIGHT, size=22)
    label(420, audio_y - 34, texts["gain"], colour=DIM, size=13.5)
    arrow([(740, 232), (740, 270), (420, 270), (420, audio_y - 24)])
    arrow([(62, audio_y), (396, audio_y)])
    arrow([(70, audio_y), (70, 65), (88, 65)])
    box(480, audio_y - 35, 170, 70, texts["trim"], texts["trim1"])
    arrow([(444, audio_y), (478, audio_y)])
    box(700, audio_y - 35, 180, 70, texts["bypass"], texts["bypass1"])
    arrow([(652, audio_y), (698, audio_y)])
    # The untouched input, for the crossfade.
    arrow([(70, audio_y + 22), (70, audio_y + 55), (790, audio_y + 55), (790, audio_y + 37)], dashed=True)
    arrow([(882, audio_y), (935, audio_y)])
    label(968, audio_y + 5, texts["output"])
    box(860, 160, 120, 70, texts["meters"], texts["meters1"], colour=DIM)
    arrow([(910, audio_y - 10), (910, 232)])

    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}" '
           f'font-family="sans-serif">\n'
           f'<defs><marker id="head" markerWidth="10" markerHeight="8" refX="9" refY="4" orient="auto">'
           f'<path d="M0,0 L10,4 L0,8 z" fill="{DIM}"/></marker></defs>\n'
           f'<rect width="{width}" height="{height}" fill="{BACKGROUND}"/>\n' + "\n".join(parts) + "\n</svg>\n")
    Path(output).write_text(svg, encoding="utf-8")


if __name__ == "__main__":
    main()
