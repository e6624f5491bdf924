#!/usr/bin/env bash
# Unpacks the Arduino library zip as "Add .ZIP Library" would, checks its
# layout and library.properties, and compiles its example, with the
# library's own sources, for an Arduino Uno without a warning. Then the
# IDE's own build engine builds the example against the unpacked library,
# and simavr shows it on the panel, every pixel checked. The text example,
# and the Adafruit_SSD1306 and U8g2 ones against those libraries, must build
# in the IDE's engine as they come in the zip (tests/panel checks their
# pixels); without the libraries, outside CI, those two are left out.
# Arguments: the zip, the source folder, the build folder (for the cache
# of the compiled Arduino core), the folder of Adafruit_SSD1306, Adafruit
# GFX, BusIO and U8g2.
set -euo pipefail
zip=$(realpath "$1") source=$(realpath "$2") build=$(realpath "$3") display_libraries=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAILED: $*"
  exit 1
}

mkdir "$scratch/libraries"
cd "$scratch/libraries"
unzip -q "$zip"
# One folder at the top, named as the library.
[[ $(ls) == talvorin ]] || fail "the zip holds $(ls), not one folder talvorin"
library=$scratch/libraries/talvorin
cd "$scratch"
for file in library.properties src/talvorin_draw.h src/talvorin_draw.c examples/SSD1306/SSD1306.ino \
  examples/SSD1306/image.h examples/SSD1306_Text/{SSD1306_Text.ino,misaki8.h,efont12.h} \
  examples/Adafruit_SSD1306/{Adafruit_SSD1306.ino,logo.h,logo_mmp.h,misaki8.h} \
  examples/U8g2/{U8g2.ino,logo.h,logo_mmp.h,misaki8.h}; do
  [[ -f $library/$file ]] || fail "$file is missing"
done
for field in name=talvorin version= architectures= includes=talvorin_draw.h sentence= maintainer=; do
  grep -q "^$field" "$library/library.properties" || fail "library.properties lacks $field"
done

TALVORIN_ARDUINO_CACHE=$build/arduino-cache SKETCH=$library/examples/SSD1306/SSD1306.ino \
  TALVORIN_DRAW_DIR=$library/src bash "$source/examples/arduino-ssd1306/build.sh" \
  "$library/examples/SSD1306/image.h" out >build.log 2>warnings.log || { cat build.log warnings.log; fail "build"; }
[[ -s warnings.log ]] && { cat warnings.log; fail "the build warned"; }
[[ -f out/firmware.elf ]] || fail "no firmware.elf"
cat build.log

bash "$source/tests/panel/arduino_ide_test.sh" "$library/examples/SSD1306" 64 "$source/samples/logo.bmp" ide \
  --libraries "$scratch/libraries" || fail "the example built by arduino-builder"

examples=(SSD1306_Text)
if [[ -d $display_libraries ]]; then
  examples+=(Adafruit_SSD1306 U8g2)
elif [[ ${CI:-} == true ]]; then
  fail "$display_libraries is missing, so the Adafruit_SSD1306 and U8g2 examples cannot be built"
else
  echo "$display_libraries is missing: the Adafruit_SSD1306 and U8g2 examples are not built"
fi
for example in "${examples[@]}"; do
  bash "$source/tests/panel/ide_build.sh" "$library/examples/$example" "examples/$example" "$build/arduino-cache/ide" \
    "$scratch/libraries" ${display_libraries:+"$display_libraries"} >"$example.log" 2>&1 ||
    { cat "$example.log"; fail "the example $example built by arduino-builder"; }
  echo "$example: $(grep -m 1 "^Sketch uses" "$example.log")"
done
