#!/usr/bin/env bash
# Compiles the flash examples of examples/flash/ with docs/flash.md's commands,
# from a build folder, with a 320 x 240 image converted by talvorin (9604
# bytes, far more than an ATmega328P's 2 KiB of RAM), and checks with each
# toolchain's own tools that the array lies in flash (code memory), not in
# RAM, and that the examples compile without a warning.
# Arguments: the talvorin command, the source folder.
set -euo pipefail
# TALVORIN_COMMAND, as for the other tests, runs another build of talvorin.
talvorin=$(realpath "${TALVORIN_COMMAND:-$1}") source=$(realpath "$2")
size=9604 # 4 header bytes + 320 columns x 30 bands

source "$(dirname "$0")/readme_support.sh"
ln -s "$source/examples" "$scratch/examples"
mkdir "$scratch/build"
cd "$scratch/build"

# A one-bit 320 x 240 BMP, its rows a pattern of stripes.
le() { # value, byte count: the value in little-endian bytes
  local value=$1 count=$2
  for ((i = 0; i < count; i++)); do
    printf "\\x$(printf %02x $((value >> 8 * i & 255)))"
  done
}
{
  printf BM
  le $((62 + 40 * 240)) 4; le 0 4; le 62 4
  le 40 4; le 320 4; le 240 4; le 1 2; le 1 2; le 0 4; le $((40 * 240)) 4; le 2835 4; le 2835 4; le 2 4; le 0 4
  printf '\0\0\0\0\377\377\377\0'
  head -c $((40 * 240)) /dev/zero | tr '\0' '\125'
} >logo.bmp
LC_ALL=C "$talvorin" logo.bmp >console.txt || fail "talvorin: status $?"
[[ $(head -n 1 logo.c) == $'0x40,0x01,0xF0,0x00,\r' ]] || fail "logo.c does not start with 320 x 240"

# The size of a symbol in an objdump -t listing, if it lies in the section.
symbol_size() { # listing, section, symbol
  local hex
  hex=$(awk -v section="$2" -v symbol="$3" '$NF == symbol && $(NF - 2) == section { print $(NF - 1) }' "$1")
  [[ -n $hex ]] && echo $((16#$hex))
}

readme_commands "$source/docs/flash.md" "" >commands
[[ $(grep -c . commands) -eq 3 ]] || fail "the README gives $(grep -c . commands) commands, not 3"
run_commands commands >readme.log 2>warnings.log ||
  { cat readme.log warnings.log; fail "a README command"; }
[[ -s warnings.log ]] && { cat warnings.log; fail "the compilers warned"; }

# avr-gcc: PROGMEM puts the array in .text, which is flash; .data, the
# part copied into RAM, stays empty.
avr-objdump -t avr.elf >avr.symbols
[[ $(symbol_size avr.symbols .text logo) == "$size" ]] || { cat avr.symbols; fail "avr: logo is not in .text"; }
avr-size -A avr.elf >avr.size
awk '$1 == ".data" && $2 != 0 { exit 1 }' avr.size || { cat avr.size; fail "avr: .data is not empty"; }

# arm-none-eabi-gcc: const puts the array in .rodata, which a Cortex-M
# linker script places in flash; nothing in .data or .bss.
arm-none-eabi-objdump -t arm.o >arm.symbols
[[ $(symbol_size arm.symbols .rodata logo) == "$size" ]] || { cat arm.symbols; fail "arm: logo is not in .rodata"; }
arm-none-eabi-size -A arm.o >arm.size
awk '($1 == ".data" || $1 == ".bss") && $2 != 0 { exit 1 }' arm.size || { cat arm.size; fail "arm: RAM is used"; }

# SDCC for the 8051: __code puts the array in the CONST area of class CODE;
# the linker's memory report shows no external RAM used.
grep -Eq "^CONST +[0-9A-F]+ +[0-9A-F]+ = +$size\. bytes \(REL,CON,CODE\)" sdcc.map ||
  { grep -E "^[A-Z_]+ +[0-9A-F]+ +[0-9A-F]+ =" sdcc.map; fail "sdcc: the CONST area is not the image in code memory"; }
[[ $(awk '/\.area/ { area = $2 } /^_logo:/ { print area }' sdcc.asm) == CONST ]] || fail "sdcc: logo is not in CONST"
grep -Eq "^ +EXTERNAL RAM +0 " sdcc.mem || { cat sdcc.mem; fail "sdcc: external RAM is used"; }

echo "the image lies in flash with avr-gcc, arm-none-eabi-gcc and sdcc"
