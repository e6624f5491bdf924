#!/usr/bin/env bash
# Shows an image converted by talvorin, or an Uno sketch, on an emulated
# panel, for the examples' show.sh: builds the firmware (with the example's
# build.sh, or a sketch folder with arduino-builder), runs it (the Uno
# firmware in simavr with its SSD1306 model, the LM3S811 firmware in QEMU)
# and draws the panel as the OLED looks, lit pixels bright (OUT.pbm: its
# bare pixels). Writes OUT and build.sh's cache of the compiled Arduino
# core, nothing else: the work folder, beside OUT, holds the compilers'
# temporary files too and goes at the end.
# With FRAMES, for an animation sketch that changes pin 13's level at each
# frame's end: an animated PNG of its first FRAMES frames.
# Usage: tests/panel/show_panel.sh uno|lm3s811 IMAGE.c OUT [PANEL_HEIGHT]
#        tests/panel/show_panel.sh sketch SKETCH_FOLDER OUT PANEL_HEIGHT [LIBRARIES_DIR] [FRAMES]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
python=${PYTHON:-/usr/bin/python3}
board=$1 image=$2 out=$3 height=${4:-64} libraries=${5:-} frames=${6:-}
[[ -e $image ]] || { echo "$image: no such file" >&2; exit 2; }

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$(dirname "$out")/.show.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
run() { # log, command...
  local log=$work/$1
  shift
  "$@" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
}
simavr_panel() {
  run simavr.log gcc -O2 -I/usr/include/simavr -o "$work/simavr_panel" "$here/simavr_panel.c" -lsimavr -lsimavrparts
}
case $board in
  sketch)
    # talvorin's drawing code as a library, unless DIR brings its own.
    folders=()
    [[ -n $libraries ]] && folders+=("$libraries")
    if [[ -z $libraries || -z $(find "$libraries" -maxdepth 3 -name talvorin_draw.h -print -quit) ]]; then
      mkdir -p "$work/libraries/talvorin"
      cp "$here/../../draw/talvorin_draw.h" "$here/../../draw/arduino/talvorin_draw.c" "$work/libraries/talvorin/"
      folders+=("$work/libraries")
    fi
    cache=${TALVORIN_ARDUINO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talvorin/arduino-uno}/arduino-builder
    EXTRA_FLAGS=-DPANEL_HEIGHT=$height run build.log bash "$here/ide_build.sh" "$image" "$work/build" "$cache" \
      "${folders[@]}"
    simavr_panel
    elf=$work/build/$(basename "$(realpath "$image")").ino.elf
    if [[ -n $frames ]]; then
      # One frame more: the last shows until the next one ends.
      run run.log "$work/simavr_panel" "$elf" "$height" "$work/frames.bin" $((frames + 1))
      run render.log "$python" "$here/render_panel.py" --frames "$work/frames.bin" "$out" 128 "$height"
      exit 0
    fi
    run run.log "$work/simavr_panel" "$elf" "$height" "$work/screen.pnm"
    size=()
    ;;
  uno)
    run build.log bash "$examples/arduino-ssd1306/build.sh" "$image" "$work/build" "$height"
    simavr_panel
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
