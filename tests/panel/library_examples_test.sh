#!/usr/bin/env bash
# The Adafruit_SSD1306 and U8g2 examples against the real libraries: each
# sketch, given a picture and a line of text that this test makes, is built
# by arduino-builder as the Arduino IDE does, run in simavr with its SSD1306
# model, and every panel pixel compared with the BMP (drawn by the library's
# own call and by talvorin_draw, as the sketch places them) and with
# FreeType's rendering of the line. Then show.sh on a sketch folder must
# write exactly the pixels of that sketch, as a PBM and as a PNG.
# The picture headers are talvorin-prepare's, in the layout of each call,
# so the panel proves those layouts; the shipped picture and font headers
# must be what the tools make of the bundled logo and the sketch's strings.
#
# Usage: tests/panel/library_examples_test.sh TALVORIN_PREPARE TALVORIN_FONT LIBRARIES_DIR WORK_DIR
#   LIBRARIES_DIR  Adafruit_SSD1306, Adafruit GFX, BusIO and U8g2. Where it
#                  is missing the test is skipped (status 77), in CI
#                  (CI=true) it fails.
#   WORK_DIR       keeps the compiled core and libraries between runs.
set -euo pipefail
usage="usage: $0 TALVORIN_PREPARE TALVORIN_FONT LIBRARIES_DIR WORK_DIR"
[[ $# -eq 4 ]] || { echo "$usage" >&2; exit 2; }
prepare=$(realpath "$1") font_command=$(realpath "$2") libraries=$3 work=$(realpath -m "$4")
if [[ ! -d $libraries ]]; then
  if [[ ${CI:-} == true ]]; then
    echo "FAILED: $libraries is missing, so the library examples cannot be built"
    exit 1
  fi
  echo "$libraries is missing: the Adafruit_SSD1306 and U8g2 examples are not built (skipped)"
  exit 77
fi
libraries=$(realpath "$libraries")
here=$(cd "$(dirname "$0")" && pwd)
source=$(realpath "$here/../..")
python=${PYTHON:-/usr/bin/python3}
misaki=/usr/share/fonts/truetype/misaki/misaki_gothic.ttf
# Each example with the layout of its library's own call.
examples=(adafruit-ssd1306:adafruit u8g2:xbm)

run=$work/run
rm -rf "$run"
mkdir -p "$run/libraries/talvorin"
cp "$source/draw/talvorin_draw.h" "$source/draw/arduino/talvorin_draw.c" "$run/libraries/talvorin/"
gcc -Wall -Wextra -O2 -I/usr/include/simavr -o "$run/simavr_panel" "$here/simavr_panel.c" -lsimavr -lsimavrparts

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# picture_headers BMP FOLDER LAYOUT: FOLDER/logo.h in LAYOUT, for the
# library's call, and FOLDER/logo_mmp.h for talvorin_draw.
picture_headers() {
  "$prepare" "$1" -o "$2/logo.h" --layout "$3" >/dev/null
  "$prepare" "$1" -o "$2/logo_mmp.h" >/dev/null
}

# The shipped headers, made again.
mkdir -p "$run/shipped"
for entry in "${examples[@]}"; do
  name=${entry%:*} layout=${entry#*:}
  made=$run/shipped/$name
  mkdir -p "$made"
  picture_headers "$source/samples/logo.bmp" "$made" "$layout"
  "$font_command" "$misaki" --size 8 --chars-from "$source/examples/$name/$name.ino" -o "$made/misaki8.h" >/dev/null
  for header in logo.h logo_mmp.h misaki8.h; do
    cmp -s "$made/$header" "$source/examples/$name/$header" || fail "examples/$name/$header is not what its tool makes now"
  done
done

# The test's picture: random pixels, its width no multiple of 8, so that
# every row is padded.
"$python" "$here/make_bmp.py" "$run/picture.bmp" 61 23 library-examples

# The test's line, in place of the sketch's own.
line="試験の表示、ＯＫ！"
for entry in "${examples[@]}"; do
  name=${entry%:*} layout=${entry#*:}
  folder=$run/$name sketch=$run/$name/$name
  mkdir -p "$sketch"
  sed "/^#include/! s/\"[^\"]*\"/\"$line\"/" "$source/examples/$name/$name.ino" >"$sketch/$name.ino"
  grep -q "\"$line\"" "$sketch/$name.ino" || { fail "$name: its line could not be replaced"; continue; }
  picture_headers "$run/picture.bmp" "$sketch" "$layout"
  if "$font_command" "$misaki" --size 8 --chars-from "$sketch/$name.ino" -o "$sketch/misaki8.h" >"$folder/font.log" &&
    bash "$here/ide_build.sh" "$sketch" "$work/build/$name" "$work/core-cache" "$libraries" "$run/libraries" \
      >"$folder/build.log" 2>&1 &&
    "$run/simavr_panel" "$work/build/$name/$name.ino.elf" 64 "$folder/screen.pbm" >"$folder/run.log" 2>&1; then
    # As the sketch places them: the library's call at (0, 3), talvorin_draw
    # at (64, 29), the line's top at 53.
    if result=$("$python" "$here/check_library_panel.py" "$folder/screen.pbm" 128 64 "$sketch/$name.ino" \
      --image "$run/picture.bmp" 0 3 --image "$run/picture.bmp" 64 29 --text "$misaki" 8 53 "$line"); then
      echo "$name: $result"
    else
      fail "$name: $result"
    fi
  else
    cat "$folder"/*.log
    fail "$name: font, build or run"
  fi
done

# show.sh on the Adafruit sketch folder: the same pixels, bare and as a
# picture of the panel, and nothing else written.
show=$run/show
mkdir -p "$show/home" "$show/tmp" "$show/out"
for out in panel.pbm panel.png; do
  HOME=$show/home TMPDIR=$show/tmp TALVORIN_ARDUINO_CACHE=$work/show-cache \
    bash "$source/examples/arduino-ssd1306/show.sh" "$run/adafruit-ssd1306/adafruit-ssd1306" "$show/out/$out" \
    --libraries "$libraries" >"$show/show.log" 2>&1 || { cat "$show/show.log"; fail "show.sh $out"; }
done
if result=$(PYTHONPATH=$here "$python" - "$run/adafruit-ssd1306/screen.pbm" "$show/out/panel.pbm" \
  "$show/out/panel.png" <<'EOF'
import sys
from check_panel import panel_pixels
from PIL import Image
screen = panel_pixels(Image.open(sys.argv[1]), 128, 64)
rows = open(sys.argv[2]).read().split()
bare = [[bit == "1" for bit in row] for row in rows[3:]] if rows[:3] == ["P1", "128", "64"] else None
picture = Image.open(sys.argv[3])
picture = panel_pixels(picture.crop((12, 12, picture.width - 12, picture.height - 12)), 128, 64)
if bare != screen or picture != screen:
    sys.exit("the PBM differs from the panel" if bare != screen else "the PNG differs from the panel")
print(f"the PBM and the PNG show the panel's {sum(map(sum, screen))} lit pixels")
EOF
); then
  echo "show.sh: $result"
else
  fail "show.sh: $result"
fi
written=$(cd "$show" && find home tmp out -mindepth 1 ! -path out/panel.pbm ! -path out/panel.png)
[[ -z $written ]] || fail "show.sh also wrote $written"
exit "$failed"
