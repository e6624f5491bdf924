#!/usr/bin/env bash
# Compiles the drawing code with each firmware toolchain, strict C89 with
# every warning, and prints its code size there against a budget a little
# above the size measured when the budget was set; any warning, and any size
# past its budget, fails. Each toolchain compiles two files: the
# implementation, and a file that calls one function only. The images and
# text lines leave the animation player out; the lines with animations
# measure it with the images.
# Argument: the folder of talvorin_draw.h.
set -euo pipefail
header_dir=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
printf '#define TALVORIN_DRAW_IMPLEMENTATION\n#include "talvorin_draw.h"\n' >draw.c
printf '#include "talvorin_draw.h"\nunsigned int image_width(const unsigned char *image) { return talvorin_width(image); }\n' >one.c
# The same with the AVR's flash read.
printf '#include <avr/pgmspace.h>\n#define TALVORIN_READ_BYTE(address) pgm_read_byte(address)\n#include "draw.c"\n' >draw_pgm.c

failed=0
# The code size of draw.o (GNU) or of an area of draw.rel (SDCC), called
# through compile's size command.
# shellcheck disable=SC2317
gnu_text() { "$1" draw.o | awk 'NR == 2 { print $1 }'; }
# shellcheck disable=SC2317
sdcc_area() { echo $((16#$(awk -v area="$1" '$1 == "A" && $2 == area { print $4 }' draw.rel))); }

# Prints a size against its budget; a size past it fails the test.
report() { # name, size, budget
  local verdict=ok
  if (($2 > $3)); then
    verdict="OVER BUDGET"
    failed=1
  fi
  printf '%-48s %5d bytes (budget %5d: %s)\n' "$1" "$2" "$3" "$verdict"
}

# Compiles both files; prints the size or else the compiler's words.
compile() { # name, size command, budget, compiler and flags...
  local name=$1 size=$2 budget=$3
  shift 3
  local file
  for file in draw.c one.c; do
    if ! "$@" -I"$header_dir" -c "$file" >"$name.log" 2>&1 || [[ -s $name.log ]]; then
      cat "$name.log"
      echo "FAILED: $name: $file"
      failed=1
      return
    fi
  done
  report "$name" "$($size)" "$budget"
}

compile "host gcc -std=c89 -pedantic -Os" "gnu_text size" 3400 gcc -std=c89 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM
compile "host gcc -std=c99 -pedantic -Os" "gnu_text size" 3400 gcc -std=c99 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM
compile "avr-gcc -mmcu=atmega328p -Os" "gnu_text avr-size" 3420 \
  avr-gcc -mmcu=atmega328p -std=c89 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM
compile "arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -Os" "gnu_text arm-none-eabi-size" 2200 \
  arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -std=c89 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM
compile "arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -Os" "gnu_text arm-none-eabi-size" 2120 \
  arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -std=c89 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 (CSEG)" "sdcc_area CSEG" 6300 sdcc -mmcs51 --std-c89 -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 (DSEG, internal RAM)" "sdcc_area DSEG" 304 sdcc -mmcs51 --std-c89 -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 --stack-auto (DSEG, internal RAM)" "sdcc_area DSEG" 0 sdcc -mmcs51 --std-c89 --stack-auto -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 images only (CSEG)" "sdcc_area CSEG" 1320 sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 images only (DSEG, internal RAM)" "sdcc_area DSEG" 76 \
  sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 images and animations (CSEG)" "sdcc_area CSEG" 2760 sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT
compile "sdcc -mmcs51 images and animations (DSEG, internal RAM)" "sdcc_area DSEG" 136 \
  sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT
compile "sdcc -mstm8 (CODE)" "sdcc_area CODE" 3090 sdcc -mstm8 --std-c89 -DTALVORIN_NO_ANIM
compile "sdcc -mstm8 images only (CODE)" "sdcc_area CODE" 690 sdcc -mstm8 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
if avr-gcc -mmcu=atmega328p -std=c89 -pedantic -Wall -Wextra -Os -DTALVORIN_NO_ANIM -I"$header_dir" -c draw_pgm.c >pgm.log 2>&1 &&
  [[ ! -s pgm.log ]]; then
  mv draw_pgm.o draw.o
  report "avr-gcc -mmcu=atmega328p -Os, with pgm_read_byte" "$(gnu_text avr-size)" 3640
else
  cat pgm.log
  echo "FAILED: avr-gcc with pgm_read_byte"
  failed=1
fi
exit "$failed"
