#!/usr/bin/env bash
# Flash taken by the japanese1 glyph set (printable ASCII, U+3040 to U+30FF
# and 1,006 common kanji, as far as each font has them): talvorin-font's
# table against its budget, u8g2's font and lv_font_conv's binary font.
# u8g2 is in neither Debian nor npm: its figures are constants, measured
# with its bdfconv on the same set. lv_font_conv 1.5.3 comes from npm
# (bench/lv_font_conv, locked) and reads TrueType and OpenType only, so it
# is measured on misaki alone, one bit a pixel, with its compression.
#
#   bash bench/font.sh TALVORIN_FONT WORK_DIR
# WORK_DIR keeps lv_font_conv's installation between runs. Fails when a
# table is over its budget.
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
usage="usage: bench/font.sh TALVORIN_FONT WORK_DIR"
font_command=$(realpath "${1:?$usage}")
work=$(realpath -m "${2:?$usage}")
characters=$source_dir/bench/japanese1.txt
misaki=/usr/share/fonts/truetype/misaki/misaki_gothic.ttf
efont=/usr/share/fonts/X11/misc/b16.pcf.gz

# npm may come with nodejs itself; the Debian package is only the fallback.
command -v npm >/dev/null || bash "$source_dir/scripts/install_missing.sh" --no-install-recommends npm
mkdir -p "$work/lv_font_conv"
cp "$source_dir/bench/lv_font_conv/package.json" "$source_dir/bench/lv_font_conv/package-lock.json" "$work/lv_font_conv/"
if [[ ! -x $work/lv_font_conv/node_modules/.bin/lv_font_conv ]]; then
  (cd "$work/lv_font_conv" && npm ci --no-audit --no-fund >/dev/null)
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# table FONT SIZE: "bytes glyphs" of talvorin-font's table.
table() {
  "$font_command" "$1" --size "$2" --chars-from "$characters" -o "$scratch/table.h" 2>/dev/null
  local bytes glyphs
  bytes=$(sed -n 's/^#define [A-Z0-9_]*_SIZE \([0-9]*\)$/\1/p' "$scratch/table.h")
  glyphs=$(sed -n '1s/.* \([0-9]*\) characters,.*/\1/p' "$scratch/table.h")
  echo "$bytes $glyphs"
}

"$work/lv_font_conv/node_modules/.bin/lv_font_conv" --font "$misaki" --size 8 --bpp 1 --format bin \
  --symbols "$(tr -d '\n' <"$characters")" -o "$scratch/misaki.bin" >/dev/null
lvgl_misaki=$(stat -c %s "$scratch/misaki.bin")

read -r misaki_bytes misaki_glyphs < <(table "$misaki" 8)
read -r efont_bytes efont_glyphs < <(table "$efont" 16)

missed=0
row() { # name glyphs bytes budget u8g2 lv_font_conv
  local verdict=ok
  (($3 <= $4)) || { verdict=MISSED; missed=$((missed + 1)); }
  printf '  %-22s %7s %9s %8s %-7s %7s %13s  %s\n' "$1" "$2" "$3" "$4" "$verdict" "$5" "$6" \
    "$(awk -v a="$3" -v b="$2" 'BEGIN {printf "%.1f bytes a glyph", a / b}')"
}
echo "== Font tables for japanese1 ($(tr -d '\n' <"$characters" | wc -m) characters in the list), bytes"
printf '  %-22s %7s %9s %8s %-7s %7s %13s\n' font glyphs talvorin budget "" u8g2 lv_font_conv
row "misaki_gothic 8 px" "$misaki_glyphs" "$misaki_bytes" 12800 18220 "$lvgl_misaki"
row "efont b16 16 px" "$efont_glyphs" "$efont_bytes" 42000 47017 "-"
((missed == 0))
