#!/usr/bin/env bash
# Builds the Debian package in BUILD (default: build, configured already) and
# checks it as a packager would: lintian with no error and no warning,
# appstreamcli on the AppStream metadata and desktop-file-validate on the
# desktop entry, both as the package holds them, with not even a hint.
# Installs the three checkers first when they are missing: they are needed
# for this check only, not to build, run or test Vek, so ./setup.sh leaves
# them out (lintian alone brings some hundred packages).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

checkers=(lintian appstream desktop-file-utils)
missing=()
for p in "${checkers[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "check: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --build "$build" -j2
rm -f "$build"/vek_*.deb
(cd "$build" && cpack -G DEB)
deb=$(ls "$build"/vek_*.deb)

failed=0
echo "check: lintian $deb"
lintian --fail-on error,warning "$deb" || failed=1

contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
for metainfo in "$contents"/usr/share/metainfo/*.xml; do
    echo "check: appstreamcli validate ${metainfo#"$contents"}"
    # The screenshots' addresses are on the project's site, not fetched here.
    appstreamcli validate --no-net --pedantic "$metainfo" || failed=1
done
for entry in "$contents"/usr/share/applications/*.desktop; do
    echo "check: desktop-file-validate ${entry#"$contents"}"
    said=$(desktop-file-validate "$entry" 2>&1) || failed=1
    [ -z "$said" ] || { echo "$said"; failed=1; }
done

[ $failed -eq 0 ] && echo "check: $deb passes" || echo "check: $deb FAILS"
exit $failed
