#!/usr/bin/env bash
# Makes docs/panel.png: a 128 x 64 picture drawn with ImageMagick, converted
# by talvorin, shown by the Uno sketch in simavr through show.sh, and every
# pixel of the picture of the panel checked. The compiled Arduino core is
# kept in a scratch folder, removed at the end.
# Usage: tests/panel/panel_picture.sh TALVORIN OUT.png
set -euo pipefail
talvorin=$(realpath "${1:?usage: $0 TALVORIN OUT.png}") out=$(realpath -m "${2:?usage: $0 TALVORIN OUT.png}")
here=$(cd "$(dirname "$0")" && pwd)
python=${PYTHON:-/usr/bin/python3}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"

convert -size 128x64 xc:white \( -size 52x52 radial-gradient:black-white -dither FloydSteinberg -monochrome \) \
  -geometry +4+6 -composite +antialias -fill black -font DejaVu-Sans-Bold -pointsize 13 -annotate +60+28 talvorin \
  -font DejaVu-Sans -pointsize 9 -annotate +62+44 'on the panel' -threshold 50% -type bilevel BMP3:panel.bmp
LC_ALL=C "$talvorin" panel.bmp >/dev/null
TALVORIN_ARDUINO_CACHE=$scratch/arduino-cache bash "$here/../../examples/arduino-ssd1306/show.sh" panel.c "$out"
"$python" "$here/check_panel.py" "$out" 128 64 panel.bmp --bezel 12
