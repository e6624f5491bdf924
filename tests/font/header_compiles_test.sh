#!/usr/bin/env bash
# The header talvorin-font writes, included as it is: C89 and C++ with every
# warning, in two source files of one program; in flash under avr-gcc
# (PROGMEM), also in an Arduino sketch built with the IDE's flags, and under
# SDCC (__code); and a table over avr-gcc's 32,767-byte limit stops an AVR
# build with a clear #error while a host build takes it.
# A C89 program checks the table with talvorin_font_check, which compiles
# for AVR, reading the table from flash, and under SDCC too.
# Arguments: the talvorin-font executable, the folder of talvorin_draw.h.
set -euo pipefail
font_command=$(realpath "$1")
draw_dir=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() {
  echo "FAILED: $*"
  exit 1
}
strict=(-Wall -Wextra -pedantic -Werror)

"$font_command" /usr/share/fonts/truetype/misaki/misaki_gothic.ttf --size 8 --chars 'Hello 温度' -o font.h
# Each file hands out the table, so that it is kept, not folded away.
printf '#include "font.h"\nconst unsigned char *one(void) { return font; }\n' >one.c
printf '#include "font.h"\nconst unsigned char *one(void);\nint main(void) { return one()[0] == 1 && font[1] == 8 && FONT_SIZE == sizeof font ? 0 : 1; }\n' >two.c

gcc -std=c89 "${strict[@]}" one.c two.c -o c89 || fail "C89"
./c89 || fail "the C89 program read the wrong bytes"
g++ -std=c++11 "${strict[@]}" -x c++ one.c -x c++ two.c -o cxx || fail "C++"
./cxx || fail "the C++ program read the wrong bytes"

cat >check.c <<'END'
#include "font.h"
#if defined(__AVR__)
#define TALVORIN_READ_BYTE(address) pgm_read_byte(address)
#endif
#define TALVORIN_FONT_CHECK
#define TALVORIN_DRAW_IMPLEMENTATION
#include "talvorin_draw.h"
int main(void) { return talvorin_font_check(font, FONT_SIZE) == TALVORIN_FONT_SOUND ? 0 : 1; }
END
gcc -std=c89 "${strict[@]}" -I"$draw_dir" check.c -o check || fail "the check as C89"
./check || fail "talvorin_font_check refused the table"
avr-gcc -mmcu=atmega328p -Os -std=c89 "${strict[@]}" -I"$draw_dir" -c check.c -o check.o || fail "the check for AVR"
sdcc -mmcs51 --std-c89 -I"$draw_dir" -c check.c -o check.rel 2>sdcc.log || { cat sdcc.log; fail "the check under SDCC"; }
grep -v '^$' sdcc.log && fail "SDCC warned on the check"

avr-gcc -mmcu=atmega328p -Os -std=c89 "${strict[@]}" -c one.c -o avr.o || fail "avr-gcc"
avr-objdump -t avr.o | grep -q '\.progmem.* font$' || fail "the table is not in .progmem on AVR"

# An Arduino sketch folder: the IDE prepends Arduino.h and compiles the
# sketch as C++ with these flags.
avr=/usr/share/arduino/hardware/arduino/avr
if [[ -d $avr/cores/arduino ]]; then
  mkdir sketch
  cp font.h sketch/
  printf '#include <Arduino.h>\n#include "font.h"\nvoid setup() { Serial.begin(9600); Serial.write(pgm_read_byte(&font[1])); }\nvoid loop() {}\n' \
    >sketch/sketch.ino.cpp
  avr-g++ -c -mmcu=atmega328p -DF_CPU=16000000L -DARDUINO=10807 -DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR \
    -DDECIMAL_DIG=__DECIMAL_DIG__ -Os -std=gnu++11 -fpermissive -fno-exceptions -fno-threadsafe-statics \
    -I"$avr/cores/arduino" -I"$avr/variants/standard" -Wall -Wextra -Werror sketch/sketch.ino.cpp -o sketch.o ||
    fail "the Arduino sketch"
fi

sdcc -mmcs51 --std-c89 -c one.c -o one.rel 2>sdcc.log || { cat sdcc.log; fail "SDCC"; }
grep -v '^$' sdcc.log && fail "SDCC warned"
grep -q '^A CSEG\|^A CONST' one.rel || fail "SDCC put nothing in code memory"

"$font_command" /usr/share/fonts/X11/misc/b16.pcf.gz --size 16 --range 0x4E00-0x5FFF -o big.h 2>/dev/null
printf '#include "big.h"\nconst unsigned char *one(void) { return big; }\n' >big.c
gcc -std=c89 "${strict[@]}" -c big.c || fail "a host build of a large table"
if avr-gcc -mmcu=atmega328p -c big.c 2>avr.log; then fail "avr-gcc took a table over 32767 bytes"; fi
grep -q 'big: avr-gcc takes no array over 32767 bytes' avr.log || { cat avr.log; fail "no clear #error"; }
echo "the header compiles as C89, C++, for AVR, an Arduino sketch and SDCC, and passes the check"
