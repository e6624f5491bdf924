#!/usr/bin/env bash
# Runs the talvorin-font commands of docs/text.md from a
# build folder: each writes what its comment says, or shows its status.
# Arguments: talvorin-font, the source folder.
set -euo pipefail
font_command=$(realpath "$1") source=$(realpath "$2")
source "$source/tests/workflow/readme_support.sh"

mkdir "$scratch/build"
ln -s "$source/bench" "$scratch/bench"
cd "$scratch/build"
ln -s "$font_command" talvorin-font
readme_commands "$source/docs/text.md" "" | grep '^\./talvorin-font ' >commands || fail "no commands"
[[ $(wc -l <commands) -eq 3 ]] || fail "$(wc -l <commands) talvorin-font commands, not 3"
while IFS= read -r line; do
  shown=$(bash -c "$line" 2>errors | tail -n 1)
  if [[ $line == *'echo $?'* ]]; then
    [[ $shown == "$(sed 's/.*# \([0-9]*\).*/\1/' <<<"$line")" ]] || fail "$line: shows $shown"
    quoted=$(sed 's/.*"\(.*\)".*/\1/' <<<"$line")
    grep -qF "$quoted" errors || fail "$line: says $(cat errors)"
  fi
done <commands
bytes=$(sed -n 's/.*misaki_gothic_8.h, \([0-9]*\) bytes.*/\1/p' commands)
grep -qx "#define MISAKI_GOTHIC_8_SIZE $bytes" misaki_gothic_8.h || fail "misaki_gothic_8.h is not $bytes bytes"
grep -q '^static const unsigned char text16\[TEXT16_SIZE\]' text16.h || fail "no text16 array in text16.h"
echo "the README's talvorin-font commands do what they say"
