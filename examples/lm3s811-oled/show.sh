#!/usr/bin/env bash
# Shows an image converted by talvorin on an emulated panel: builds the
# firmware with build.sh, runs it on QEMU's lm3s811evb and draws the board's
# 96 x 16 OLED as it looks into a PNG, lit pixels bright.
#
# Usage: examples/lm3s811-oled/show.sh IMAGE.c OUT.png
#
# Needs, besides what build.sh needs, qemu-system-arm and python3-pil.
# Writes OUT.png, nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ $# -eq 2 ]] || { echo "usage: $0 IMAGE.c OUT.png" >&2; exit 2; }
exec bash "$here/../../tests/panel/show_panel.sh" lm3s811 "$@"
