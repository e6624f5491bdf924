#!/usr/bin/env bash
# Builds the text sketch for an Arduino Uno from the command line: makes its
# two fonts with talvorin-font from the sketch's own strings, each from the
# strings marked for it (JA("...") and EN("...")), then compiles
# it as examples/arduino-ssd1306/build.sh does (which says where the compiled
# Arduino core is kept).
#
# Usage: examples/arduino-ssd1306-text/build.sh OUT_DIR [PANEL_HEIGHT]
#   OUT_DIR       receives sketch/ (the sketch's fonts misaki8.h and
#                 efont12.h among its files), the objects and firmware.elf
#   PANEL_HEIGHT  64 (the default) or 32
# TALVORIN_FONT names the talvorin-font to run (by default the one on PATH).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 OUT_DIR [PANEL_HEIGHT]"
out=${1:?$usage} height=${2:-64}
[[ $# -le 2 ]] || { echo "$usage" >&2; exit 2; }
font_command=${TALVORIN_FONT:-talvorin-font}
sketch=$here/arduino-ssd1306-text.ino

mkdir -p "$out/sketch"
"$font_command" /usr/share/fonts/truetype/misaki/misaki_gothic.ttf --size 8 --chars-from "$sketch" \
  --macro JA -o "$out/sketch/misaki8.h"
"$font_command" /usr/share/fonts/X11/misc/b12.pcf.gz --size 12 --chars-from "$sketch" --macro EN \
  -o "$out/sketch/efont12.h"
SKETCH=$sketch bash "$here/../arduino-ssd1306/build.sh" - "$out" "$height"
