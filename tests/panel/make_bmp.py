#!/usr/bin/env python3
"""Writes a one-bit BMP of random pixels with Pillow, the same pixels for
the same seed.

Usage: make_bmp.py OUT.bmp WIDTH HEIGHT SEED"""
import random
import sys

from PIL import Image

if len(sys.argv) != 5:
    sys.exit(__doc__)
out, width, height, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
generator = random.Random(seed)
image = Image.new("1", (width, height))
image.putdata([generator.getrandbits(1) * 255 for _ in range(width * height)])
image.save(out, "BMP")
