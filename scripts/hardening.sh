#!/usr/bin/env bash
# Hardening checks: the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the end-to-end tests with the program under
# valgrind, and each fuzz target replaying its seeds and regressions, then
# fuzzing for a bounded time. FUZZ_SECONDS sets that time (default 60).
# Usage: scripts/hardening.sh BUILD_ROOT
# Builds what it needs in BUILD_ROOT/test-sanitize, BUILD_ROOT/test-fuzz and
# BUILD_ROOT/test-g++ (brought up to date when it is there already).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(realpath -m "${1:?usage: scripts/hardening.sh BUILD_ROOT}")
jobs="$(nproc)"

sanitize=$root/test-sanitize
cmake -S . -B "$sanitize" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DTALVORIN_WERROR=ON -DTALVORIN_SANITIZE=ON
cmake --build "$sanitize" -j "$jobs"
ctest --test-dir "$sanitize" --output-on-failure -j "$jobs"

# Any leak, even of memory still reachable at the end, or any invalid access
# changes the exit status and writes to standard error, which every
# end-to-end test checks.
plain=$root/test-g++
cmake -S . -B "$plain" -DCMAKE_BUILD_TYPE=Debug
cmake --build "$plain" -j "$jobs" --target talvorin end_to_end_tests
TALVORIN_COMMAND="valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
--errors-for-leak-kinds=all $plain/talvorin" \
  ctest --test-dir "$plain" --output-on-failure -j "$jobs" -L end_to_end

# Configured as fuzz/README.md says, warnings as errors besides.
fuzz=$root/test-fuzz
cmake -S . -B "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTALVORIN_FUZZ=ON -DBUILD_TESTING=OFF -DTALVORIN_WERROR=ON
cmake --build "$fuzz" -j "$jobs"
for target in bitmap command_line file_name viewer prepare font; do
  scratch="$fuzz/runs/$target"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  inputs=("fuzz/corpus/$target")
  [[ -d "fuzz/regressions/$target" ]] && inputs+=("fuzz/regressions/$target")
  "$fuzz/fuzz/${target}_fuzzer" -max_total_time="${FUZZ_SECONDS:-60}" -max_len=12000 -timeout=10 \
    -rss_limit_mb=2048 -malloc_limit_mb=32 -print_final_stats=1 -artifact_prefix="$scratch/" \
    "$scratch" "${inputs[@]}"
done
