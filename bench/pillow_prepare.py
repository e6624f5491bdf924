"""talvorin-prepare's benchmark job done by Pillow, timed in process.

Usage: pillow_prepare.py PHOTO OUT.bmp RUNS; prints the median wall time
and the median processor time, in seconds, of one job: open, decode reduced by draft(), fit into 128 x 64 by area
averaging, pad with white, Floyd-Steinberg to one bit, save as BMP.
"""
import statistics
import sys
import time

from PIL import Image

WIDTH, HEIGHT = 128, 64


def job(source, output):
    with Image.open(source) as picture:
        # Decodes at the smallest DCT scale still at least twice the size.
        picture.draft("RGB", (2 * WIDTH, 2 * HEIGHT))
        picture = picture.convert("RGB")
        picture.thumbnail((WIDTH, HEIGHT), Image.Resampling.BOX)
        canvas = Image.new("RGB", (WIDTH, HEIGHT), "white")
        canvas.paste(picture, ((WIDTH - picture.width) // 2, (HEIGHT - picture.height) // 2))
        canvas.convert("L").convert("1", dither=Image.Dither.FLOYDSTEINBERG).save(output, "BMP")


def main():
    source, output, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    job(source, output)  # warm-up: the first run loads the codecs
    wall, processor = [], []
    for _ in range(runs):
        start, start_processor = time.perf_counter(), time.process_time()
        job(source, output)
        wall.append(time.perf_counter() - start)
        processor.append(time.process_time() - start_processor)
    print(statistics.median(wall), statistics.median(processor))


main()
