#!/usr/bin/env bash
# Reads every rendered piece of music back and checks its loop against the
# tune it came from: the loop lies inside the clip, starts on a bar line and
# lasts whole bars of the tune's own meter and tempo (worked out here from
# the ABC header, independently of the renderer, which reads the MIDI file),
# lasts 30 to 60 s, and the seam is clean: what plays just before the loop
# end sounds like what plays just before the loop start.
#
# usage: check_music.sh MUSIC_SOURCE_DIR RENDERED_MUSIC_DIR
set -uo pipefail
sources=$1 clips=$2

readonly RATE=44100
readonly MIN_LOOP_SECONDS=30
readonly MAX_LOOP_SECONDS=60
# abc2midi stores the tempo in whole microseconds per quarter note, so a loop
# may be off a true bar multiple by a few samples; a millisecond is far below
# a wrong loop's error of a beat or more.
readonly BAR_TOLERANCE_SAMPLES=44
readonly SEAM_SAMPLES=11025
# The two sides of a clean seam differ only by the encoder's noise (about
# -23 dB here); a loop one beat off differs by as much as the music itself.
readonly SEAM_MAX_RATIO=0.25

# Samples per bar from the tune's M: and Q: header fields.
bar_samples() {
  awk -v rate=$RATE -F: '
    /^M:/ && meter == "" { meter = $2 }
    /^Q:/ && tempo == "" { tempo = $2 }
    /^K:/ { exit }
    END {
      gsub(/ /, "", meter); gsub(/ /, "", tempo)
      if (meter == "C") meter = "4/4"; else if (meter == "C|") meter = "2/2"
      if (split(meter, m, "/") != 2 || split(tempo, q, "=") != 2 || split(q[1], b, "/") != 2) { print 0; exit }
      print rate * (m[1] / m[2]) / (b[1] / b[2]) * 60 / q[2] }' "$1"
}

whole_bars() {
  awk -v n="$1" -v bar="$2" -v tol=$BAR_TOLERANCE_SAMPLES 'BEGIN {
    k = int(n / bar + 0.5); d = n - k * bar; if (d < 0) d = -d; exit !(bar > 0 && d <= tol) }'
}

rms() {
  sox "$@" -n stat 2>&1 | awk -F: '/^RMS +amplitude/ { print $2 + 0 }'
}

seam_ratio() {
  local clip=$1 start=$2 end=$3 signal diff
  sox "$clip" "$work/before_end.wav" trim "$((end - SEAM_SAMPLES))s" "${SEAM_SAMPLES}s"
  sox "$clip" "$work/before_start.wav" trim "$((start - SEAM_SAMPLES))s" "${SEAM_SAMPLES}s"
  signal=$(rms "$work/before_end.wav")
  diff=$(rms -m -v 1 "$work/before_end.wav" -v -1 "$work/before_start.wav")
  awk -v d="$diff" -v s="$signal" 'BEGIN { printf "%.3f\n", (s > 0 ? d / s : 99) }'
}

tag() {
  vorbiscomment -l "$1" | sed -n "s/^$2=//p"
}

check_loop() {
  local abc=$1 clip=$2 samples start length bar ratio
  samples=$(soxi -s "$clip")
  start=$(tag "$clip" LOOPSTART)
  length=$(tag "$clip" LOOPLENGTH)
  bar=$(bar_samples "$abc")
  [[ $start =~ ^[0-9]+$ && $length =~ ^[0-9]+$ ]] || { echo "no loop tags"; return 1; }
  ((start + length <= samples)) || { echo "loop ends at $((start + length)), after the clip's $samples samples"; return 1; }
  ((length >= MIN_LOOP_SECONDS * RATE && length <= MAX_LOOP_SECONDS * RATE)) ||
    { echo "loop of $length samples is not $MIN_LOOP_SECONDS-$MAX_LOOP_SECONDS s"; return 1; }
  whole_bars "$start" "$bar" || { echo "loop start $start is not on a bar line (bar $bar samples)"; return 1; }
  whole_bars "$length" "$bar" || { echo "loop length $length is not whole bars (bar $bar samples)"; return 1; }
  ((start >= SEAM_SAMPLES)) || { echo "loop starts too early to compare the seam"; return 1; }
  ratio=$(seam_ratio "$clip" "$start" "$((start + length))")
  awk -v r="$ratio" -v m=$SEAM_MAX_RATIO 'BEGIN { exit !(r <= m) }' ||
    { echo "seam differs by $ratio of the signal"; return 1; }
  echo "loop $start+$length of $samples samples, bar $bar, seam difference $ratio"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 count=0
for abc in "$sources"/*.abc; do
  name=$(basename "$abc" .abc)
  clip=$clips/$name.ogg
  count=$((count + 1))
  if [[ ! -s $clip ]]; then
    echo "FAIL $name: $clip was not rendered"
    failures=$((failures + 1))
  elif grep -q '^%%sud-loop no' "$abc"; then
    if [[ -n $(tag "$clip" LOOPSTART)$(tag "$clip" LOOPLENGTH) ]]; then
      echo "FAIL $name: plays once but carries loop tags"
      failures=$((failures + 1))
    else
      echo "ok   $name: plays once, $(soxi -D "$clip") s"
    fi
  elif report=$(check_loop "$abc" "$clip"); then
    echo "ok   $name: $report"
  else
    echo "FAIL $name: $report"
    failures=$((failures + 1))
  fi
done
((count > 0)) || { echo "FAIL no tunes in $sources"; exit 1; }
exit $((failures > 0))
