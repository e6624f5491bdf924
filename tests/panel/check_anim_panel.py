"""Checks the panel after every frame of the animation sketch against the
frames given to the encoder: each capture of simavr_anim_panel holds the
frame (the first again after the last) centred on a dark panel, and frames
end their durations apart.
Usage: check_anim_panel.py CAPTURE.bin FRAMES.bin WIDTH HEIGHT COUNT"""
import sys

capture_file, frames_file = sys.argv[1], sys.argv[2]
width, height, count = map(int, sys.argv[3:6])
pages = (height + 7) // 8 * width
raw = open(frames_file, "rb").read()
frames = [raw[k * (2 + pages):(k + 1) * (2 + pages)] for k in range(count)]
captures = open(capture_file, "rb").read()
left, top = (128 - width) // 2, (64 - height) // 2

failed = False
times = []
for k in range(len(captures) // 1028):
    record = captures[k * 1028:(k + 1) * 1028]
    times.append(int.from_bytes(record[:4], "little"))
    vram, frame = record[4:], frames[k % count]
    wrong = 0
    for y in range(64):
        for x in range(128):
            lit = vram[y // 8 * 128 + x] >> (y % 8) & 1
            fx, fy = x - left, y - top
            inside = 0 <= fx < width and 0 <= fy < height
            expected = frame[2 + fy // 8 * width + fx] >> (fy % 8) & 1 if inside else 0
            wrong += lit != expected
    if wrong:
        print(f"capture {k} (frame {k % count + 1}): {wrong} pixels differ")
        failed = True
    if k > 0:
        shown = frames[(k - 1) % count]
        duration = shown[0] | shown[1] << 8
        # Captures follow each frame's sending, which takes up to 30 ms for
        # a whole panel; a round of frames sends the same and lasts exactly
        # their durations.
        if abs(times[k] - times[k - 1] - duration) > 30:
            print(f"frame {(k - 1) % count + 1} showed {times[k] - times[k - 1]} ms, not {duration}")
            failed = True
    if k > count:  # the first capture follows a key frame's longer sending
        round_ms = sum(f[0] | f[1] << 8 for f in frames)
        if abs(times[k] - times[k - count] - round_ms) > 2:
            print(f"a round up to capture {k} took {times[k] - times[k - count]} ms, not {round_ms}")
            failed = True
print(f"{len(times)} frames checked on the panel")
sys.exit(1 if failed or not times else 0)
