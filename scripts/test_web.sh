#!/usr/bin/env bash
# Builds the browser page with Emscripten and runs its tests in Chromium,
# comparing the page with the native talvorin, talvorin-prepare and
# talvorin-font of a Linux build. The page's FreeType is built from Debian's
# source package, unpacked into the web build folder.
# Usage: scripts/test_web.sh LINUX_BUILD [WEB_BUILD]
# Both folders are configured and built here as far as needed (WEB_BUILD
# defaults to the preset's build/web).
set -euo pipefail
cd "$(dirname "$0")/.."
linux_build=$(realpath -m "${1:?usage: scripts/test_web.sh LINUX_BUILD [WEB_BUILD]}")
build=$(realpath -m "${2:-build/web}")

# Chromium without its recommends; the IPA font so that Japanese renders;
# ImageMagick and img2webp (webp) for the test pictures; gcc checks the
# declaration; the decoders' -dev packages for the native talvorin-prepare
# compared with, and FreeType's, without which the Linux build does not
# configure; the Arduino core, the IDE's build engine, simavr and Pillow
# run the downloaded sketch; the fonts go through talvorin-font, and
# python3 reads glibc's JIS conversions for the page.
bash scripts/install_missing.sh --no-install-recommends \
  emscripten chromium fonts-ipafont-gothic imagemagick webp nodejs gcc \
  pkg-config libpng-dev libjpeg-dev libwebp-dev libfreetype-dev \
  arduino-core-avr arduino-builder arduino-ctags gcc-avr avr-libc simavr libsimavr-dev libsimavrparts1 python3 python3-pil \
  fonts-misaki xfonts-efont-unicode xfonts-shinonome
# npm may come with nodejs itself; the Debian package is only the fallback.
command -v npm >/dev/null || bash scripts/install_missing.sh --no-install-recommends npm

cmake -S . -B "$linux_build"
cmake --build "$linux_build" -j "$(nproc)" --target talvorin talvorin-prepare talvorin-font
bash scripts/freetype_source.sh "$build/freetype-source"
cmake --preset web -B "$build"
cmake --build "$build" -j "$(nproc)" --target talvorin_page
cd web
npm ci --no-audit --no-fund
TALVORIN_NATIVE="$linux_build/talvorin" TALVORIN_PREPARE_NATIVE="$linux_build/talvorin-prepare" \
  TALVORIN_FONT_NATIVE="$linux_build/talvorin-font" TALVORIN_PAGE="$build/web/talvorin.html" node --test tests/
