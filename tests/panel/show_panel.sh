#!/usr/bin/env bash
# Shows an image converted by talvorin on an emulated panel, for the
# examples' show.sh: builds the firmware with the example's build.sh, runs
# it (the Uno sketch in simavr with its SSD1306 model, the LM3S811 firmware
# in QEMU) and draws the panel as the OLED looks, lit pixels bright.
# Writes OUT.png and build.sh's cache of the compiled Arduino core, nothing
# else: the work folder, beside OUT.png, holds the compilers' temporary
# files too and goes at the end.
# Usage: tests/panel/show_panel.sh uno|lm3s811 IMAGE.c OUT.png [PANEL_HEIGHT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
python=${PYTHON:-/usr/bin/python3}
board=$1 image=$2 out=$3 height=${4:-64}
[[ -f $image ]] || { echo "$image: no such file" >&2; exit 2; }

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$(dirname "$out")/.show.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
run() { # log, command...
  local log=$work/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
case $board in
  uno)
    run build.log bash "$examples/arduino-ssd1306/build.sh" "$image" "$work/build" "$height"
    run simavr.log gcc -O2 -I/usr/include/simavr -o "$work/simavr_panel" "$here/simavr_panel.c" -lsimavr -lsimavrparts
    run run.log "$work/simavr_panel" "$work/build/firmware.elf" "$height" "$work/screen.pnm"
    size=()
    ;;
  lm3s811)
    run build.log bash "$examples/lm3s811-oled/build.sh" "$image" "$work/build"
    run run.log "$python" "$here/qemu_screen.py" "$work/build/firmware.elf" "$work/screen.pnm"
    size=(96 16)
    ;;
esac
"$python" "$here/render_panel.py" "$work/screen.pnm" "$out" "${size[@]}"
