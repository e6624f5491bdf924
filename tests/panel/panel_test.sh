#!/usr/bin/env bash
# Firmware in the loop: converts pictures with talvorin, builds the Uno
# sketch with build.sh and with the Arduino IDE's arduino-builder (run in
# simavr with its SSD1306 model) and the LM3S811 firmware
# (run in QEMU, its screen captured through QMP), and compares every panel
# pixel with the BMP as Pillow decodes it. A byte corrupted on its way to
# the firmware must make that comparison fail.
# Then the text sketch (built by build.sh and by the Arduino IDE's
# arduino-builder) and the LM3S811 line of text, their fonts made by
# talvorin-font, against FreeType's own rendering of their strings; a
# corrupted glyph must fail that check too.
# Usage: tests/panel/panel_test.sh TALVORIN WORK_DIR
# WORK_DIR keeps the compiled Arduino core between runs (arduino-cache/).
# TALVORIN_FONT names talvorin-font, by default the one beside TALVORIN.
set -euo pipefail
talvorin=$(realpath "${TALVORIN_COMMAND:-${1:?usage: $0 TALVORIN WORK_DIR}}")
work=$(realpath -m "${2:?usage: $0 TALVORIN WORK_DIR}")
here=$(cd "$(dirname "$0")" && pwd)
examples=$here/../../examples
export TALVORIN_FONT=${TALVORIN_FONT:-$(dirname "$talvorin")/talvorin-font}
# Debian's Python, which has Pillow.
python=${PYTHON:-/usr/bin/python3}
export TALVORIN_ARDUINO_CACHE=$work/arduino-cache

runs=$work/panel
rm -rf "$runs"
mkdir -p "$runs"
gcc -Wall -Wextra -O2 -I/usr/include/simavr -o "$runs/simavr_panel" "$here/simavr_panel.c" -lsimavr -lsimavrparts

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

# Converts the case's picture; the BMP is given, or made of random pixels.
convert_picture() { # folder, width x height or a BMP, switches...
  local folder=$1 picture=$2
  shift 2
  mkdir -p "$folder"
  if [[ -f $picture ]]; then
    cp "$picture" "$folder/image.bmp"
  else
    "$python" "$here/make_bmp.py" "$folder/image.bmp" "${picture%x*}" "${picture#*x}" "$folder"
  fi
  (cd "$folder" && LC_ALL=C "$talvorin" image.bmp "$@" >talvorin.log) || { cat "$folder/talvorin.log"; return 1; }
}

# Builds and runs the firmware on image.c; the screen lands in screen.pnm.
show() { # folder, panel (uno64, uno32 or lm3s811)
  local folder=$1 panel=$2
  case $panel in
    uno*)
      bash "$examples/arduino-ssd1306/build.sh" "$folder/image.c" "$folder/build" "${panel#uno}" >"$folder/build.log" &&
        "$runs/simavr_panel" "$folder/build/firmware.elf" "${panel#uno}" "$folder/screen.pnm" >"$folder/run.log"
      ;;
    lm3s811)
      bash "$examples/lm3s811-oled/build.sh" "$folder/image.c" "$folder/build" >"$folder/build.log" &&
        "$python" "$here/qemu_screen.py" "$folder/build/firmware.elf" "$folder/screen.pnm" 2>"$folder/run.log"
      ;;
  esac
}

panel_size() { # panel: its width and height
  case $1 in
    uno64) echo 128 64 ;; uno32) echo 128 32 ;; lm3s811) echo 96 16 ;;
  esac
}

check() { # folder, panel, switches...
  local folder=$1 panel=$2
  shift 2
  local rev=()
  [[ " $* " == *" /REV "* ]] && rev=(--rev)
  # shellcheck disable=SC2046
  "$python" "$here/check_panel.py" "$folder/screen.pnm" $(panel_size "$panel") "$folder/image.bmp" "${rev[@]}"
}

