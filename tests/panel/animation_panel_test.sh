#!/usr/bin/env bash
# The animation sketch in simavr with its SSD1306 model: the panel after
# every frame, twice through the fixture animation and into a third round,
# against the frames given to the encoder, at sizes whose rows fall across
# the panel's pages.
# Usage: tests/panel/animation_panel_test.sh MAKE_ANIMATION_HEADER WORK_DIR
# Exits 77 (skipped) where simavr or the Arduino core is missing.
set -euo pipefail
make_header=$(realpath "${1:?usage: $0 MAKE_ANIMATION_HEADER WORK_DIR}")
work=$(realpath -m "${2:?usage: $0 MAKE_ANIMATION_HEADER WORK_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-/usr/bin/python3}
[[ -f /usr/include/simavr/sim_avr.h && -d /usr/share/arduino/hardware/arduino/avr ]] || exit 77
export TALVORIN_ARDUINO_CACHE=$work/arduino-cache

runs=$work/animation
rm -rf "$runs"
mkdir -p "$runs"
gcc -Wall -Wextra -O2 -I/usr/include/simavr -o "$runs/simavr_panel" "$here/simavr_panel.c" -lsimavr -lsimavrparts

for size in "30 21 9" "48 48 6" "128 64 4"; do
  read -r width height count <<<"$size"
  folder=$runs/${width}x$height
  mkdir -p "$folder"
  "$make_header" "$folder/animation.h" "$folder/frames.bin" "$width" "$height" "$count"
  bash "$here/../../examples/arduino-ssd1306-anim/build.sh" "$folder/animation.h" "$folder/build" >"$folder/build.log"
  "$runs/simavr_panel" "$folder/build/firmware.elf" 64 "$folder/capture.bin" $((2 * count + 1)) >"$folder/run.log"
  "$python" "$here/check_anim_panel.py" "$folder/capture.bin" "$folder/frames.bin" "$width" "$height" "$count"
done

# show.sh on the sketch folder: an animated PNG of the emulated panel whose
# frames, read back by Pillow, hold the encoder's frames for their durations.
command -v arduino-builder >/dev/null || exit 77
sketch=$runs/arduino-ssd1306-anim
mkdir -p "$sketch"
cp "$here/../../examples/arduino-ssd1306-anim/arduino-ssd1306-anim.ino" "$runs/30x21/animation.h" "$sketch/"
bash "$here/../../examples/arduino-ssd1306/show.sh" "$sketch" "$runs/shown.png" --frames 4
"$python" - "$runs/shown.png" "$runs/30x21/frames.bin" "$here" <<'PY'
import sys

from PIL import Image

sys.path.insert(0, sys.argv[3])
sys.dont_write_bytecode = True
from check_panel import panel_pixels  # noqa: E402
from render_panel import BEZEL  # noqa: E402

width, height, count = 30, 21, 4
pages = (height + 7) // 8 * width
raw = open(sys.argv[2], "rb").read()
left, top = (128 - width) // 2, (64 - height) // 2
shown = Image.open(sys.argv[1])
assert shown.n_frames == count, shown.n_frames
for k in range(count):
    frame = raw[k * (2 + pages):(k + 1) * (2 + pages)]
    shown.seek(k)
    glass = shown.convert("RGB").crop((BEZEL, BEZEL, shown.width - BEZEL, shown.height - BEZEL))
    lit = panel_pixels(glass, 128, 64)
    for y in range(64):
        for x in range(128):
            fx, fy = x - left, y - top
            inside = 0 <= fx < width and 0 <= fy < height
            expected = bool(frame[2 + fy // 8 * width + fx] >> (fy % 8) & 1) if inside else False
            assert lit[y][x] == expected, (k, x, y)
    duration = frame[0] | frame[1] << 8
    assert abs(shown.info["duration"] - duration) <= 30, (k, shown.info["duration"], duration)
print(f"show.sh: {count} frames as encoded")
PY
