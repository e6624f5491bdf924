#!/usr/bin/env bash
# talvorin-prepare side by side with ImageMagick's convert and with Pillow
# doing the same job: a 4000 x 3000 photo-like JPEG fitted into 128 x 64
# and dithered by Floyd-Steinberg. The whole talvorin-prepare process is
# timed (hyperfine, medians) against the whole convert process and against
# Pillow's job alone, timed inside Debian's /usr/bin/python3. Then the peak
# memory (GNU time) of talvorin-prepare for an 8000 x 6000 JPEG.
#
#   bash bench/prepare.sh [--quick] TALVORIN_PREPARE
# Fails when a target is missed; with --quick (fewer runs, for CI) only the
# memory target counts, as wall times on a shared machine vary.
set -euo pipefail
source_dir=$(realpath "$(dirname "$0")/..")
quick=false
if [[ "${1:-}" == --quick ]]; then
  quick=true
  shift
fi
prepare=$(realpath "${1:?usage: bench/prepare.sh [--quick] TALVORIN_PREPARE [MAKE_LARGE_PICTURE]}")
maker=${2:+$(realpath "$2")}
runs=30
$quick && runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Plasma has a photo's detail at every scale; the large one is four of it.
convert -size 4000x3000 -seed 7 plasma:fractal -quality 90 photo.jpg
convert photo.jpg photo.jpg +append \( photo.jpg photo.jpg +append \) -append -quality 90 large.jpg

ours="$prepare photo.jpg --size 128x64 --dither floyd-steinberg -o ours.bmp"
# The same steps as ImageMagick's usual recipe, with no decoding hint.
theirs="convert photo.jpg -resize 128x64 -background white -gravity center -extent 128x64 \
-dither FloydSteinberg -monochrome BMP3:theirs.bmp"
hyperfine -N --style none --warmup 2 --runs "$runs" --export-csv times.csv "$ours" "$theirs" >/dev/null
# Medians of wall time; means of processor time (user and system).
mapfile -t seconds < <(awk -F, 'NR > 1 {print $4}' times.csv)
mapfile -t processor < <(awk -F, 'NR > 1 {print $5 + $6}' times.csv)
read -r pillow pillow_processor < <(/usr/bin/python3 "$source_dir/bench/pillow_prepare.py" photo.jpg pillow.bmp "$runs")

for ((run = 0; run < 3; run++)); do
  /usr/bin/time -f %M -o rss "$prepare" large.jpg --size 128x64 --dither floyd-steinberg -o large.bmp 2>/dev/null
  cat rss
done >rss.all
kilobytes=$(sort -n rss.all | sed -n 2p)

missed=0
# check LABEL VALUE LIMIT COUNTS: prints the value against its limit.
check() {
  local met
  met=$(awk -v v="$2" -v l="$3" 'BEGIN {print (v <= l) ? "ok" : "MISSED"}')
  printf '  %-40s %10.3f  (target <= %s) %s\n' "$1" "$2" "$3" "$met"
  if [[ $met == MISSED && $4 == counts ]]; then missed=$((missed + 1)); fi
}
times_count=counts
$quick && times_count=reported
milliseconds() { awk -v s="$1" 'BEGIN {print s * 1000}'; }
echo "== talvorin-prepare: 4000 x 3000 JPEG to 128 x 64, Floyd-Steinberg"
printf '  %-36s %14s %14s\n' "" "wall ms" "processor ms"
printf '  %-36s %14.1f %14.1f\n' "talvorin-prepare (whole process)" "$(milliseconds "${seconds[0]}")" \
  "$(milliseconds "${processor[0]}")"
printf '  %-36s %14.1f %14.1f\n' "convert (whole process)" "$(milliseconds "${seconds[1]}")" \
  "$(milliseconds "${processor[1]}")"
printf '  %-36s %14.1f %14.1f\n' "Pillow (the job in process)" "$(milliseconds "$pillow")" \
  "$(milliseconds "$pillow_processor")"
check "talvorin-prepare / convert" "$(awk -v a="${seconds[0]}" -v b="${seconds[1]}" 'BEGIN {print a / b}')" 0.10 \
  "$times_count"
check "talvorin-prepare / Pillow" "$(awk -v a="${seconds[0]}" -v b="$pillow" 'BEGIN {print a / b}')" 1.25 "$times_count"
check "peak MiB, 8000 x 6000 JPEG" "$(awk -v k="$kilobytes" 'BEGIN {print k / 1024}')" 64 counts

# peak_at_limit KIND WIDTH HEIGHT LIMIT: the peak MiB and the seconds of
# preparing the picture, checked against LIMIT MiB.
peak_at_limit() {
  "$maker" "$1" "$2" "$3" limit.pic
  /usr/bin/time -f "%M %e" -o stats "$prepare" limit.pic --size 128x64 -o limit.bmp 2>/dev/null
  read -r kilobytes seconds <stats
  check "peak MiB, $1 $2 x $3 ($seconds s)" "$(awk -v k="$kilobytes" 'BEGIN {print k / 1024}')" "$4" counts
}
if [[ -n "$maker" ]]; then
  echo "== talvorin-prepare at its pixel limits, to 128 x 64"
  peak_at_limit interlaced-png 10000 10000 64
  peak_at_limit progressive-grey-jpeg 10000 10000 512
  peak_at_limit progressive-420-jpeg 10000 10000 512
  peak_at_limit progressive-444-jpeg 9158 9158 512
fi
((missed == 0))
