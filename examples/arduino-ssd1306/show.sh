#!/usr/bin/env bash
# Shows an image converted by talvorin on an emulated panel: builds the
# sketch with build.sh, runs it in simavr with its SSD1306 model and draws
# the panel as the OLED looks into a PNG, lit pixels bright.
#
# Usage: examples/arduino-ssd1306/show.sh IMAGE.c OUT.png [PANEL_HEIGHT]
#   PANEL_HEIGHT  64 (the default) or 32
#
# Needs, besides what build.sh needs, gcc, simavr, libsimavr-dev,
# libsimavrparts1 and python3-pil. Writes OUT.png and build.sh's cache of
# the compiled Arduino core, nothing else.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
usage="usage: $0 IMAGE.c OUT.png [PANEL_HEIGHT]"
[[ $# -ge 2 && $# -le 3 ]] || { echo "$usage" >&2; exit 2; }
[[ ${3:-64} == 64 || $3 == 32 ]] || { echo "PANEL_HEIGHT is 64 or 32, not $3" >&2; exit 2; }
exec bash "$here/../../tests/panel/show_panel.sh" uno "$@"
