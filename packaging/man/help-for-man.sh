#!/bin/sh
# Runs "$VEK_PROGRAM --help" and hands it to help2man in the shape help2man
# reads: each synopsis on one "Usage:" or "or:" line, then "Options:" over
# the option rows. The words are the program's own; only the lines are joined.
set -eu
[ "${1-}" = --help ] || { echo "help-for-man.sh: only --help is asked for" >&2; exit 2; }
help=$("$VEK_PROGRAM" --help)
printf '%s\n' "$help" | awk '
    NR == 1 { sub(/^usage:/, "Usage:"); synopsis = $0; program = $2; next }
    options { print; next }
    /^  -/ { print synopsis; print ""; print "Options:"; print; options = 1; next }
    {
        line = $0
        sub(/^ +/, "", line)
        if (index(line, program " ") == 1) { print synopsis; synopsis = "  or:  " line }
        else synopsis = synopsis " " line
    }
    END { if (!options) print synopsis }'
