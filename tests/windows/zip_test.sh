#!/usr/bin/env bash
# Unpacks the Windows zip where README.md's "On Windows" says, runs that
# section's cmd commands through Wine's cmd as written, and compares every
# file they write from the lossless photo.png, and what they show, with
# the same commands on Linux.
# Usage: tests/windows/zip_test.sh ZIP LINUX_BUILD SOURCE
# Wine's environment (WINEPREFIX and the rest) is set up by the caller.
set -euo pipefail
zip=$(realpath "${1:?usage: zip_test.sh ZIP LINUX_BUILD SOURCE}")
linux=$(realpath "${2:?usage: zip_test.sh ZIP LINUX_BUILD SOURCE}")
source=$(realpath "${3:?usage: zip_test.sh ZIP LINUX_BUILD SOURCE}")
# shellcheck source=tests/workflow/readme_support.sh
source "$source/tests/workflow/readme_support.sh"

# Wine has no PowerShell: the unpacking is done here, from the zip and into
# the folder that the README's Expand-Archive line names.
read -r _ named _ destination < <(readme_commands "$source/README.md" "On Windows" powershell | grep '^Expand-Archive ')
[[ $named == "$(basename "$zip")" ]] || fail "the README unpacks $named, the build makes $(basename "$zip")"
[[ $destination == 'C:\talvorin' ]] || fail "unexpected destination $destination"
drive_c=$WINEPREFIX/drive_c
rm -rf "$drive_c/talvorin" "$drive_c/work"
/usr/bin/python3 -m zipfile -e "$zip" "$drive_c/talvorin"
for file in talvorin.exe talvorin-prepare.exe talvorin-view.exe talvorin.html README.md README.ja.md \
  manual/talvorin.html manual/talvorin-prepare.html manual/talvorin-view.html \
  manual/ja/talvorin.html manual/ja/talvorin-prepare.html manual/ja/talvorin-view.html; do
  [[ -s $drive_c/talvorin/$file ]] || fail "the zip has no $file"
done
grep -q 'charset="utf-8"' "$drive_c/talvorin/manual/ja/talvorin.html" || fail "the Japanese manual's character set"

readme_commands "$source/README.md" "On Windows" bat >"$scratch/commands"
grep -qx 'set PATH=%PATH%;C:\\talvorin' "$scratch/commands" || fail "no PATH line in the cmd commands"
# The same picture in both folders: a lossless PNG with grey that dithers.
mkdir "$drive_c/work" "$scratch/linux"
convert -size 160x90 gradient:white-black -fill black -draw 'circle 80 45 80 10' "$drive_c/work/photo.png"
cp "$drive_c/work/photo.png" "$scratch/linux/"

# cmd: each line as written, stopping at the first that fails.
{
  echo '@echo off'
  while IFS= read -r line; do
    printf '%s\r\nif errorlevel 1 exit /b 1\r\n' "$line"
  done <"$scratch/commands"
} >"$drive_c/work/commands.bat"
(cd "$drive_c/work" && wine cmd /c commands.bat </dev/null >"$scratch/windows.out" 2>"$scratch/windows.err") ||
  fail "the cmd commands: $(cat "$scratch/windows.err")"
rm "$drive_c/work/commands.bat"

# Linux: the same lines with the Linux programs on the PATH, in the
# caller's locale, which Wine's programs see too.
(
  cd "$scratch/linux"
  export PATH="$linux:$PATH"
  grep -v '^set PATH=' "$scratch/commands" >"$scratch/linux_commands"
  run_commands "$scratch/linux_commands" >"$scratch/linux.out" 2>"$scratch/linux.err"
) || fail "the commands on Linux"

for file in photo.bmp photo.c; do
  cmp "$scratch/linux/$file" "$drive_c/work/$file" || fail "$file differs from Linux's"
done
[[ $(ls "$drive_c/work") == $(ls "$scratch/linux") ]] ||
  fail "different files written: $(ls "$drive_c/work") and $(ls "$scratch/linux")"
for stream in out err; do
  diff <(tr -d '\r' <"$scratch/linux.$stream") <(tr -d '\r' <"$scratch/windows.$stream") ||
    fail "standard $stream differs from Linux's"
done

# Japanese file names reach the programs in CP932, as on a Japanese
# Windows: a picture named so gives photo's files, and talvorin-view shows
# the C file given itself or included.
run() { (cd "$drive_c/work" && wine "$drive_c/talvorin/$1" "${@:2}" </dev/null 2>&1); }
japanese=$(printf '\xe5\x86\x99\xe7\x9c\x9f' | iconv -f UTF-8 -t CP932)  # "photo" in kanji
cp "$drive_c/work/photo.png" "$drive_c/work/$japanese.png"
run talvorin-prepare.exe "$japanese.png" --size 128x64 --dither floyd-steinberg -o "$japanese.bmp" >/dev/null ||
  fail "talvorin-prepare.exe does not prepare a picture named in Japanese"
run talvorin.exe "$japanese.bmp" >/dev/null || fail "talvorin.exe does not convert a BMP named in Japanese"
for extension in bmp c; do
  cmp "$drive_c/work/photo.$extension" "$drive_c/work/$japanese.$extension" ||
    fail "the .$extension file named in Japanese differs"
done
printf 'const unsigned char logo[] = {\r\n#include "%s.c"\r\n};\r\n' "$japanese" >"$drive_c/work/main.c"
expected=$(run talvorin-view.exe photo.c)
[[ $expected == *"128 x 64 pixels"* ]] || fail "talvorin-view.exe does not show photo.c: $expected"
[[ $(run talvorin-view.exe "$japanese.c") == "$expected" ]] ||
  fail "talvorin-view.exe does not show a file named in Japanese"
[[ $(run talvorin-view.exe main.c) == "$expected" ]] ||
  fail "talvorin-view.exe does not follow an #include named in Japanese"
echo "The Windows zip: the README's commands give Linux's files and text"
