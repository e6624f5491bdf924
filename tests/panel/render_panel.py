#!/usr/bin/env python3
"""Draws a captured panel as it looks: each pixel a lit or dark dot on the
glass, four times the size, in a dark bezel. Writes a small palette PNG, or
for OUT.pbm the bare pixels, one to a panel pixel, 1 where it is lit.

Usage: render_panel.py SCREEN OUT.png|OUT.pbm [PANEL_WIDTH PANEL_HEIGHT]
       render_panel.py --frames FRAMES.bin OUT.png PANEL_WIDTH PANEL_HEIGHT

SCREEN is a picture of the panel, lit pixels bright; with the panel's size,
at any whole magnification (QEMU's screendump draws each pixel as a
block). FRAMES.bin, from simavr_panel with FRAMES, holds one capture
after each frame of an animation (its time in ms, u32 low byte first, then
the display memory): OUT.png becomes an animated PNG of all captures but
the last, each shown until the next."""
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
    drawn(lit, width, height).quantize(colors=3).save(out, optimize=True)


def drawn(lit, width, height):
    picture = Image.new("RGB", (width * CELL + 2 * BEZEL, height * CELL + 2 * BEZEL), GLASS)
    draw = ImageDraw.Draw(picture)
    for y in range(height):
        for x in range(width):
            left, top = BEZEL + x * CELL, BEZEL + y * CELL
            draw.rectangle((left, top, left + DOT - 1, top + DOT - 1), fill=LIT if lit[y][x] else DARK)
    return picture


def animation(captures_path, out, width, height):
    width, height = int(width), int(height)
    size = 4 + width * height // 8
    data = open(captures_path, "rb").read()
    captures = [data[at:at + size] for at in range(0, len(data) - size + 1, size)]
    times = [int.from_bytes(capture[:4], "little") for capture in captures]
    pictures = [drawn([[capture[4 + y // 8 * width + x] >> (y % 8) & 1 for x in range(width)] for y in range(height)],
                      width, height) for capture in captures[:-1]]
    durations = [max(later - earlier, 1) for earlier, later in zip(times, times[1:])]
    pictures[0].save(out, save_all=True, append_images=pictures[1:], duration=durations, loop=0)

if __name__ == "__main__":
    if sys.argv[1:2] == ["--frames"] and len(sys.argv) == 6:
        animation(*sys.argv[2:])
    elif len(sys.argv) in (3, 5):
        main(*sys.argv[1:])
    else:
        sys.exit(__doc__)
