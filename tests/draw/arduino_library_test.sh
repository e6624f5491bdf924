#!/usr/bin/env bash
# Unpacks the Arduino library zip as "Add .ZIP Library" would, checks its
# layout and library.properties, and compiles its example, with the
# library's own sources, for an Arduino Uno without a warning. Then the
# IDE's own build engine builds the example against the unpacked library,
# and simavr shows it on the panel, every pixel checked.
# Arguments: the zip, the source folder, the build folder (for the cache
# of the compiled Arduino core).
set -euo pipefail
zip=$(realpath "$1") source=$(realpath "$2") build=$(realpath "$3")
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
  examples/SSD1306/image.h; do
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
