#!/usr/bin/env python3
"""Compares a captured panel with the BMP it should show, decoded by Pillow.

Usage: check_panel.py SCREEN PANEL_WIDTH PANEL_HEIGHT IMAGE.bmp [--rev] [--bezel N]

SCREEN is a picture of the panel, lit pixels bright, at any whole
magnification (QEMU's screendump draws each pixel as a block), inside a
border of N pixels with --bezel (render_panel.py draws one of 12). The image
sits at floor((panel - image) / 2) on each axis; there a pixel is lit
exactly where the BMP is black (not black with --rev), and everywhere else
the panel is dark. Exit status 1 on any difference."""
import sys

from PIL import Image


def panel_pixels(screen, width, height):
    """Lit or not, for each panel pixel: the centre of its block."""
    scale_x, scale_y = screen.width // width, screen.height // height
    if screen.width != width * scale_x or screen.height != height * scale_y or not scale_x:
        sys.exit(f"a {screen.width} x {screen.height} screen is no {width} x {height} panel")
    grey = screen.convert("L")
    return [[grey.getpixel((x * scale_x + scale_x // 2, y * scale_y + scale_y // 2)) > 127
             for x in range(width)] for y in range(height)]


def main(screen_path, width, height, bmp_path, reverse=False, bezel=0):
    width, height = int(width), int(height)
    screen = Image.open(screen_path)
    screen = screen.crop((bezel, bezel, screen.width - bezel, screen.height - bezel))
    lit = panel_pixels(screen, width, height)
    bmp = Image.open(bmp_path).convert("RGB")
    left, top = (width - bmp.width) // 2, (height - bmp.height) // 2
    wrong = []
    for y in range(height):
        for x in range(width):
            inside = 0 <= x - left < bmp.width and 0 <= y - top < bmp.height
            black = inside and bmp.getpixel((x - left, y - top)) == (0, 0, 0)
            expected = inside and black != reverse
            if lit[y][x] != expected:
                wrong.append(f"({x}, {y}) should be {'lit' if expected else 'dark'}")
    if wrong:
        print(f"{len(wrong)} pixels differ: " + ", ".join(wrong[:8]))
        return 1
    print(f"all {width * height} pixels as expected, the image at ({left}, {top})")
    return 0


def options(arguments):
    """--rev and --bezel N, in any order."""
    reverse, bezel = False, 0
    while arguments:
        if arguments[0] == "--rev":
            reverse, arguments = True, arguments[1:]
        elif arguments[0] == "--bezel" and len(arguments) > 1 and arguments[1].isdigit():
            bezel, arguments = int(arguments[1]), arguments[2:]
        else:
            sys.exit(__doc__)
    return reverse, bezel


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:5], *options(sys.argv[5:])))
