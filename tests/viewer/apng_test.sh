#!/usr/bin/env bash
# talvorin-view --apng on fixture animations: Pillow reads every frame back
# equal to the frame given to the encoder, with its duration, and a cut
# table writes no file.
# Usage: apng_test.sh MAKE_ANIMATION_HEADER TALVORIN_VIEW WORK_FOLDER
set -euo pipefail
make_header=$1 view=$2 work=$3
python=${PYTHON:-/usr/bin/python3}
rm -rf "$work"
mkdir -p "$work"
cd "$work"

for size in "30 21 9" "48 48 12" "128 64 6" "8 8 1"; do
  read -r width height count <<<"$size"
  "$make_header" anim.h frames.bin "$width" "$height" "$count"
  "$view" anim.h --apng anim.png
  "$python" - anim.png frames.bin "$width" "$height" "$count" <<'PY'
import sys
from PIL import Image

png, frames_file, width, height, count = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
pages = (height + 7) // 8 * width
raw = open(frames_file, "rb").read()
image = Image.open(png)
assert image.format == "PNG" and image.n_frames == count, (image.format, image.n_frames)
for k in range(count):
    record = raw[k * (2 + pages):(k + 1) * (2 + pages)]
    duration = record[0] | record[1] << 8
    image.seek(k)
    shown = image.convert("L")
    assert shown.size == (width, height), shown.size
    for y in range(height):
        for x in range(width):
            lit = record[2 + y // 8 * width + x] >> (y % 8) & 1
            assert (shown.getpixel((x, y)) == 255) == bool(lit), (k, x, y)
    assert image.info["duration"] == duration, (k, image.info["duration"], duration)
print(f"{width} x {height}: {count} frames as encoded")
PY
done

# A table cut short: refused, and nothing written.
"$make_header" anim.h frames.bin 30 21 9
head -c -200 anim.h >cut.h
echo "};" >>cut.h
if "$view" cut.h --apng cut.png 2>errors.txt; then
  echo "a cut table was written" >&2
  exit 1
fi
grep -q "cut short" errors.txt
test ! -e cut.png
