#!/usr/bin/env bash
# Text on the Uno, counted in simavr: a 16-character line of misaki's
# 8-pixel font with the 1,278 characters of japanese1.txt, against a 128 x 8
# image drawn with talvorin_draw at the same y, at y = 0 and y = 3 (budgets:
# at most 3.0 and 1.36 times the image's cycles), the flash that the text
# code adds to a firmware that draws images (budget: at most 2,100 bytes)
# and the font table's size (budget: at most 12,339 bytes). Prints each
# figure with its budget and "met" or "MISSED"; exits with 1 when any is
# missed, except the flash's 2,100 bytes, not reached yet: there the run
# fails only above a ceiling a little above today's 2,456 bytes, so that
# the code cannot grow unnoticed while the target stands.
# Usage: bench/text_speed.sh TALVORIN_FONT WORK_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
font_command=$(realpath "${1:?usage: $0 TALVORIN_FONT WORK_DIR}")
work=$(realpath -m "${2:?usage: $0 TALVORIN_FONT WORK_DIR}")
mkdir -p "$work"
cd "$work"

gcc -O2 -Wall -Wextra -I/usr/include/simavr -o avr_cycles "$here/avr_cycles.c" -lsimavr
"$font_command" /usr/share/fonts/truetype/misaki/misaki_gothic.ttf --size 8 --chars-from "$here/japanese1.txt" \
  --name font -o font.h 2>/dev/null
flags=(-mmcu=atmega328p -Os -std=gnu99 -Wall -Wextra -ffunction-sections -fdata-sections -Wl,--gc-sections
  -I"$here/../draw" -I.)
avr-gcc "${flags[@]}" -o image.elf "$here/avr/text_speed.c" "$here/avr/draw.c"
avr-gcc "${flags[@]}" -DTEXT -o text.elf "$here/avr/text_speed.c" "$here/avr/draw.c"

# The marks: 2 and 4 end the image at y = 0 and 3, 3 and 5 the text.
./avr_cycles text.elf 2>/dev/null >cycles.txt
cycles() { awk -v mark="$1" '$1 == mark { print $2 }' cycles.txt; }
missed=0
verdict() {
  if awk -v value="$1" -v limit="$2" 'BEGIN { exit !(value <= limit) }'; then
    echo met
  else
    echo MISSED
    missed=1
  fi
}
for y in 0 3; do
  if [[ $y == 0 ]]; then image=$(cycles 2) text=$(cycles 3) limit=3.0; else image=$(cycles 4) text=$(cycles 5) limit=1.36; fi
  ratio=$(awk -v t="$text" -v i="$image" 'BEGIN { printf "%.3f", t / i }')
  verdict "$ratio" "$limit" >verdict.txt
  printf 'y = %d: text %6d cycles, image %6d cycles: %.2f x (budget at most %s x: %s)\n' \
    "$y" "$text" "$image" "$ratio" "$limit" "$(cat verdict.txt)"
done

# The text firmware's flash less the image firmware's, less the font table
# and what main() adds to call talvorin_text (measured as the code of main).
flash() { avr-size -A "$1" | awk '$1 == ".text" || $1 == ".data" { sum += $2 } END { print sum }'; }
main_size() { echo $((16#$(avr-nm -S "$1" | awk '$4 == "main" { print $2 }'))); }
table=$(sed -n 's/^#define FONT_SIZE \([0-9]*\)$/\1/p' font.h)
line=$(printf '%s' "今日は晴れで気温は二十三度でした" | wc -c)
added=$(($(flash text.elf) - $(flash image.elf) - table - line - 1 - ($(main_size text.elf) - $(main_size image.elf))))
printf 'flash added by the text code: %d bytes (target at most 2100: %s)\n' "$added" \
  "$(awk -v value="$added" 'BEGIN { print value <= 2100 ? "met" : "MISSED" }')"
verdict "$added" 2480 >verdict.txt
printf 'flash added by the text code: %d bytes, guarded against growth (at most 2480: %s)\n' "$added" \
  "$(cat verdict.txt)"
verdict "$table" 12339 >verdict.txt
printf 'font table: %d bytes (budget at most 12339: %s)\n' "$table" "$(cat verdict.txt)"
exit "$missed"
