#!/usr/bin/env bash
# Runs talvorin-prepare.exe under Wine (set up by the caller) over pictures
# made here, and compares its BMPs with the Linux command's.
# Usage: tests/windows/prepare_test.sh LINUX_PREPARE WINDOWS_PREPARE_EXE
set -euo pipefail
linux=$(realpath "${1:?usage: prepare_test.sh LINUX_PREPARE WINDOWS_PREPARE_EXE}")
windows=$(realpath "${2:?usage: prepare_test.sh LINUX_PREPARE WINDOWS_PREPARE_EXE}")
work=$(mktemp -d)
trap 'chattr -i "$work/readonly.bmp" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Partial alpha, a palette, grey with a gamma chunk, a transparent GIF colour,
# a GIF frame smaller than its screen, a 24-bit BMP; a JPEG stored on its side
# with EXIF orientation 6; a PNG of 108 megapixels; a PNG cut short.
convert -size 40x30 xc:none -fill red -draw 'circle 20 15 20 3' \
  -fill 'rgba(0,0,255,0.5)' -draw 'rectangle 0 0 15 10' alpha.png
convert -size 40x30 gradient:red-blue -colors 16 PNG8:palette.png
convert -size 40x30 gradient:white-black grey.png
convert -size 40x30 xc:white -fill black -draw 'circle 20 15 20 3' -transparent white transparent.gif
convert -size 10x10 xc:black -repage 40x30+5+5 placed.gif
convert alpha.png -background yellow -flatten -type truecolor BMP3:true.bmp
convert -size 40x30 gradient:white-black plain.jpg
/usr/bin/python3 - <<'PY'
import struct, zlib
from PIL import Image
picture = Image.open("alpha.png").convert("RGB")
exif = Image.Exif()
exif[0x0112] = 6
picture.save("turned.jpg", exif=exif, quality=95)
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
# A whole, valid picture: the system's decoder may decode before it is asked to.
width, height = 12000, 9000
rows = zlib.compressobj(9)
data = b"".join(rows.compress(b"\0" * (width * 4 + 1)) for _ in range(height)) + rows.flush()
header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
with open("huge.png", "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data) + chunk(b"IEND", b""))
PY
head -c 200 alpha.png >cut.png

# Lossless pictures: the same BMP, byte for byte, with and without dithering
# and on either background.
lossless=(alpha.png palette.png grey.png transparent.gif placed.gif true.bmp)
for picture in "${lossless[@]}"; do
  for options in "" "--dither floyd-steinberg" "--background black --threshold 100"; do
    # shellcheck disable=SC2086 # the options are words
    "$linux" "$picture" $options -o linux.bmp >/dev/null 2>&1 || fail "Linux: $picture $options"
    # shellcheck disable=SC2086
    wine "$windows" "$picture" $options -o windows.bmp </dev/null >/dev/null 2>&1 || fail "Wine: $picture $options"
    cmp -s linux.bmp windows.bmp || fail "$picture $options: the BMPs differ"
    rm -f linux.bmp windows.bmp
  done
done

# A JPEG: decoded, and turned as its EXIF block says (width and height
# from the BMP's header).
size() { od -An -tu4 -j18 -N8 "$1" | xargs; }
for case in "plain.jpg 40 30" "turned.jpg 30 40"; do
  read -r picture width height <<<"$case"
  wine "$windows" "$picture" -o windows.bmp </dev/null >/dev/null 2>&1 || fail "Wine: $picture"
  [[ -f windows.bmp && $(size windows.bmp) == "$width $height" ]] || fail "$picture: not $width x $height"
  rm -f windows.bmp
done

# Failures: the status, and no BMP left behind.
for case in "2 alpha.png --bogus" "2 alpha.png --size 400x10" "1 cut.png" "1 huge.png" "1 missing.png"; do
  read -r expected arguments <<<"$case"
  status=0
  # shellcheck disable=SC2086
  wine "$windows" $arguments -o out.bmp </dev/null >/dev/null 2>&1 || status=$?
  [[ $status == "$expected" ]] || fail "$arguments: status $status, not $expected"
  [[ ! -e out.bmp ]] || fail "$arguments: left out.bmp behind"
  rm -f out.bmp
done

# The picture refused for its size, not as corrupt.
message=$(LC_ALL=C wine "$windows" huge.png -o out.bmp </dev/null 2>&1 >/dev/null || true)
[[ $message == *"too large"* ]] || fail "huge.png: not refused as too large"
rm -f out.bmp

# Messages in either language, each with the reason from the system's own
# error number: English in the C locale, Japanese in CP932 in the caller's.
expect_message() {
  local locale=$1 expected=$2 message
  shift 2
  message=$(LC_ALL=$locale wine "$windows" "$@" </dev/null 2>&1 >/dev/null || true)
  message=${message%$'\r'}
  [[ $locale == C ]] || expected=$(iconv -f UTF-8 -t CP932 <<<"$expected")
  [[ $message == "$expected"* ]] || fail "$*: \"$message\", not \"$expected\""
}
expect_message C "no/out.bmp: cannot write (no such folder)" alpha.png -o no/out.bmp
expect_message "$LC_ALL" "no/out.bmp: 書き込めません (フォルダがありません)" alpha.png -o no/out.bmp
expect_message C "a?b.bmp: cannot write (not a valid file name)" alpha.png -o 'a?b.bmp'
expect_message C "cut.png: corrupt or truncated picture" cut.png -o out.bmp
expect_message "$LC_ALL" "cut.png: 画像が壊れているか途中で切れています" cut.png -o out.bmp
[[ ! -e out.bmp && ! -e no ]] || fail "a failed run left a file behind"
# Wine lets root past a file's mode: an immutable file stands for a
# read-only one, and stays as it was.
printf old >readonly.bmp
if chattr +i readonly.bmp 2>/dev/null; then
  expect_message C "readonly.bmp: cannot write (permission denied)" alpha.png -o readonly.bmp
  expect_message "$LC_ALL" "readonly.bmp: 書き込めません (アクセスが拒否されました)" alpha.png -o readonly.bmp
  chattr -i readonly.bmp
  [[ $(cat readonly.bmp) == old ]] || fail "readonly.bmp was written over"
else
  echo "SKIP: no immutable files here (chattr +i), so no read-only output is tried"
fi
# An unsupported BMP (compression 9) is told from a damaged one, in English
# and in the caller's Japanese (CP932).
/usr/bin/python3 -c 'b = bytearray(open("true.bmp", "rb").read()); b[30] = 9; open("unsupported.bmp", "wb").write(b)'
message=$(LC_ALL=C wine "$windows" unsupported.bmp -o out.bmp </dev/null 2>&1 >/dev/null || true)
[[ $message == *"unsupported picture (the BMP compression 9 is not supported)"* ]] ||
  fail "unsupported.bmp: not refused as unsupported: $message"
message=$(wine "$windows" unsupported.bmp -o out.bmp </dev/null 2>&1 >/dev/null | iconv -f CP932 -t UTF-8 || true)
[[ $message == *"対応していない画像です"* ]] || fail "unsupported.bmp: not refused as unsupported in Japanese"
rm -f out.bmp

((failures == 0)) || exit 1
echo "talvorin-prepare.exe: all cases passed"
