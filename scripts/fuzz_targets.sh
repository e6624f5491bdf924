# shellcheck shell=bash disable=SC2034
# Sourced by scripts/hardening.sh and scripts/fuzz.sh: the fuzz targets,
# how to build them, and what each may allocate.

fuzz_targets=(bitmap command_line file_name viewer prepare font text)

# build_fuzzers DIR: configured as fuzz/README.md says, warnings as errors
# besides, and built (brought up to date when DIR is there already).
build_fuzzers() {
  cmake -S . -B "$1" -DCMAKE_CXX_COMPILER=clang++ -DTALVORIN_FUZZ=ON -DBUILD_TESTING=OFF -DTALVORIN_WERROR=ON
  cmake --build "$1" -j "$(nproc)"
}

# malloc_limit TARGET: the largest single allocation, in MiB, that is not a
# finding. Picture decoding takes memory as the result, and the formats held
# whole need it, within the 64 MiB that talvorin-prepare keeps to; the
# others read files of a few KiB and keep to 32.
malloc_limit() {
  if [[ $1 == prepare ]]; then echo 64; else echo 32; fi
}

# committed_folders TARGET: the target's folders of seeds and of
# regressions, one a line, the second only when it is there.
committed_folders() {
  echo "fuzz/corpus/$1"
  if [[ -d fuzz/regressions/$1 ]]; then echo "fuzz/regressions/$1"; fi
}

# committed_inputs TARGET PREFIX: the files in them, each name after the
# prefix, as libFuzzer's -seed_inputs=@FILE takes them: sorted by name, so
# that every checkout lists them alike, and separated by commas, with no
# line end, which would become part of the last name.
committed_inputs() {
  local folders
  mapfile -t folders < <(committed_folders "$1")
  find "${folders[@]}" -type f | LC_ALL=C sort | sed "s|^|$2|" | paste -sd , | tr -d '\n'
}
