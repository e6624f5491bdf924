#!/usr/bin/env python3
"""Compares a captured panel with the BMP it should show, decoded by Pillow.

Usage: check_panel.py SCREEN PANEL_WIDTH PANEL_HEIGHT IMAGE.bmp [--rev]

SCREEN is a picture of the panel, lit pixels bright, at any whole
magnification (QEMU's screendump draws each pixel as a block). The image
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


def main(screen_path, width, height, bmp_path, *options):
    width, height = int(width), int(height)
    reverse = options == ("--rev",)
    lit = panel_pixels(Image.open(screen_path), width, height)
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


if __name__ == "__main__":
    if len(sys.argv) not in (5, 6) or sys.argv[5:] not in ([], ["--rev"]):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
