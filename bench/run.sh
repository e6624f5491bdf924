#!/usr/bin/env bash
# Builds the release binary with GCC (BUILD_ROOT/bench, with the
# micro-benchmarks) and with Clang (BUILD_ROOT/bench-clang), runs the
# benchmarks, then measures whole conversions of a 320 x 240 one-bit image
# by both binaries next to copying the file (cp) and dumping it as C bytes
# (xxd -i): instructions (callgrind), wall time (hyperfine) and peak memory
# (GNU time), with the default settings and with /DEC, /REV and "/NMMP /64",
# each as a ratio against its target. Wall time is taken in rounds that run
# every command once, after one untimed run; each command's ratio is the
# median of its ratios to cp (or xxd -i) within the same round, so a machine
# that slows down for a while slows both sides of a pair alike.
# Then bench/prepare.sh: talvorin-prepare against ImageMagick and Pillow;
# bench/font.sh: talvorin-font's tables against u8g2 and lv_font_conv;
# bench/text_speed.sh: text on the Uno against its budgets; and
# bench/animation.sh: animation tables and their player on the Uno.
#
#   bash bench/run.sh [BUILD_ROOT]          many rounds; fails when a
#                                           target is missed
#   bash bench/run.sh --quick [BUILD_ROOT]  few rounds, for CI: fails only
#                                           when an instruction target is
#                                           missed, as instruction counts do
#                                           not vary from run to run; wall
#                                           time and memory are reported only
# BUILD_ROOT defaults to build.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

quick=false
if [[ "${1:-}" == --quick ]]; then
  quick=true
  shift
fi
root=$(realpath -m "${1:-build}")
if $quick; then
  min_time=0.01 rounds=30 memory_runs=3
else
  min_time=0.5 rounds=500 memory_runs=9
fi

# The README's release build, once with each compiler; talvorin itself is
# the same with or without the benchmarks.
compilers=(g++ clang++)
builds=("$root/bench" "$root/bench-clang")
cmake -S . -B "${builds[0]}" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DTALVORIN_BENCHMARKS=ON >/dev/null
cmake --build "${builds[0]}" -j "$(nproc)" >/dev/null
cmake --build "${builds[0]}" -j "$(nproc)" --target make_large_picture >/dev/null
cmake -S . -B "${builds[1]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  >/dev/null
cmake --build "${builds[1]}" -j "$(nproc)" --target talvorin >/dev/null

echo "== Micro-benchmarks (g++)"
"${builds[0]}/bench/micro_benchmarks" --benchmark_min_time="$min_time"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${builds[0]}/bench/make_test_image" "$work/pic.bmp"
for i in "${!compilers[@]}"; do
  mkdir "$work/${compilers[$i]}"
  cp "${builds[$i]}/talvorin" "$work/${compilers[$i]}/"
done
cd "$work"

names=(cp "xxd -i")
commands=("cp pic.bmp out" "xxd -i pic.bmp out.h")
for compiler in "${compilers[@]}"; do
  for switches in "" " /DEC" " /REV" " /NMMP /64"; do
    names+=("talvorin$switches ($compiler)")
    commands+=("$compiler/talvorin pic.bmp$switches")
  done
done

declare -a instructions kilobytes
for i in "${!commands[@]}"; do
  read -ra words <<<"${commands[$i]}"
  instructions[i]=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "${words[@]}" 2>&1 >/dev/null |
                    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  for ((run = 0; run < memory_runs; run++)); do
    /usr/bin/time -f %M -o rss "${words[@]}" >/dev/null
    cat rss
  done >rss.all
  kilobytes[i]=$(sort -n rss.all | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
done
# One line per round: each command's seconds, in the order of commands.
for ((round = 0; round < rounds; round++)); do
  hyperfine -N --style none --warmup 1 --runs 1 --export-csv round.csv "${commands[@]}" >/dev/null 2>hyperfine.err ||
    { cat hyperfine.err >&2; exit 1; }
  awk -F, 'NR > 1 {printf "%s%s", (NR > 2 ? " " : ""), $2} END {print ""}' round.csv
done >rounds.txt
# median COLUMN [REFERENCE_COLUMN]: the median over the rounds of a
# command's seconds, or of its ratios to the reference's in the same round.
median() {
  awk -v c="$1" -v r="${2:-0}" '{print r ? $c / $r : $c}' rounds.txt | sort -g |
    awk '{v[NR] = $1} END {print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print a / b}'; }

missed=0 instructions_missed=0
# report LABEL RATIO OPERATOR LIMIT: prints RATIO against its target and
# counts a miss.
report() {
  local verdict
  verdict=$(awk -v q="$2" -v op="$3" -v l="$4" 'BEGIN {
    met = op == "<" ? q < l : q <= l
    printf "%6.3f  (target %s %.2f) %s", q, op, l, met ? "ok" : "MISSED"
  }')
  printf '  %-22s %s\n' "$1" "$verdict"
  if [[ "$verdict" == *MISSED ]]; then
    missed=$((missed + 1))
    if [[ "$1" == instructions* ]]; then instructions_missed=$((instructions_missed + 1)); fi
  fi
}

echo
echo "== Whole process, $(stat -c %s pic.bmp)-byte 320 x 240 image"
printf '  %-32s %14s %12s %10s\n' command instructions "median ms" "peak KiB"
for i in "${!names[@]}"; do
  printf '  %-32s %14s %12.3f %10s\n' "${names[$i]}" "${instructions[$i]}" \
         "$(awk -v s="$(median $((i + 1)))" 'BEGIN {print s * 1000}')" "${kilobytes[$i]}"
done
for ((i = 2; i < ${#names[@]}; i++)); do
  echo
  echo "${names[$i]}:"
  report "instructions / cp" "$(ratio "${instructions[$i]}" "${instructions[0]}")" "<=" 0.50
  report "instructions / xxd -i" "$(ratio "${instructions[$i]}" "${instructions[1]}")" "<=" 0.10
  report "wall time / cp" "$(median $((i + 1)) 1)" "<=" 1.10
  report "wall time / xxd -i" "$(median $((i + 1)) 2)" "<" 1.00
  report "peak memory / cp" "$(ratio "${kilobytes[$i]}" "${kilobytes[0]}")" "<=" 1.00
done

echo
prepare_missed=0 prepare_options=()
$quick && prepare_options=(--quick)
bash "$source_dir/bench/prepare.sh" "${prepare_options[@]}" "${builds[0]}/talvorin-prepare" \
  "${builds[0]}/tests/support/make_large_picture" || prepare_missed=1
echo
# Table sizes do not vary from run to run, so the quick run checks them too.
font_missed=0
bash "$source_dir/bench/font.sh" "${builds[0]}/talvorin-font" "$root/font-bench" || font_missed=1
echo
# Text on the Uno: simavr's cycles and the flash do not vary either.
bash "$source_dir/bench/text_speed.sh" "${builds[0]}/talvorin-font" "$root/text-bench" || font_missed=1
echo
# Animation tables' sizes and the player's flash and cycles on the Uno
# (simavr) do not vary either.
animation_missed=0
bash "$source_dir/bench/animation.sh" "${builds[0]}/bench/animation_bench" "$root/animation-bench" ||
  animation_missed=1
echo
echo "$missed target(s) missed, $instructions_missed of them instruction targets"
if ((instructions_missed > 0 || prepare_missed > 0 || font_missed > 0 || animation_missed > 0)) || { ! $quick && ((missed > 0)); }; then exit 1; fi
