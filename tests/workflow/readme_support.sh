# shellcheck shell=bash
# Sourced by the tests that run the README's commands: fail, a scratch
# folder removed at the end, and the README's commands.

fail() {
  echo "FAILED: $*"
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The lines of the ```sh blocks (or those of another language) in the
# section with the heading of a README or a document of docs/, or in the
# whole document when the heading is empty.
readme_commands() { # document, heading[, language]
  awk -v heading="## $2" -v whole="${2:+no}" -v fence="\`\`\`${3:-sh}" '
    BEGIN { inside = whole == "" }
    /^## / && whole != "" { inside = $0 == heading; next }
    inside && $0 == fence { block = 1; next }
    block && /^```$/ { block = 0; next }
    inside && block' "$1"
}

# Runs each command line in the current folder; fails on the first that
# fails or that hangs (sdcc, for one, can take very long over a large array
# in RAM).
run_commands() { # file of command lines
  local line
  while IFS= read -r line; do
    timeout 300 bash -c "set -eo pipefail; $line" || { echo "FAILED: $line"; return 1; }
  done <"$1"
}
