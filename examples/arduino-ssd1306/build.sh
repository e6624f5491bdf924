#!/usr/bin/env bash
# Builds the SSD1306 sketch for an Arduino Uno from the command line, with
# Debian's arduino-core-avr and gcc-avr, the flags of the Arduino IDE.
#
# Usage: examples/arduino-ssd1306/build.sh IMAGE.c OUT_DIR [PANEL_HEIGHT]
#   IMAGE.c       an image converted by talvorin (or IMAGE.h, an image
#                 header already made from one, taken as it is; or "-" for
#                 a sketch that shows no image)
#   OUT_DIR       receives image.h (IMAGE.c wrapped for flash), the objects
#                 and firmware.elf
#   PANEL_HEIGHT  64 (the default) or 32
#
# The compiled Arduino core and Wire library are kept in the folder
# TALVORIN_ARDUINO_CACHE, by default ~/.cache/talvorin/arduino-uno (under
# XDG_CACHE_HOME when that is set), one subfolder per compiler and core
# version, so a repeated build compiles only the sketch. SKETCH and
# TALVORIN_DRAW_DIR name another sketch and another folder holding
# talvorin_draw.h and talvorin_draw.c (such as the src/ folder of the
# Arduino library).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 IMAGE.c OUT_DIR [PANEL_HEIGHT]"
image=${1:?$usage} out=${2:?$usage} height=${3:-64}
[[ $# -le 3 ]] || { echo "$usage" >&2; exit 2; }
[[ $height == 64 || $height == 32 ]] || { echo "PANEL_HEIGHT is 64 or 32, not $height" >&2; exit 2; }
[[ $image == - || -f $image ]] || { echo "$image: no such file" >&2; exit 2; }
sketch=${SKETCH:-$here/arduino-ssd1306.ino}
draw_dir=${TALVORIN_DRAW_DIR:-}
if [[ -z $draw_dir ]]; then
  draw_header=$here/../../draw/talvorin_draw.h draw_source=$here/../../draw/arduino/talvorin_draw.c
else
  draw_header=$draw_dir/talvorin_draw.h draw_source=$draw_dir/talvorin_draw.c
fi

avr=/usr/share/arduino/hardware/arduino/avr
core=$avr/cores/arduino wire=$avr/libraries/Wire/src
[[ -d $core ]] || { echo "$core is missing: apt-get install arduino-core-avr gcc-avr avr-libc" >&2; exit 2; }

# The IDE's flags for the Uno. Debian's core needs DECIMAL_DIG, which its
# gcc-avr 5.4 names __DECIMAL_DIG__ only.
common=(-mmcu=atmega328p -DF_CPU=16000000L -DARDUINO=10807 -DARDUINO_AVR_UNO -DARDUINO_ARCH_AVR
  -DDECIMAL_DIG=__DECIMAL_DIG__ -Os -g -ffunction-sections -fdata-sections -flto
  -I"$core" -I"$avr/variants/standard" -I"$wire")
c_flags=(-std=gnu11 -fno-fat-lto-objects)
cpp_flags=(-std=gnu++11 -fpermissive -fno-exceptions -fno-threadsafe-statics -Wno-error=narrowing)

compile() { # source, object, extra flags...
  local source=$1 object=$2
  shift 2
  case $source in
    *.c) avr-gcc -c "${common[@]}" "${c_flags[@]}" "$@" "$source" -o "$object" ;;
    *.cpp) avr-g++ -c "${common[@]}" "${cpp_flags[@]}" "$@" "$source" -o "$object" ;;
    *.S) avr-gcc -c "${common[@]}" -x assembler-with-cpp "$@" "$source" -o "$object" ;;
  esac
}

# The core and Wire, compiled once per compiler, flags and core sources.
cache_root=${TALVORIN_ARDUINO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/talvorin/arduino-uno}
key=$({
  avr-gcc --version
  echo "${common[@]}" "${c_flags[@]}" "${cpp_flags[@]}"
  cat "$core"/* "$wire"/*.* "$wire"/utility/* 2>/dev/null
} | sha1sum | cut -c1-16)
cache=$cache_root/$key
if [[ ! -f $cache/core.a ]]; then
  mkdir -p "$cache_root"
  # Built aside and moved into place, so builds running at the same time
  # never see half a core.
  work=$(mktemp -d "$cache_root/building.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  for source in "$core"/*.c "$core"/*.cpp "$core"/*.S "$wire"/Wire.cpp "$wire"/utility/twi.c; do
    compile "$source" "$work/$(basename "$source").o" -w
  done
  avr-gcc-ar rcs "$work/core.a" "$work"/*.o
  mv -T "$work" "$cache" 2>/dev/null || true
fi

mkdir -p "$out/sketch"
if [[ $image == - ]]; then
  :
elif [[ $image == *.h ]]; then
  cp "$image" "$out/sketch/image.h"
else
  bash "$here/image_header.sh" "$image" "$out/sketch/image.h"
fi
# The IDE's preprocessing of a sketch whose functions come before their use.
{
  echo '#include <Arduino.h>'
  echo "#line 1 \"$sketch\""
  cat "$sketch"
} >"$out/sketch/sketch.cpp"
cp "$draw_header" "$draw_source" "$out/sketch/"
compile "$out/sketch/sketch.cpp" "$out/sketch.o" -Wall -Wextra -I"$out/sketch" -DPANEL_HEIGHT="$height"
compile "$out/sketch/talvorin_draw.c" "$out/talvorin_draw.o" -Wall -Wextra
avr-gcc -mmcu=atmega328p -Os -g -flto -fuse-linker-plugin -Wl,--gc-sections -o "$out/firmware.elf" \
  "$out/sketch.o" "$out/talvorin_draw.o" "$cache/core.a" -lm
avr-size "$out/firmware.elf"
