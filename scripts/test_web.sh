#!/usr/bin/env bash
# Builds the browser page with Emscripten and runs its tests in Chromium,
# comparing the page with the native talvorin of the given build folder.
# Usage: scripts/test_web.sh NATIVE_BUILD_FOLDER   (for example build/test-g++)
set -euo pipefail
cd "$(dirname "$0")/.."
native="$(realpath "${1:?usage: scripts/test_web.sh NATIVE_BUILD_FOLDER}")/talvorin"
if [[ ! -x $native ]]; then
  echo "test_web.sh: no talvorin in $1" >&2
  exit 1
fi

# Chromium without its recommends; the IPA font so that Japanese renders;
# ImageMagick for the test pictures; gcc checks the declaration.
bash scripts/install_missing.sh --no-install-recommends \
  emscripten chromium fonts-ipafont-gothic imagemagick nodejs gcc
# npm may come with nodejs itself; the Debian package is only the fallback.
command -v npm >/dev/null || bash scripts/install_missing.sh --no-install-recommends npm

cmake --preset web
cmake --build --preset web
(cd web && npm ci --no-audit --no-fund)
(cd web && TALVORIN_NATIVE="$native" node --test tests/)
