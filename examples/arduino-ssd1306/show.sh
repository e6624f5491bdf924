#!/usr/bin/env bash
# Shows an image converted by talvorin, or any Uno sketch, on an emulated
# panel: builds the firmware, runs it in simavr with its SSD1306 model (on
# I2C at 0x3C) and writes the panel as the OLED looks into a PNG, lit pixels
# bright, or its bare pixels into a PBM (1 = lit).
#
# Usage: examples/arduino-ssd1306/show.sh IMAGE.c OUT.png|OUT.pbm [PANEL_HEIGHT]
#        examples/arduino-ssd1306/show.sh SKETCH_FOLDER OUT.png|OUT.pbm [--libraries DIR] [PANEL_HEIGHT]
#        examples/arduino-ssd1306/show.sh SKETCH_FOLDER OUT.png --frames N [--libraries DIR] [PANEL_HEIGHT]
#   IMAGE.c        shown by this folder's sketch, built by build.sh
#   SKETCH_FOLDER  holds FOLDER_NAME.ino and the headers and .c files beside
#                  it; built by arduino-builder as the Arduino IDE does, with
#                  PANEL_HEIGHT defined, against talvorin's drawing code and
#                  the libraries in DIR (Adafruit_SSD1306, U8g2, ...)
#   --frames N     for an animation sketch that changes pin 13's level at
#                  the end of each frame (as examples/arduino-ssd1306-anim
#                  does): an animated PNG of its first N frames, each shown
#                  as long as it stayed on the emulated panel
#   PANEL_HEIGHT   64 (the default) or 32
#
# Needs, besides what build.sh needs, gcc, simavr, libsimavr-dev,
# libsimavrparts1 and python3-pil, and for a sketch folder arduino-builder
# and arduino-ctags. Writes OUT and the cache of the compiled Arduino core
# that build.sh describes, nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 IMAGE.c|SKETCH_FOLDER OUT.png|OUT.pbm [--frames N] [--libraries DIR] [PANEL_HEIGHT]"
[[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
source=$1 out=$2 libraries='' height=64 frames=''
shift 2
while [[ $# -gt 0 ]]; do
  case $1 in
    --libraries) libraries=${2:?$usage} && shift ;;
    --frames) frames=${2:?$usage} && shift ;;
    64 | 32) height=$1 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
[[ $out == *.png || $out == *.pbm ]] || { echo "$out: the panel goes into a .png or a .pbm" >&2; exit 2; }
if [[ -n $frames ]]; then
  [[ $frames =~ ^[1-9][0-9]{0,3}$ ]] || { echo "--frames takes a number of frames from 1 to 9999" >&2; exit 2; }
  [[ -d $source && $out == *.png ]] || { echo "--frames is for a sketch folder and an OUT.png" >&2; exit 2; }
fi
if [[ -d $source ]]; then
  [[ -z $libraries || -d $libraries ]] || { echo "$libraries: no such folder" >&2; exit 2; }
  exec bash "$here/../../tests/panel/show_panel.sh" sketch "$source" "$out" "$height" "$libraries" "$frames"
fi
[[ -z $libraries ]] || { echo "--libraries is for a sketch folder" >&2; exit 2; }
exec bash "$here/../../tests/panel/show_panel.sh" uno "$source" "$out" "$height"
