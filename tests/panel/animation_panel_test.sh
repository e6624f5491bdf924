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
