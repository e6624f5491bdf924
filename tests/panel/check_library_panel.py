#!/usr/bin/env python3
"""Compares a captured panel with pictures and a line of text drawn on it.

Usage: check_library_panel.py SCREEN PANEL_WIDTH PANEL_HEIGHT SKETCH
                              [--image BMP X Y]... [--text FONT SIZE Y TEXT]...

Each BMP, decoded by Pillow, lights its black pixels with its top left
corner at (X, Y); each line of text is FreeType's rendering, centred as
check_text_panel.py places it (SKETCH gives the font's characters). Every
other pixel is dark. Exit status 1 on any difference."""
import sys

from check_panel import panel_pixels
from check_text_panel import expected_panel
from PIL import Image


def parse(arguments):
    images, lines = [], []
    while arguments:
        if arguments[0] == "--image" and len(arguments) >= 4:
            images.append((arguments[1], int(arguments[2]), int(arguments[3])))
            arguments = arguments[4:]
        elif arguments[0] == "--text" and len(arguments) >= 5:
            lines.append(tuple(arguments[1:5]))
            arguments = arguments[5:]
        else:
            sys.exit(__doc__)
    return images, lines


def main(screen_path, width, height, sketch, *arguments):
    width, height = int(width), int(height)
    images, lines = parse(list(arguments))
    expected = expected_panel(width, height, sketch, lines)
    for path, left, top in images:
        bmp = Image.open(path).convert("RGB")
        for y in range(bmp.height):
            for x in range(bmp.width):
                if bmp.getpixel((x, y)) == (0, 0, 0) and 0 <= left + x < width and 0 <= top + y < height:
                    expected[top + y][left + x] = True
    lit = panel_pixels(Image.open(screen_path), width, height)
    wrong = [f"({x}, {y}) should be {'lit' if expected[y][x] else 'dark'}"
             for y in range(height) for x in range(width) if lit[y][x] != expected[y][x]]
    if wrong:
        print(f"{len(wrong)} pixels differ: " + ", ".join(wrong[:8]))
        return 1
    print(f"all {width * height} pixels as expected ({sum(map(sum, expected))} lit)")
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
