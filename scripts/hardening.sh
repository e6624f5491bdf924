#!/usr/bin/env bash
# Hardening checks: the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer, the end-to-end tests with the program under
# valgrind, and each fuzz target replaying its seeds and regressions, then
# fuzzing from a fixed seed for a fixed number of runs.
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

# One commit gives one result: libFuzzer decides alike from the same
# inputs in the same order (a folder lists in the file system's order, so
# they come as a sorted list), a fixed seed and number of runs, and
#  - allocations that lie alike, as some targets' hit counts vary with their
#    addresses: addresses kept still (setarch -R), one environment (its
#    size moves the stack), and the same arguments whatever the build
#    folder, as libFuzzer copies them to the heap first, so each run starts
#    in its scratch folder and reaches the fuzzer and the sources through
#    links;
#  - no words taken from compares (-use_cmp=0): some compare addresses;
#  - no thread watching the RSS (-rss_limit_mb=0): with one, what the
#    first inputs reach depends on when it starts;
#  - no corpus read back, or allocator purged, on a timer.
# The timeout, on the wall clock, only ends a run that hangs. The run counts
# keep the whole part to a few minutes on two cores.
source scripts/fuzz_targets.sh
declare -A fuzz_runs=([bitmap]=60000 [command_line]=100000 [file_name]=200000 [viewer]=15000 [prepare]=10000 [font]=40000
  [text]=50000)
fuzz=$root/test-fuzz
build_fuzzers "$fuzz"
for target in "${fuzz_targets[@]}"; do
  scratch="$fuzz/runs/$target"
  rm -rf "$scratch"
  mkdir -p "$scratch/corpus"
  ln -s "$fuzz/fuzz/${target}_fuzzer" "$scratch/fuzzer"
  ln -s "$PWD" "$scratch/source"
  committed_inputs "$target" source/ >"$scratch/inputs"
  (cd "$scratch" && env -i PATH=/usr/bin:/bin setarch "$(uname -m)" -R ./fuzzer -seed=1 -runs="${fuzz_runs[$target]}" -seed_inputs=@inputs \
    -use_cmp=0 -rss_limit_mb=0 -reload=0 -purge_allocator_interval=-1 -max_len=12000 -timeout=60 \
    -malloc_limit_mb="$(malloc_limit "$target")" -print_final_stats=1 -artifact_prefix=./ corpus)
done
