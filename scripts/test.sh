#!/usr/bin/env bash
# Installs what the tests need, checks the code's formatting, runs the
# benchmarks once in their quick mode, then builds with GCC and with Clang (warnings as errors) and runs every
# test of both builds, and the GCC build's tests against the release binary
# and against talvorin.exe under Wine, the browser page in Chromium; then the
# hardening checks (sanitizers, valgrind, fuzzing) of scripts/hardening.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ clang clang-format libgtest-dev)
# The Debian package test (cpack scans dependencies with dpkg-shlibdeps and
# file) and the manual page check.
packages+=(dpkg-dev file groff-base)
# The benchmarks' quick run; llvm's archiver lets Clang optimise the
# release build across files.
packages+=(libbenchmark-dev valgrind hyperfine xxd time llvm)
# Sanitizer runtimes, libFuzzer and valgrind for scripts/hardening.sh.
packages+=(libclang-rt-14-dev valgrind)
# The documents' checks: lintian, the manual pages (Japanese too), the image
# recipes and the flash examples' three toolchains.
packages+=(lintian man-db locales imagemagick netpbm gcc-avr avr-libc sdcc gcc-arm-none-eabi binutils-arm-none-eabi)
# The firmware examples run in emulation (tests/panel/panel_test.sh) and
# the Arduino library's example compiled with Debian's Arduino core.
packages+=(gcc simavr libsimavr-dev libsimavrparts1 qemu-system-arm arduino-core-avr python3-pil unzip)
bash scripts/install_missing.sh --no-install-recommends "${packages[@]}"

bash scripts/check_format.sh

bash bench/run.sh --quick build

for compiler in g++ clang++; do
  build="build/test-${compiler}"
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_BUILD_TYPE=Debug -DTALVORIN_WERROR=ON
  cmake --build "$build" -j "$(nproc)"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
done

# The firmware examples on their emulated panels (the compiled Arduino core
# kept in build/arduino-cache).
bash tests/panel/panel_test.sh build/test-g++/talvorin build

# The tests once more with the release binary that the benchmarks measured.
TALVORIN_COMMAND="$PWD/build/bench/talvorin" ctest --test-dir build/test-g++ --output-on-failure -j "$(nproc)"
# And its Debian package, the statically linked talvorin included, through lintian.
bash tests/workflow/debian_package_test.sh cpack build/bench build/bench/talvorin samples/logo.bmp

# talvorin.exe under Wine, through the GCC build's end-to-end tests.
bash scripts/test_windows.sh build/test-g++ build/windows
bash scripts/test_web.sh build/test-g++

bash scripts/hardening.sh build
