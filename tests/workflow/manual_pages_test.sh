#!/usr/bin/env bash
# Renders each manual page as Debian's man shows it on an 80-column terminal
# (the Japanese one under ja_JP.UTF-8) and fails on any groff warning, on
# any line wider than 80 columns and on a footer without the release version.
# Arguments: the folder holding man/ as the build configured it, the
# release version.
set -euo pipefail
source=$1 version=$2

fail() {
  echo "FAILED: $*"
  exit 1
}

# man needs the locale itself to render Japanese text.
if ! locale -a | grep -ix 'ja_JP\.utf-\?8' >/dev/null; then
  localedef -i ja_JP -f UTF-8 ja_JP.UTF-8 || fail "cannot make the ja_JP.UTF-8 locale"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for page in man/talvorin.1 man/talvorin-view.1 man/talvorin-prepare.1 man/talvorin-font.1 man/ja/talvorin.1 \
  man/ja/talvorin-view.1 man/ja/talvorin-prepare.1 man/ja/talvorin-font.1; do
  language=C.UTF-8
  [[ $page == man/ja/* ]] && language=ja_JP.UTF-8
  LANG=$language LC_ALL='' MANWIDTH=80 man --warnings=w -l "$source/$page" \
    >"$scratch/page" 2>"$scratch/warnings" || fail "$page: man ended with status $?"
  [[ -s $scratch/warnings ]] && { cat "$scratch/warnings"; fail "$page: warnings"; }
  [[ $(wc -l <"$scratch/page") -gt 20 ]] || fail "$page: rendered almost nothing"
  grep -q "talvorin $version" "$scratch/page" || fail "$page: no \"talvorin $version\" in the footer"
  # Display columns: a Japanese character takes two.
  width=$(LC_ALL=C.UTF-8 wc -L <"$scratch/page")
  if ((width > 80)); then
    while IFS= read -r line; do
      (($(printf '%s' "$line" | LC_ALL=C.UTF-8 wc -L) > 80)) && printf '%s\n' "$line"
    done <"$scratch/page"
    fail "$page: a line of $width columns"
  fi
done
echo "the manual pages render cleanly within 80 columns"
