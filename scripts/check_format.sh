#!/usr/bin/env bash
# Fails when a C++ file of the tree is not formatted as .clang-format says;
# with --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
# The examples' picture and font headers stay as their tools write them.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:examples/adafruit-ssd1306/*.h' ':!:examples/u8g2/*.h' \
  ':!:examples/arduino-ssd1306-text/*.h')
if [[ "${1:-}" == --fix ]]; then
  clang-format -i "${files[@]}"
else
  clang-format --dry-run --Werror "${files[@]}"
fi
