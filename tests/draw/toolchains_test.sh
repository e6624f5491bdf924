#!/usr/bin/env bash
# Compiles the drawing code with each firmware toolchain, strict C89 with
# every warning, and prints its code size there; any warning fails. Each
# toolchain compiles two files: the implementation, and a file that calls
# one function only.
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

# Compiles both files; prints the size or else the compiler's words.
compile() { # name, size command, compiler and flags...
  local name=$1 size=$2
  shift 2
  local file
  for file in draw.c one.c; do
    if ! "$@" -I"$header_dir" -c "$file" >"$name.log" 2>&1 || [[ -s $name.log ]]; then
      cat "$name.log"
      echo "FAILED: $name: $file"
      failed=1
      return
    fi
  done
  printf '%-48s %5d bytes\n' "$name" "$($size)"
}

compile "host gcc -std=c89 -pedantic -Os" "gnu_text size" gcc -std=c89 -pedantic -Wall -Wextra -Os
compile "host gcc -std=c99 -pedantic -Os" "gnu_text size" gcc -std=c99 -pedantic -Wall -Wextra -Os
compile "avr-gcc -mmcu=atmega328p -Os" "gnu_text avr-size" \
  avr-gcc -mmcu=atmega328p -std=c89 -pedantic -Wall -Wextra -Os
compile "arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -Os" "gnu_text arm-none-eabi-size" \
  arm-none-eabi-gcc -mcpu=cortex-m0 -mthumb -std=c89 -pedantic -Wall -Wextra -Os
compile "arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -Os" "gnu_text arm-none-eabi-size" \
  arm-none-eabi-gcc -mcpu=cortex-m3 -mthumb -std=c89 -pedantic -Wall -Wextra -Os
compile "sdcc -mmcs51 (CSEG)" "sdcc_area CSEG" sdcc -mmcs51 --std-c89
compile "sdcc -mmcs51 (DSEG, internal RAM)" "sdcc_area DSEG" sdcc -mmcs51 --std-c89
compile "sdcc -mmcs51 --stack-auto (DSEG, internal RAM)" "sdcc_area DSEG" sdcc -mmcs51 --std-c89 --stack-auto
compile "sdcc -mmcs51 images only (CSEG)" "sdcc_area CSEG" sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 images only (DSEG, internal RAM)" "sdcc_area DSEG" \
  sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
compile "sdcc -mmcs51 images and animations (CSEG)" "sdcc_area CSEG" sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT
compile "sdcc -mmcs51 images and animations (DSEG, internal RAM)" "sdcc_area DSEG" \
  sdcc -mmcs51 --std-c89 -DTALVORIN_NO_TEXT
compile "sdcc -mstm8 (CODE)" "sdcc_area CODE" sdcc -mstm8 --std-c89
compile "sdcc -mstm8 images only (CODE)" "sdcc_area CODE" sdcc -mstm8 --std-c89 -DTALVORIN_NO_TEXT -DTALVORIN_NO_ANIM
if avr-gcc -mmcu=atmega328p -std=c89 -pedantic -Wall -Wextra -Os -I"$header_dir" -c draw_pgm.c >pgm.log 2>&1 &&
  [[ ! -s pgm.log ]]; then
  mv draw_pgm.o draw.o
  printf '%-48s %5d bytes\n' "avr-gcc -mmcu=atmega328p -Os, with pgm_read_byte" "$(gnu_text avr-size)"
else
  cat pgm.log
  echo "FAILED: avr-gcc with pgm_read_byte"
  failed=1
fi
exit "$failed"
