#!/usr/bin/env python3
"""Compares a captured panel with lines of text rendered by FreeType itself.

Usage: check_text_panel.py SCREEN PANEL_WIDTH PANEL_HEIGHT SKETCH
                           FONT SIZE Y TEXT [FONT SIZE Y TEXT]...

Each line is centred across the panel with the top of its line box at Y, as
the text sketch draws it. Glyphs come from FreeType in one-bit mode at SIZE
pixels, placed by FreeType's own metrics: the pen moves by each rounded
advance, and the baseline lies as many rows below Y as the font's ascent,
the larger of the ascender and the rows of ink above the baseline of the
characters of the sketch's string literals (the characters its font holds).
Every panel pixel is lit exactly where some glyph has ink. Exit status 1 on
any difference."""
import re
import sys

import freetype

from check_panel import panel_pixels
from PIL import Image

FLAGS = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_MONO


def open_face(path, size):
    face = freetype.Face(path)
    if face.is_scalable:
        face.set_pixel_sizes(0, size)
    else:
        face.select_size([s.height for s in face.available_sizes].index(size))
    return face


def literal_characters(sketch):
    """The characters of the sketch's string literals, #include lines aside."""
    text = "\n".join(line for line in open(sketch, encoding="utf-8").read().splitlines()
                     if not line.lstrip().startswith("#"))
    text = re.sub(r"//[^\n]*", "", text)
    return set("".join(re.findall(r'"((?:[^"\\]|\\.)*)"', text)))


def ink(face, character):
    """(left, top, rows of ink as strings of 0 and 1, advance) of a glyph."""
    face.load_char(character, FLAGS)
    slot = face.glyph
    bitmap = slot.bitmap
    rows = []
    for row in range(bitmap.rows):
        line = bitmap.buffer[row * bitmap.pitch:(row + 1) * bitmap.pitch]
        rows.append([line[x >> 3] >> (7 - (x & 7)) & 1 for x in range(bitmap.width)])
    return slot.bitmap_left, slot.bitmap_top, rows, (slot.advance.x + 32) >> 6


def ascent(face, characters):
    rows_above = [ink(face, c)[1] for c in characters
                  if face.get_char_index(ord(c)) and any(any(r) for r in ink(face, c)[2])]
    return max([(face.size.ascender + 63) >> 6] + rows_above)


def expected_panel(width, height, sketch, lines):
    lit = [[False] * width for _ in range(height)]
    characters = literal_characters(sketch)
    for path, size, top, text in lines:
        face = open_face(path, int(size))
        baseline = int(top) + ascent(face, characters)
        glyphs = [ink(face, c) for c in text]
        pen = (width - sum(g[3] for g in glyphs)) // 2
        for left, glyph_top, rows, advance in glyphs:
            for y, row in enumerate(rows):
                for x, bit in enumerate(row):
                    px, py = pen + left + x, baseline - glyph_top + y
                    if bit and 0 <= px < width and 0 <= py < height:
                        lit[py][px] = True
            pen += advance
    return lit


def main(screen_path, width, height, sketch, *line_arguments):
    width, height = int(width), int(height)
    lines = [line_arguments[i:i + 4] for i in range(0, len(line_arguments), 4)]
    lit = panel_pixels(Image.open(screen_path), width, height)
    expected = expected_panel(width, height, sketch, lines)
    wrong = [f"({x}, {y}) should be {'lit' if expected[y][x] else 'dark'}"
             for y in range(height) for x in range(width) if lit[y][x] != expected[y][x]]
    if wrong:
        print(f"{len(wrong)} pixels differ: " + ", ".join(wrong[:8]))
        return 1
    inked = sum(map(sum, expected))
    print(f"all {width * height} pixels as FreeType renders the text ({inked} lit)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 9 or (len(sys.argv) - 5) % 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
