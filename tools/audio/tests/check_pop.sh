#!/usr/bin/env bash
# The Hero starts the bubble-pop clip 0.4 s in: the clip must be silent up to
# there and the pop must sound straight away from there.
#
# usage: check_pop.sh BubblePop.ogg
set -euo pipefail
clip=$1
# Vorbis smears a sharp attack up to a few milliseconds ahead of itself; the
# game never plays that part, so silence is required up to 5 ms before 0.4 s.
readonly SILENT_UNTIL=0.395
readonly SILENT_PEAK=0.001 # -60 dBFS
readonly POP_AT=0.4
readonly POP_WINDOW=0.05
readonly POP_PEAK=0.25

peak() {
  sox "$clip" -n trim "$1" "$2" stat 2>&1 |
    awk -F: '/^Maximum amplitude/ { a = $2 + 0 } /^Minimum amplitude/ { b = -$2 } END { print (a > b ? a : b) }'
}

lead=$(peak 0 "$SILENT_UNTIL")
pop=$(peak "$POP_AT" "$POP_WINDOW")
echo "peak before ${SILENT_UNTIL} s: $lead; peak in the ${POP_WINDOW} s from ${POP_AT} s: $pop"
awk -v l="$lead" -v p="$pop" -v sl="$SILENT_PEAK" -v pp="$POP_PEAK" 'BEGIN { exit !(l < sl && p > pp) }'
