#!/usr/bin/env python3
"""Draws a captured panel as it looks: each pixel a lit or dark dot on the
glass, four times the size, in a dark bezel. Writes a small palette PNG.

Usage: render_panel.py SCREEN OUT.png"""
import sys

from PIL import Image, ImageDraw

CELL, DOT, BEZEL = 4, 3, 12
GLASS, DARK, LIT = (11, 13, 16), (26, 31, 36), (190, 232, 255)

if len(sys.argv) != 3:
    sys.exit(__doc__)
screen = Image.open(sys.argv[1]).convert("L")
picture = Image.new("RGB", (screen.width * CELL + 2 * BEZEL, screen.height * CELL + 2 * BEZEL), GLASS)
draw = ImageDraw.Draw(picture)
for y in range(screen.height):
    for x in range(screen.width):
        left, top = BEZEL + x * CELL, BEZEL + y * CELL
        colour = LIT if screen.getpixel((x, y)) > 127 else DARK
        draw.rectangle((left, top, left + DOT - 1, top + DOT - 1), fill=colour)
picture.quantize(colors=3).save(sys.argv[2], optimize=True)
