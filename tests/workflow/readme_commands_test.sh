#!/usr/bin/env bash
# Runs the README's exit-status examples and docs/preview.md's from a build folder and
# docs/preparing.md's picture recipes on a PNG, a JPEG and a portrait picture, and converts
# every BMP the recipes make: each must have the panel size its name gives,
# a palette of exactly black and white, and both colours in its pixels.
# Arguments: the talvorin command, the source folder, talvorin-view,
# talvorin-prepare.
set -euo pipefail
# TALVORIN_COMMAND, as for the other tests, runs another build of talvorin.
talvorin=$(realpath "${TALVORIN_COMMAND:-$1}") source=$(realpath "$2") viewer=$(realpath "$3") prepare=$(realpath "$4")
readme=$source/README.md
docs=$source/docs

source "$(dirname "$0")/readme_support.sh"

# Exit statuses: each line ends with "echo $?" and a comment whose first
# number is the status it shows.
mkdir "$scratch/build"
cd "$scratch/build"
ln -s "$talvorin" talvorin
cp "$source/samples/logo.bmp" .
readme_commands "$readme" "From a picture to the panel" | grep 'echo \$?' >statuses || fail "no exit-status examples"
[[ $(wc -l <statuses) -eq 3 ]] || fail "$(wc -l <statuses) exit-status examples, not 3"
while IFS= read -r line; do
  expected=$(sed 's/.*# \([0-9]*\).*/\1/' <<<"$line")
  shown=$(LC_ALL=C bash -c "$line" | tail -n 1)
  [[ $shown == "$expected" ]] || fail "$line: shows $shown"
done <statuses

# The preview, of the logo.c that the examples above wrote.
ln -s "$viewer" talvorin-view
# The still pictures' examples; the animations' need a header of their own.
readme_commands "$docs/preview.md" "" | grep -v '\.h ' >preview
[[ $(wc -l <preview) -eq 3 ]] || fail "$(wc -l <preview) preview examples, not 3"
COLUMNS=80 run_commands preview >shown || fail "a preview example"
[[ $(head -c 9 logo.pbm) == $'P4\n64 20' ]] || fail "the preview's PBM"
# Each picture in half blocks under its size line, between the frame's top and bottom.
[[ $(grep -c . shown) -eq $((3 + 10 + 3 + 12)) ]] ||
  fail "the preview shows $(grep -c . shown) lines, not 3 + 10 and 3 + 12"

# The values of a converted file, one to a line, and the header's size.
values() { tr -d '\r\n' <"$1" | tr ',' '\n'; }
size_of() { values "$1" | head -n 4 | xargs printf '%d ' | awk '{ print $1 + 256 * $2 "x" $3 + 256 * $4 }'; }
# Whether a band byte is set: the pixels hold a colour shown as set bits.
any_set() { [[ $(values "$1" | tail -n +5 | grep -cv '^0x00$') -gt 0 ]]; }

# The two palette entries of a one-bit BMP, after its information header.
palette() {
  local header
  header=$(od -An -tu4 -j14 -N4 "$1" | tr -d ' ')
  od -An -tx1 -j$((14 + header)) -N8 "$1" | tr -d ' \n'
}

mkdir "$scratch/pictures"
cd "$scratch/pictures"
# The recipes run talvorin-prepare as the build folder holds it.
ln -s "$prepare" talvorin-prepare
convert logo: logo.png
convert rose: -resize 400x photo.jpg
convert logo: -rotate 90 portrait.png
# The animations' pictures: a GIF of three frames, and three frames apart.
convert -delay 10 -size 40x40 xc:white -fill black -draw 'circle 20,20 20,5' \
  \( -clone 0 -rotate 120 \) \( -clone 0 -rotate 240 \) -loop 0 spinner.gif
for frame in 1 2 3; do convert -size 24x24 xc:white -fill black -draw "rectangle 0,0 $((frame * 6)),8" "f$frame.png"; done
# A BMP whose colours are dark grey and near-white instead of black and white.
convert logo.png -resize 128x64 -threshold 50% -type bilevel BMP3:grey.bmp
printf '\x29\x29\x29\x00\xfb\xfb\xfb\x00' | dd of=grey.bmp bs=1 seek=$((14 + 40)) conv=notrunc status=none

readme_commands "$docs/preparing.md" "" >commands
[[ $(grep -c . commands) -ge 9 ]] || fail "the README gives only $(grep -c . commands) recipe lines"
checked=0
while IFS= read -r line; do
  md5sum -- *.bmp >before
  printf "%s\n" "$line" >one_line
  run_commands one_line >output || fail "$line"
  if [[ $line == *unique-colors* || $line == *ppmhist* ]]; then
    # The colour check of a good BMP lists black and white and nothing else.
    [[ $(grep -Eo '#[0-9A-F]{6}|^ +[0-9]+ +[0-9]+ +[0-9]+' output | tr -s ' ' | sed 's/^ //' | sort | tr '\n' ';') =~ ^(#000000;#FFFFFF;|0 0 0;255 255 255;)$ ]] ||
      { cat output; fail "$line lists other colours"; }
  fi
  # The BMPs that the line made or changed.
  for bmp in $(md5sum -- *.bmp | grep -vxFf before | awk '{ print $2 }'); do
    name=$(basename "$bmp" .bmp)
    [[ $(palette "$bmp") =~ ^(00000000ffffff00|ffffff0000000000)$ ]] || fail "$line: $bmp has the palette $(palette "$bmp")"
    LC_ALL=C "$talvorin" "$bmp" >console || { cat console; fail "$line: talvorin $bmp: status $?"; }
    any_set "$name.c" || fail "$line: $bmp has no black pixel"
    LC_ALL=C "$talvorin" "$bmp" /REV >console || fail "$line: talvorin $bmp /REV: status $?"
    any_set "$name.c" || fail "$line: $bmp has no white pixel"
    if [[ $name =~ _([0-9]+x[0-9]+)$ ]]; then
      [[ $(size_of "$name.c") == "${BASH_REMATCH[1]}" ]] || fail "$line: $bmp is $(size_of "$name.c")"
    fi
    checked=$((checked + 1))
  done
done <commands
((checked >= 10)) || fail "the recipes made only $checked BMPs"

# What the README says of a grey palette: it converts to all zeros.
LC_ALL=C "$talvorin" grey.bmp >console || fail "talvorin grey.bmp: status $?"
any_set grey.c && fail "grey.bmp: some bits are set"
echo "the README's exit statuses hold, and its recipes made $checked BMPs that talvorin converts"
