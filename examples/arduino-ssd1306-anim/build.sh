#!/usr/bin/env bash
# Builds the animation sketch for an Arduino Uno from the command line, as
# examples/arduino-ssd1306/build.sh builds the still picture's sketch.
#
# Usage: examples/arduino-ssd1306-anim/build.sh ANIMATION.h OUT_DIR
#   ANIMATION.h  a header made by talvorin-prepare --animation -o animation.h
#                (its array named animation)
#   OUT_DIR      receives the sketch, the objects and firmware.elf
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 ANIMATION.h OUT_DIR"
animation=${1:?$usage} out=${2:?$usage}
[[ $# -le 2 ]] || { echo "$usage" >&2; exit 2; }
[[ -f $animation ]] || { echo "$animation: no such file" >&2; exit 2; }
mkdir -p "$out/sketch"
cp "$animation" "$out/sketch/animation.h"
SKETCH=$here/arduino-ssd1306-anim.ino bash "$here/../arduino-ssd1306/build.sh" - "$out" 64
