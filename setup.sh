#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Vek needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
    g++ cmake make pkg-config dpkg-dev file ccache mold help2man time xvfb openbox
    libpq-dev postgresql-15
    libgtest-dev libbenchmark-dev locales
    clang clang-format libclang-rt-14-dev
    qt6-base-dev qt6-svg-dev qt6-pdf-dev poppler-utils
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libzint-dev libzxing-dev
    python3-ezdxf librecad
    libicu-dev nlohmann-json3-dev coinor-libcbc-dev coinor-libclp-dev libxlsxwriter-dev python3-openpyxl
    liborcus-dev libreoffice-calc-nogui
    fonts-comic-neue fonts-liberation fonts-urw-base35 fonts-bebas-neue fonts-dancingscript
)
# The tests read IFC files back with web-ifc (npm), run by node. A node that
# brings its own npm (not Debian's package) serves as well.
command -v node >/dev/null && command -v npm >/dev/null || packages+=(nodejs npm)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
