#!/usr/bin/env python3
"""Writes a C header holding a one-bit BMP, decoded by Pillow, in flash.

Usage: picture_header.py IMAGE.bmp OUT.h mmp|adafruit|xbm

The array is named after OUT.h (picture.h: picture, PICTURE_WIDTH and
PICTURE_HEIGHT). A set bit is a black pixel, a lit one on the panel.
  mmp       talvorin's layout: width and height (16 bits, little-endian),
            then bands of eight rows, one byte per column, top row in bit 0
  adafruit  rows from the top, each padded to whole bytes, leftmost pixel
            in the most significant bit (Adafruit GFX's drawBitmap)
  xbm       the same rows, leftmost pixel in the least significant bit
            (U8g2's drawXBMP)
Independent of talvorin: the tests check talvorin's drawing against it."""
import os
import sys

from PIL import Image


def black(image):
    rgb = image.convert("RGB")
    return [[rgb.getpixel((x, y)) == (0, 0, 0) for x in range(image.width)] for y in range(image.height)]


def mmp(pixels, width, height):
    data = [width & 255, width >> 8, height & 255, height >> 8]
    for band in range(0, height, 8):
        for x in range(width):
            data.append(sum(1 << row for row in range(8) if band + row < height and pixels[band + row][x]))
    return data


def rows(pixels, width, height, bit):
    return [sum(bit(x % 8) for x in range(start, min(start + 8, width)) if pixels[y][x])
            for y in range(height) for start in range(0, width, 8)]


LAYOUTS = {
    "mmp": ("talvorin's MMP layout, for talvorin_draw", mmp),
    "adafruit": ("rows, leftmost pixel in the most significant bit, for drawBitmap",
                 lambda p, w, h: rows(p, w, h, lambda i: 0x80 >> i)),
    "xbm": ("XBM rows, leftmost pixel in the least significant bit, for drawXBMP",
            lambda p, w, h: rows(p, w, h, lambda i: 1 << i)),
}


def header(name, what, width, height, data):
    values = ",\n".join("  " + ", ".join(f"0x{v:02X}" for v in data[i:i + 16]) for i in range(0, len(data), 16))
    upper = name.upper()
    return (f"/* {name}: {width} x {height} pixels, {what}. */\n"
            f"#ifndef {upper}_H\n#define {upper}_H\n\n"
            f"#define {upper}_WIDTH {width}\n#define {upper}_HEIGHT {height}\n\n"
            f"#if defined(__AVR__)\n#include <avr/pgmspace.h>\nstatic const unsigned char {name}[] PROGMEM = {{\n"
            f"#elif defined(__SDCC)\nstatic __code const unsigned char {name}[] = {{\n"
            f"#else\nstatic const unsigned char {name}[] = {{\n#endif\n"
            f"{values}\n}};\n\n#endif\n")


def main(bmp_path, out_path, layout):
    image = Image.open(bmp_path)
    what, pack = LAYOUTS[layout]
    data = pack(black(image), image.width, image.height)
    name = os.path.splitext(os.path.basename(out_path))[0]
    with open(out_path, "w", encoding="ascii") as out:
        out.write(header(name, what, image.width, image.height, data))


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[3] not in LAYOUTS:
        sys.exit(__doc__)
    main(*sys.argv[1:])
