#!/usr/bin/env bash
# Installs the Debian package built from BUILD (default: build, configured
# already) on this machine and uses every feature of the installed programs as
# a user would, under Xvfb with a window manager at 1024 x 768: starts vek from
# the desktop entry's command on a project, lets it plan, opens the print
# preview, exports a PDF, a workbook and bar tags from the File menu, and runs
# both command lines in every format. Each step that loads a module (planner,
# preview, workbook, tags, documents, SVG) is checked by what it wrote, and
# screenshots of the windows are left in OUT (default: a new folder in /tmp).
# Run by hand: it installs system-wide. Needs xdotool, xwd and ImageMagick for
# driving and seeing the window; installs them when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-$(mktemp -d /tmp/vek-installed.XXXXXX)}
mkdir -p "$out"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
tools=(xdotool x11-apps imagemagick xvfb openbox)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "try: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --build "$build" -j2
rm -f "$build"/vek_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$PWD/$build"/vek_*.deb)
echo "try: apt install $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "$deb" >/dev/null

failed=0
pass() { echo "  ok   $*"; }
fail() { echo "  FAIL $*"; failed=1; }
# A file that is there and not empty, of the kind `file` names.
made() {
    local path=$1 kind=$2 what=$3
    if [ -s "$path" ] && file -b "$path" | grep -qi "$kind"; then pass "$what"; else fail "$what ($path)"; fi
}

echo "try: the command lines, as installed"
for program in vek vek-cutlist vek-schedule; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] && pass "$program is /usr/bin/$program" || fail "$program not installed"
    man -w "$program" >/dev/null 2>&1 && pass "man $program" || fail "no manual page for $program"
done
beam=(--detail 5 --spans 900,900,900,900,900,900,900 --supports 40,40,40,40,40,40,40,40 --splice 80 --depth 60)
for format in table csv json; do
    vek-cutlist "${beam[@]}" --format "$format" >"$out/cutlist.$format" && [ -s "$out/cutlist.$format" ] &&
        pass "vek-cutlist --format $format" || fail "vek-cutlist --format $format"
done
for format in svg pdf png; do
    vek-cutlist "${beam[@]}" --format "$format" --output "$out/cutlist.$format" || true
done
made "$out/cutlist.svg" "SVG" "vek-cutlist --format svg (the SVG module)"
made "$out/cutlist.pdf" "PDF" "vek-cutlist --format pdf"
made "$out/cutlist.png" "PNG" "vek-cutlist --format png"
vek-cutlist "${beam[@]}" --format dxf --output "$out/cutlist.dxf" || true
grep -q '^AC1015' "$out/cutlist.dxf" 2>/dev/null && pass "vek-cutlist --format dxf" || fail "vek-cutlist --format dxf"

project="$out/floor.vek"
vek-schedule --new >"$project"
for format in table csv json; do
    vek-schedule "$project" --format "$format" >"$out/schedule.$format" && [ -s "$out/schedule.$format" ] &&
        pass "vek-schedule --format $format" || fail "vek-schedule --format $format"
done
grep -q '"patterns"' "$out/schedule.json" && pass "vek-schedule planned (the planner module)" || fail "no stock plan in the JSON"
vek-schedule "$project" --format pdf --output "$out/schedule.pdf" || true
vek-schedule "$project" --format bvbs --output "$out/schedule.abs" || true
vek-schedule "$project" --format tags --output "$out/tags.pdf" || true
vek-schedule "$project" --format xlsx --output "$out/schedule.xlsx" || true
vek-schedule "$project" --format ifc --output "$out/schedule.ifc" || true
vek-schedule "$project" --format dxf --output "$out/schedule.dxf" || true
made "$out/schedule.pdf" "PDF" "vek-schedule --format pdf (the documents module)"
made "$out/schedule.abs" "text" "vek-schedule --format bvbs"
made "$out/tags.pdf" "PDF" "vek-schedule --format tags (the tags module)"
made "$out/schedule.xlsx" "Excel\|Zip\|OOXML" "vek-schedule --format xlsx (the workbook module)"
head -1 "$out/schedule.ifc" 2>/dev/null | grep -q '^ISO-10303-21;' && pass "vek-schedule --format ifc" ||
    fail "vek-schedule --format ifc"
grep -q '^AC1015' "$out/schedule.dxf" 2>/dev/null && pass "vek-schedule --format dxf" || fail "vek-schedule --format dxf"

echo "try: the window, started as the desktop entry starts it"
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/*vek*.desktop | head -1)
[ -n "$exec_line" ] && pass "desktop entry: Exec=$exec_line" || fail "no desktop entry"
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
sleep 1
openbox >/dev/null 2>&1 &
wm=$!
cleanup() { kill "${app:-}" "$wm" "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
sleep 1
shot() { xwd -root -silent | convert xwd:- "$out/$1.png"; }
keys() { xdotool key --delay 120 "$@"; sleep 1; }
# Types a file name into the save dialog that is open and accepts it.
save_as() {
    sleep 1.5
    xdotool key --delay 60 ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 3
}

command=${exec_line//%f/$project}
# shellcheck disable=SC2086 # the desktop entry's command, split as a launcher splits it
$command >"$out/vek.log" 2>&1 &
app=$!
if xdotool search --sync --onlyvisible --name "Vek schedule" >/dev/null; then pass "vek opened the project"; else fail "no schedule window"; fi
sleep 4  # the plan starts 300 ms after the project is shown
window=$(xdotool search --onlyvisible --name "Vek schedule" | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
shot window
keys ctrl+p
sleep 3
shot preview
xdotool search --onlyvisible --name "preview" >/dev/null 2>&1 && pass "print preview shown (the preview module)" ||
    fail "no print preview window"
keys Escape
xdotool windowactivate --sync "$window" 2>/dev/null || true
keys alt+f d
save_as "$out/window.pdf"
made "$out/window.pdf" "PDF" "File > Export PDF"
keys alt+f e w
save_as "$out/window.xlsx"
made "$out/window.xlsx" "Excel\|Zip\|OOXML" "File > Export > Workbook"
keys alt+f e t
save_as "$out/window-tags.pdf"
made "$out/window-tags.pdf" "PDF" "File > Export > Bar tags"
shot after
kill -0 "$app" 2>/dev/null && pass "vek still running after every feature" || fail "vek ended"
if grep -qi "module\|cannot load" "$out/vek.log"; then fail "vek said: $(grep -i 'module\|cannot load' "$out/vek.log" | head -3)"; fi

echo "try: screenshots and files in $out"
[ $failed -eq 0 ] && echo "try: the installed package works" || echo "try: the installed package FAILS"
exit $failed
