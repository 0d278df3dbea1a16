#!/bin/sh
# test-page.sh PROGRAM PAGE.1.gz: the manual page has a synopsis and every
# option that PROGRAM's --help lists, so no change to the help's layout
# leaves options out of the page unnoticed.
set -eu
fail() { echo "$2: $1" >&2; exit 1; }
help=$("$1" --help)
page=$(gzip -dc "$2" | sed 's/\\-/-/g')
printf '%s\n' "$page" | grep -q '^\.SH SYNOPSIS' || fail "no SYNOPSIS section" "$2"
options=$(printf '%s\n' "$help" | sed -n 's/^  \(--[a-z-]*\).*/\1/p')
[ -n "$options" ] || fail "$1 --help lists no option" "$2"
for option in $options; do
    printf '%s\n' "$page" | grep -qF "\\fB$option\\fR" || fail "no $option, which --help lists" "$2"
done
