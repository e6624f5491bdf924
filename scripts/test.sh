#!/usr/bin/env bash
# Installs what the tests need, checks the code's formatting, runs the
# benchmarks once in their quick mode, then builds with GCC and with Clang
# (warnings as errors) and runs every test of both builds; builds Release
# with C by gcc and C++ by clang++ and runs its unit and drawing tests; runs
# the GCC build's tests against the release binary and against talvorin.exe
# under Wine, the browser page in Chromium; then the hardening checks
# (sanitizers, valgrind, fuzzing) of scripts/hardening.sh.
# Each part starts with a "=====" heading line.
set -euo pipefail
cd "$(dirname "$0")/.."

part() { printf '\n===== %s\n' "$1"; }

# Each package once, with the parts that need it. The Windows and page
# parts install what they need themselves.
packages=(cmake make g++ clang libgtest-dev)  # every build and its tests
packages+=(clang-format)  # the format check
packages+=(libbenchmark-dev hyperfine xxd time)  # the benchmarks
packages+=(valgrind)  # the benchmarks (instruction counts) and the hardening part
packages+=(llvm)  # its archiver, for Clang's release build across files in the benchmarks
packages+=(dpkg-dev file lintian)  # the Debian package tests (cpack's dpkg-shlibdeps and file, lintian)
packages+=(groff-base man-db locales)  # the manual page tests, the Japanese page too
packages+=(imagemagick netpbm)  # the README's picture recipes
packages+=(gcc-avr avr-libc sdcc gcc-arm-none-eabi binutils-arm-none-eabi)  # the flash examples
packages+=(libclang-rt-14-dev)  # the hardening part: sanitizer runtimes and libFuzzer
packages+=(gcc simavr libsimavr-dev libsimavrparts1 qemu-system-arm arduino-core-avr arduino-builder arduino-ctags python3-pil unzip)  # the firmware on emulated panels, the Arduino library's example, the Arduino IDE's build engine
packages+=(pkg-config libpng-dev libjpeg-dev libwebp-dev)  # talvorin-prepare's decoders (Pillow above for its benchmark)
packages+=(python3-freetype)  # the text on the emulated panel, against FreeType's own rendering
packages+=(libfreetype-dev fonts-misaki xfonts-efont-unicode xfonts-shinonome)  # talvorin-font, and the fonts its tests and benchmark read
part "Packages"
bash scripts/install_missing.sh --no-install-recommends "${packages[@]}"

part "Formatting"
bash scripts/check_format.sh

part "Benchmarks, quick run"
bash bench/run.sh --quick build

for compiler in g++ clang++; do
  part "Debug build and every test with $compiler"
  build="build/test-${compiler}"
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Debug -DTALVORIN_WERROR=ON
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
done

part "Release build, C by gcc and C++ by clang++"
# Optimised across files where the compilers allow, and linked whatever the mix.
build=build/test-mixed
cmake -S . -B "$build" -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DTALVORIN_WERROR=ON
cmake --build "$build" -j "$(nproc)"
"$build/tests/draw/draw_tests" --gtest_brief=1
"$build/tests/unit_tests" --gtest_brief=1

part "The firmware examples on emulated panels"
# The compiled Arduino core is kept in build/arduino-cache.
bash tests/panel/panel_test.sh build/test-g++/talvorin build

part "Every test against the release binary, and its Debian package"
# The release binary is the one that the benchmarks measured.
TALVORIN_COMMAND="$PWD/build/bench/talvorin" ctest --test-dir build/test-g++ --output-on-failure -j "$(nproc)"
# Its Debian package, the statically linked talvorin included, through lintian.
bash tests/workflow/debian_package_test.sh cpack build/bench build/bench/talvorin samples/logo.bmp

part "talvorin.exe under Wine"
bash scripts/test_windows.sh build/test-g++ build/windows

part "The browser page in Chromium"
bash scripts/test_web.sh build/test-g++

part "Hardening: sanitizers, valgrind, fuzzing"
bash scripts/hardening.sh build
