#!/usr/bin/env bash
# Cross-builds talvorin.exe, talvorin-prepare.exe, talvorin-view.exe and the
# Windows zip with MinGW-w64, checks talvorin.exe's version record, and runs
# the end-to-end tests of a Linux build against it under Wine, then
# talvorin-prepare.exe against the Linux one, then the README's Windows
# commands from the unpacked zip against the Linux programs.
# Usage: scripts/test_windows.sh LINUX_BUILD [WINDOWS_BUILD [WEB_BUILD]]
# The folders are configured and built here as far as needed (WINDOWS_BUILD
# and WEB_BUILD default to the presets' build/windows and build/web; the
# zip takes the page from WEB_BUILD).
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$(realpath -m "${1:?usage: scripts/test_windows.sh LINUX_BUILD [WINDOWS_BUILD [WEB_BUILD]]}")
build=$(realpath -m "${2:-build/windows}")
web_build=$(realpath -m "${3:-build/web}")

# With their recommendations: what Wine needs to set up a fresh prefix.
bash scripts/install_missing.sh g++-mingw-w64-x86-64-posix wine wine64 python3-pefile locales
# The page and the manual pages in HTML for the zip; its test's picture.
bash scripts/install_missing.sh --no-install-recommends emscripten mandoc imagemagick

cmake -S . -B "$linux_build"
cmake --build "$linux_build" -j "$(nproc)" --target end_to_end_tests talvorin talvorin-prepare talvorin-view
bash scripts/freetype_source.sh "$web_build/freetype-source"
cmake --preset web -B "$web_build"
cmake --build "$web_build" -j "$(nproc)" --target talvorin_page
cmake --preset windows -B "$build" -DTALVORIN_WERROR=ON -DTALVORIN_PAGE="$web_build/web/talvorin.html"
cmake --build "$build" -j "$(nproc)" --target talvorin talvorin_launch talvorin-prepare talvorin-view windows_zip
# Debian's python3-pefile belongs to the system's Python, whatever else is on PATH.
release=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
/usr/bin/python3 tests/windows/version_record_test.py "$build/talvorin.exe" "$release"

# A Japanese locale whose character set Wine knows as CP932: the ANSI code
# page is 932 and file names and arguments keep their CP932 bytes between
# Linux and the program, as on a Japanese Windows.
locale_dir=$build/locale
if [[ ! -d $locale_dir/ja_JP.CP932 ]]; then
  mkdir -p "$locale_dir"
  zcat /usr/share/i18n/charmaps/WINDOWS-31J.gz | sed 's/^<code_set_name> .*/<code_set_name> CP932/' \
    >"$locale_dir/cp932.charmap"
  localedef -i ja_JP -f "$locale_dir/cp932.charmap" "$locale_dir/ja_JP.CP932"
fi

wine_env=(env LOCPATH="$locale_dir" LC_ALL=ja_JP.CP932 WINEPREFIX="$build/wine" WINEDEBUG=-all
          WINEDLLOVERRIDES="mscoree,mshtml=")
# One server and Wine's own services for the whole run, started away from the
# tests' pipes: a service started by a test would hold its output open.
mkdir -p "$build/wine"
"${wine_env[@]}" wineserver -p
trap '"${wine_env[@]}" wineserver -k || true' EXIT
"${wine_env[@]}" wine wineboot </dev/null >/dev/null 2>&1

"${wine_env[@]}" TALVORIN_COMMAND="wine $build/talvorin.exe" "$linux_build/tests/end_to_end_tests"
"${wine_env[@]}" tests/windows/prepare_test.sh "$linux_build/talvorin-prepare" "$build/talvorin-prepare.exe"
"${wine_env[@]}" tests/windows/zip_test.sh "$build/talvorin-$release-windows.zip" "$linux_build" .
