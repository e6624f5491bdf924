#!/usr/bin/env python3
"""Draws a captured panel as it looks: each pixel a lit or dark dot on the
glass, four times the size, in a dark bezel. Writes a small palette PNG, or
for OUT.pbm the bare pixels, one to a panel pixel, 1 where it is lit.

Usage: render_panel.py SCREEN OUT.png|OUT.pbm [PANEL_WIDTH PANEL_HEIGHT]

SCREEN is a picture of the panel, lit pixels bright; with the panel's size,
at any whole magnification (QEMU's screendump draws each pixel as a
block)."""
import sys

from PIL import Image, ImageDraw

sys.dont_write_bytecode = True  # nothing written beside the scripts
from check_panel import panel_pixels  # noqa: E402

CELL, DOT, BEZEL = 4, 3, 12
GLASS, DARK, LIT = (11, 13, 16), (26, 31, 36), (190, 232, 255)


def main(screen_path, out, *size):
    screen = Image.open(screen_path)
    width, height = (int(side) for side in size) if size else screen.size
    lit = panel_pixels(screen, width, height)
    if out.endswith(".pbm"):
        with open(out, "w", encoding="ascii") as bare:
            bare.write(f"P1\n{width} {height}\n")
            bare.writelines("".join("1" if pixel else "0" for pixel in row) + "\n" for row in lit)
        return
    picture = Image.new("RGB", (width * CELL + 2 * BEZEL, height * CELL + 2 * BEZEL), GLASS)
    draw = ImageDraw.Draw(picture)
    for y in range(height):
        for x in range(width):
            left, top = BEZEL + x * CELL, BEZEL + y * CELL
            draw.rectangle((left, top, left + DOT - 1, top + DOT - 1), fill=LIT if lit[y][x] else DARK)
    picture.quantize(colors=3).save(out, optimize=True)


if __name__ == "__main__":
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    main(*sys.argv[1:])