# Each case: a name, the panel, the picture (a size for random pixels, or a
# BMP) and talvorin's switches.
cases=(
  "uno64-full uno64 128x64"
  "uno64-odd uno64 50x20"
  "uno64-tiny uno64 7x3"
  "uno64-rev uno64 50x20 /REV"
  "uno64-larger uno64 131x67"
  "uno64-largest uno64 320x240"
  "uno64-logo uno64 $here/../../samples/logo.bmp"
  "uno32-full uno32 128x32"
  "uno32-odd uno32 45x21 /REV"
  "lm3s811-full lm3s811 96x16"
  "lm3s811-odd lm3s811 50x20"
  "lm3s811-tiny lm3s811 7x3"
  "lm3s811-rev lm3s811 13x13 /REV"
  "lm3s811-larger lm3s811 99x19"
)
for case in "${cases[@]}"; do
  read -r name panel picture switches <<<"$case"
  folder=$runs/$name
  # shellcheck disable=SC2086
  if convert_picture "$folder" "$picture" $switches && show "$folder" "$panel"; then
    # shellcheck disable=SC2086
    if result=$(check "$folder" "$panel" $switches); then echo "$name: $result"; else fail "$name: $result"; fi
  else
    cat "$folder"/*.log
    fail "$name: conversion, build or run"
  fi
done

# The example sketch as the Arduino IDE builds it, its prototypes generated,
# with the drawing code as a library beside it.
ide=$runs/arduino-ide
mkdir -p "$ide/sketch/arduino-ssd1306" "$ide/libraries/talvorin"
cp "$examples/arduino-ssd1306/arduino-ssd1306.ino" "$ide/sketch/arduino-ssd1306/"
cp "$here/../../draw/talvorin_draw.h" "$here/../../draw/arduino/talvorin_draw.c" "$ide/libraries/talvorin/"
bash "$examples/arduino-ssd1306/image_header.sh" "$runs/uno64-rev/image.c" "$ide/sketch/arduino-ssd1306/image.h" &&
  bash "$here/arduino_ide_test.sh" "$ide/sketch/arduino-ssd1306" 64 "$runs/uno64-rev/image.bmp" "$ide/test" --rev \
    --libraries "$ide/libraries" || fail "the example sketch built by arduino-builder"

# show.sh on the sample logo: its picture of the panel lights the logo's
# black pixels, and it writes nothing but that picture (and the core cache).
shows=(
  "uno64 arduino-ssd1306 128 64 64"
  "uno32 arduino-ssd1306 128 32 32"
  "lm3s811 lm3s811-oled 96 16"
)
for show in "${shows[@]}"; do
  read -r label example width height argument <<<"$show"
  folder=$runs/show-$label
  mkdir -p "$folder/home" "$folder/tmp" "$folder/out"
  # shellcheck disable=SC2086
  if HOME=$folder/home TMPDIR=$folder/tmp bash "$examples/$example/show.sh" "$runs/uno64-logo/image.c" \
    "$folder/out/logo.png" $argument >"$folder/show.log" 2>&1; then
    if result=$("$python" "$here/check_panel.py" "$folder/out/logo.png" "$width" "$height" \
      "$runs/uno64-logo/image.bmp" --bezel 12); then
      echo "show-$label: $result"
    else
      fail "show-$label: $result"
    fi
  else
    cat "$folder/show.log"
    fail "show-$label: $example/show.sh"
  fi
  written=$(cd "$folder" && find home tmp out -mindepth 1 ! -path out/logo.png)
  [[ -z $written ]] || fail "show-$label: $example/show.sh also wrote $written"
done

# One byte of each platform's full-panel stream flipped: the check must see it.
for name in uno64-full lm3s811-full; do
  folder=$runs/$name-corrupted panel=${name%-full}
  mkdir -p "$folder"
  cp "$runs/$name/image.bmp" "$folder/"
  # The 40th value lies in the first band, well inside the panel.
  "$python" -c 'import re, sys
text = open(sys.argv[1]).read()
value = list(re.finditer("0x[0-9A-F]{2}", text))[39]
sys.stdout.write(text[:value.start()] + "0x%02X" % (int(value.group(), 16) ^ 0xFF) + text[value.end():])' \
    "$runs/$name/image.c" >"$folder/image.c"
  show "$folder" "$panel" || { cat "$folder"/*.log; fail "$name-corrupted: build or run"; continue; }
  if check "$folder" "$panel" >"$folder/check.log"; then
    fail "$name-corrupted: the check passed a corrupted stream"
  else
    echo "$name-corrupted: the check failed, as it should: $(cat "$folder/check.log")"
  fi
done
# The text sketch: its two lines, as the sketch places them, rendered by
# FreeType. The fonts' characters are those of the sketch's literals.
text_sketch=$examples/arduino-ssd1306-text/arduino-ssd1306-text.ino
check_text() { # folder, panel height
  local middle=$(($2 / 2))
  "$python" "$here/check_text_panel.py" "$1/screen.pnm" 128 "$2" "$text_sketch" \
    /usr/share/fonts/truetype/misaki/misaki_gothic.ttf 8 $((middle - 12)) "温度 23.5℃" \
    /usr/share/fonts/X11/misc/b12.pcf.gz 12 "$middle" "Humidity 48%"
}
for height in 64 32; do
  folder=$runs/text$height
  mkdir -p "$folder"
  if bash "$examples/arduino-ssd1306-text/build.sh" "$folder/build" "$height" >"$folder/build.log" 2>&1 &&
    "$runs/simavr_panel" "$folder/build/firmware.elf" "$height" "$folder/screen.pnm" >"$folder/run.log"; then
    if result=$(check_text "$folder" "$height"); then echo "text$height: $result"; else fail "text$height: $result"; fi
  else
    cat "$folder"/*.log
    fail "text$height: fonts, build or run"
  fi
done

# The fonts shipped beside the sketch, for the Arduino IDE, are those that
# build.sh makes.
for font in misaki8.h efont12.h; do
  cmp -s "$runs/text64/build/sketch/$font" "$examples/arduino-ssd1306-text/$font" ||
    fail "examples/arduino-ssd1306-text/$font is not what talvorin-font makes now"
done

# The same sketch through the Arduino IDE's own engine, prototypes and all,
# with the drawing header from the build's Arduino library zip.
folder=$runs/text64-arduino-builder
mkdir -p "$folder/arduino-ssd1306-text" "$folder/libraries" "$folder/build"
cp "$text_sketch" "$runs/text64/build/sketch/"*8.h "$runs/text64/build/sketch/"*12.h "$folder/arduino-ssd1306-text/"
if unzip -q "$(dirname "$talvorin")/draw/talvorin-arduino.zip" -d "$folder/libraries" &&
  bash "$here/ide_build.sh" "$folder/arduino-ssd1306-text" "$folder/build" "$work/arduino-builder-cache" \
    "$folder/libraries" >"$folder/build.log" 2>&1 &&
  "$runs/simavr_panel" "$folder/build/arduino-ssd1306-text.ino.elf" 64 "$folder/screen.pnm" >"$folder/run.log"; then
  if result=$(check_text "$folder" 64); then echo "text64-arduino-builder: $result"; else fail "text64-arduino-builder: $result"; fi
else
  cat "$folder"/*.log
  fail "text64-arduino-builder: build or run"
fi

# The LM3S811 example's line of text, over a blank 1 x 1 image.
folder=$runs/lm3s811-text
mkdir -p "$folder"
"$python" -c 'import sys; from PIL import Image; Image.new("1", (1, 1), 1).save(sys.argv[1])' "$folder/image.bmp"
if (cd "$folder" && LC_ALL=C "$talvorin" image.bmp >talvorin.log) &&
  bash "$examples/lm3s811-oled/build.sh" "$folder/image.c" "$folder/build" --text >"$folder/build.log" 2>&1 &&
  "$python" "$here/qemu_screen.py" "$folder/build/firmware.elf" "$folder/screen.pnm" 2>"$folder/run.log"; then
  if result=$("$python" "$here/check_text_panel.py" "$folder/screen.pnm" 96 16 "$examples/lm3s811-oled/main.c" \
    /usr/share/fonts/truetype/misaki/misaki_gothic.ttf 8 4 "こんにちは LM3S811"); then
    echo "lm3s811-text: $result"
  else
    fail "lm3s811-text: $result"
  fi
else
  cat "$folder"/*.log
  fail "lm3s811-text: conversion, font, build or run"
fi

# The last byte of the misaki table, in the bitmap of its last glyph (温),
# flipped: the check must see it.
folder=$runs/text64-corrupted
mkdir -p "$folder/build/sketch"
cp "$runs/text64/build/sketch/"*.h "$folder/build/sketch/"
"$python" -c 'import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
value = list(re.finditer("0x[0-9A-F]{2}", text))[-1]
open(sys.argv[1], "w", encoding="utf-8").write(
    text[:value.start()] + "0x%02X" % (int(value.group(), 16) ^ 0xFF) + text[value.end():])' \
  "$folder/build/sketch/misaki8.h"
if SKETCH=$text_sketch bash "$examples/arduino-ssd1306/build.sh" - "$folder/build" >"$folder/build.log" &&
  "$runs/simavr_panel" "$folder/build/firmware.elf" 64 "$folder/screen.pnm" >"$folder/run.log"; then
  if check_text "$folder" 64 >"$folder/check.log"; then
    fail "text64-corrupted: the check passed a corrupted font"
  else
    echo "text64-corrupted: the check failed, as it should: $(cat "$folder/check.log")"
  fi
else
  cat "$folder"/*.log
  fail "text64-corrupted: build or run"
fi
exit "$failed"
