#!/usr/bin/python3
"""Draws the maker's artwork compiled into the plug-in: resources/images/wordmark.png (the
"VORLANLABS" lettering) and resources/images/dog.png (the dog's-head emblem), both with alpha.

Shapes are drawn four times larger and scaled down, which gives smooth edges.
Needs Debian's python3-pil; uses the Chakra Petch typeface in resources/fonts.
"""
import pathlib

from PIL import Image, ImageDraw, ImageFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "resources" / "images"
LETTERING = (201, 210, 224, 255)  # the window's main text colour
ACCENT = (154, 168, 255, 255)     # the light accent
SHADE = (79, 95, 224, 255)        # the main accent
EYE = (6, 7, 13, 255)
SCALE = 4


def wordmark():
    font = ImageFont.truetype(str(ROOT / "resources" / "fonts" / "ChakraPetch-Regular.ttf"), 150 * SCALE)
    text = "VORLANLABS"
    left, top, right, bottom = font.getbbox(text)
    pad = 8 * SCALE
    image = Image.new("RGBA", (right - left + 2 * pad, bottom - top + 2 * pad + 30 * SCALE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.text((pad - left, pad - top), text, font=font, fill=LETTERING)
    # An accent rule under the first letters, like a level bar.
    bar_top = bottom - top + pad + 14 * SCALE
    draw.rectangle((pad, bar_top, pad + (right - left) * 0.32, bar_top + 9 * SCALE), fill=ACCENT)
    return image.resize((image.width // SCALE, image.height // SCALE), Image.LANCZOS)


def dog():
    w, h = 600 * SCALE, 680 * SCALE
    image = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    def poly(points, fill):
        draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=fill)

    def ellipse(box, fill):
        draw.ellipse([c * SCALE for c in box], fill=fill)

    # Ears, pointed and upright, then the head, the cheeks and the muzzle.
    poly([(120, 300), (150, 40), (290, 230)], SHADE)
    poly([(480, 300), (450, 40), (310, 230)], SHADE)
    poly([(150, 250), (165, 110), (250, 220)], ACCENT)
    poly([(450, 250), (435, 110), (350, 220)], ACCENT)
    ellipse((110, 180, 490, 540), ACCENT)
    poly([(200, 430), (400, 430), (360, 640), (240, 640)], ACCENT)
    ellipse((235, 560, 365, 670), ACCENT)
    # Eyes and nose cut dark, and a stripe down the forehead.
    ellipse((195, 330, 255, 390), EYE)
    ellipse((345, 330, 405, 390), EYE)
    poly([(255, 570), (345, 570), (300, 625)], EYE)
    poly([(285, 200), (315, 200), (306, 330), (294, 330)], SHADE)
    return image.resize((w // SCALE, h // SCALE), Image.LANCZOS)


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    wordmark().save(OUT / "wordmark.png", optimize=True)
    dog().save(OUT / "dog.png", optimize=True)
    for name in ("wordmark.png", "dog.png"):
        with Image.open(OUT / name) as made:
            print(f"{name}: {made.size[0]} x {made.size[1]}, {(OUT / name).stat().st_size} bytes")
