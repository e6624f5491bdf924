#!/usr/bin/env bash
# talvorin-prepare's C headers and XBM files against the BMP it writes with
# the same options, for a picture the test makes: the mmp layout holds the
# bytes talvorin writes for that BMP; in the adafruit and xbm layouts, and
# in an XBM file as ImageMagick and Pillow read it, the set bits are the
# BMP's black pixels. Each header compiles as C89 and C++ from two source
# files, in flash under avr-gcc (PROGMEM) and SDCC (__code).
# Arguments: talvorin-prepare, talvorin.
set -euo pipefail
prepare=$(realpath "$1") talvorin=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
fail() {
  echo "FAILED: $*"
  exit 1
}

# Noise at an odd size: rows that are no whole bytes, bands cut short.
convert -size 61x23 xc: +noise Random -seed 7 -colorspace Gray picture.png
options=(--size 61x23 --dither floyd-steinberg)
"$prepare" picture.png "${options[@]}" -o picture.bmp >/dev/null
for layout in mmp adafruit xbm; do
  "$prepare" picture.png "${options[@]}" --layout "$layout" -o "$layout.h" >/dev/null
done
"$prepare" picture.png "${options[@]}" -o picture.xbm --name picture >/dev/null
LC_ALL=C "$talvorin" picture.bmp >/dev/null

# The values between a header's braces, one to a line, in decimal.
values() { sed -n '/= {$/,/^};/p' "$1" | grep -v '[{}#]' | tr ',' '\n' | grep -o '0x[0-9A-F]*' | xargs printf '%d\n'; }
[[ $(values mmp.h) == $(tr -d '\r\n' <picture.c | tr ',' '\n' | xargs printf '%d\n') ]] ||
  fail "the mmp header's bytes are not talvorin's"

/usr/bin/python3 - picture.bmp <<'PY' || fail "a layout's set bits are not the BMP's black pixels"
import re, sys
from PIL import Image

bmp = Image.open(sys.argv[1]).convert("L")
width, height = bmp.size
black = [[bmp.getpixel((x, y)) == 0 for x in range(width)] for y in range(height)]
stride = (width + 7) // 8

def values(name):
    text = open(name).read()
    return [int(v, 16) for v in re.findall(r"0x[0-9A-F]{2}", text[text.index("{"):])]

for name, bit in (("adafruit.h", lambda x: 0x80 >> (x % 8)), ("xbm.h", lambda x: 1 << (x % 8))):
    data = values(name)
    assert len(data) == stride * height, name
    for y in range(height):
        for x in range(width):
            assert bool(data[y * stride + x // 8] & bit(x)) == black[y][x], (name, x, y)
        for x in range(width, stride * 8):
            assert not data[y * stride + x // 8] & bit(x), (name, "padding", x, y)
# Pillow reads an XBM's set bits as 1.
xbm = Image.open("picture.xbm")
assert xbm.size == bmp.size
assert all((xbm.getpixel((x, y)) != 0) == black[y][x] for y in range(height) for x in range(width))
PY
convert picture.xbm xbm.pbm && convert picture.bmp bmp.pbm && cmp -s xbm.pbm bmp.pbm ||
  fail "ImageMagick reads the XBM file as another picture"

strict=(-Wall -Wextra -pedantic -Werror)
for layout in mmp adafruit xbm; do
  name=$layout
  # Each file hands out the array, so that it is kept, not folded away.
  printf '#include "%s.h"\nconst unsigned char *one(void) { return %s; }\n' "$layout" "$name" >one.c
  printf '#include "%s.h"\nconst unsigned char *one(void);\nint main(void) { return one()[0] == %s[0] && %s_SIZE == sizeof %s && %s_WIDTH == 61 && %s_HEIGHT == 23 ? 0 : 1; }\n' \
    "$layout" "$name" "${name^^}" "$name" "${name^^}" "${name^^}" >two.c
  gcc -std=c89 "${strict[@]}" one.c two.c -o c89 && ./c89 || fail "$layout.h as C89"
  g++ -std=c++11 "${strict[@]}" -x c++ one.c -x c++ two.c -o cxx && ./cxx || fail "$layout.h as C++"
  avr-gcc -mmcu=atmega328p -Os -std=c89 "${strict[@]}" -c one.c -o avr.o || fail "$layout.h under avr-gcc"
  avr-objdump -t avr.o | grep -q "\.progmem.* $name\$" || fail "$layout.h is not in .progmem on AVR"
  sdcc -mmcs51 --std-c89 -c one.c -o one.rel 2>sdcc.log || { cat sdcc.log; fail "$layout.h under SDCC"; }
  grep -q '^A CSEG\|^A CONST' one.rel || fail "SDCC put $layout.h in no code memory"
done
echo "the headers hold the BMP's pixels in each layout, and compile as C89, C++, for AVR and SDCC"
