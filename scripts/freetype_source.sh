#!/usr/bin/env bash
# Unpacks Debian's source of the FreeType that is installed (libfreetype6)
# into FOLDER, for the page's text panel: built from it, the page renders
# fonts as the native talvorin-font does. Adds the deb-src lines of
# Debian's own sources when apt has none. Does nothing when FOLDER holds it.
# Usage: scripts/freetype_source.sh FOLDER
set -euo pipefail
folder=$(realpath -m "${1:?usage: scripts/freetype_source.sh FOLDER}")
cd "$(dirname "$0")/.."
bash scripts/install_missing.sh --no-install-recommends libfreetype-dev dpkg-dev
version=$(dpkg-query -W -f='${Version}' libfreetype6)
stamp="$folder/.debian-version"
if [[ -f $stamp && $(cat "$stamp") == "$version" ]]; then exit 0; fi

sources=/etc/apt/sources.list.d/talvorin-deb-src.sources
if ! apt-get source --print-uris "freetype=$version" >/dev/null 2>&1; then
  sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$sources"
  apt-get -o DPkg::Lock::Timeout=1200 update
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && apt-get source -qq --only-source "freetype=$version")
rm -rf "$folder"
mkdir -p "$(dirname "$folder")"
mv "$work"/freetype-*/ "$folder"
echo "$version" >"$stamp"
