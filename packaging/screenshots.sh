#!/usr/bin/env bash
# Takes the screenshots that the AppStream metadata points at: the calculator
# with a three-span beam solved as detail 5 (docs/calculator.png) and the
# schedule window on the example project (docs/schedule-window.png), from the
# programs in BUILD (default: build), in a virtual X server at 1280x960.
# Needs xvfb, xdotool and imagemagick: apt-get install xvfb xdotool imagemagick
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")

if [ -z "${VEK_SCREENSHOTS_X:-}" ]; then
    VEK_SCREENSHOTS_X=1 exec xvfb-run -a -s "-screen 0 1280x960x24" "$0" "$build"
fi

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The window named NAME, once it is shown.
window() { xdotool search --sync --onlyvisible --name "$1" | head -n 1; }
# A click at X,Y inside WINDOW.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 1; }

# The calculator: from the main menu's Vek button, the prefilled three-span
# beam solved as detail 5.
"$build/vek" > "$work/vek.log" 2>&1 &
pids+=($!)
menu=$(window '^Vek  program$')
click "$menu" 224 396
calculator=$(window '^Vek$')
click "$calculator" 573 615
sleep 3  # the caption over the drawing is spelt out letter by letter
import -window "$calculator" docs/calculator.png

# The schedule window on the example project.
"$build/vek-schedule" --new > "$work/floor.vek"
"$build/vek" "$work/floor.vek" > "$work/schedule.log" 2>&1 &
pids+=($!)
sleep 1
import -window "$(window '^Vek schedule')" docs/schedule-window.png
echo "docs/calculator.png and docs/schedule-window.png written"
