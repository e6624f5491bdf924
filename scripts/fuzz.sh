#!/usr/bin/env bash
# A fuzz campaign for exploring, beside the fixed runs of the test command:
# each target in turn for its share of the minutes, from a seed of the
# clock, on a corpus kept from one campaign to the next. What it finds lands
# in a folder of this campaign's own.
# Usage: scripts/fuzz.sh MINUTES [BUILD_DIR]   (BUILD_DIR: build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/fuzz.sh MINUTES [BUILD_DIR]}
[[ $minutes =~ ^[1-9][0-9]*$ ]] || {
  echo "MINUTES must be a whole number above 0" >&2
  exit 2
}
build=$(realpath -m "${2:-build/fuzz}")
source scripts/fuzz_targets.sh
build_fuzzers "$build"

seconds=$((minutes * 60 / ${#fuzz_targets[@]}))
((seconds > 0)) || seconds=1
findings=$build/campaign/findings/$(date -u +%Y%m%dT%H%M%SZ)
for target in "${fuzz_targets[@]}"; do
  corpus=$build/campaign/corpus/$target
  mkdir -p "$corpus" "$findings/$target"
  mapfile -t inputs < <(committed_folders "$target")
  echo "===== $target: $seconds s"
  # A finding ends this target's share; the others still get theirs.
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len=12000 -timeout=60 -rss_limit_mb=2048 \
    -malloc_limit_mb="$(malloc_limit "$target")" -print_final_stats=1 -artifact_prefix="$findings/$target/" \
    "$corpus" "${inputs[@]}" || true
done

# Slow inputs are reported, not findings.
mapfile -t found < <(find "$findings" -type f ! -name 'slow-unit-*' | LC_ALL=C sort)
if ((${#found[@]} == 0)); then
  echo "Nothing found in $minutes min."
  exit 0
fi
echo "Found (crash, leak, timeout or out of memory):"
printf '  %s\n' "${found[@]}"
cat <<TEXT
Each file is named by the kind of finding, and lies in the folder of its
target. To keep one as a regression, see that it fails on its own:
  $build/fuzz/TARGET_fuzzer FILE
mend the fault, see that it passes now, and add the file under a name that
says what it found:
  cp FILE fuzz/regressions/TARGET/what-it-found
The test command replays fuzz/regressions/TARGET from then on.
TEXT
exit 1
