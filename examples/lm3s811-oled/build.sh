#!/usr/bin/env bash
# Builds the bare-metal firmware for the LM3S811 evaluation board (QEMU's
# lm3s811evb) with arm-none-eabi-gcc, showing an image on its 96 x 16 OLED.
# Usage: examples/lm3s811-oled/build.sh IMAGE.c OUT_DIR [--text]
#   IMAGE.c   an image converted by talvorin
#   OUT_DIR   receives image.h (IMAGE.c as a const array, which lands in
#             flash) and firmware.elf
#   --text    a line of text over the image too, in misaki's 8-pixel font,
#             which talvorin-font (TALVORIN_FONT, by default the one on
#             PATH) cuts to main.c's strings into OUT_DIR/font.h
# Run it: qemu-system-arm -M lm3s811evb -kernel OUT_DIR/firmware.elf
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 IMAGE.c OUT_DIR [--text]"
[[ $# -eq 2 || ($# -eq 3 && $3 == --text) ]] || { echo "$usage" >&2; exit 2; }
image=$1 out=$2 text=()
[[ -f $image ]] || { echo "$image: no such file" >&2; exit 2; }

mkdir -p "$out"
{
  echo 'static const unsigned char image[] = {'
  cat "$image"
  echo '};'
} >"$out/image.h"
if [[ $# -eq 3 ]]; then
  "${TALVORIN_FONT:-talvorin-font}" /usr/share/fonts/truetype/misaki/misaki_gothic.ttf --size 8 \
    --chars-from "$here/main.c" --name font -o "$out/font.h"
  text=(-DTEXT_FONT)
fi
arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -Os -std=c99 -Wall -Wextra -ffreestanding -nostdlib \
  -I"$out" -I"$here/../../draw" -T "$here/lm3s811.ld" -Wl,--gc-sections "${text[@]}" \
  -o "$out/firmware.elf" "$here/startup.c" "$here/main.c"
arm-none-eabi-size "$out/firmware.elf"
