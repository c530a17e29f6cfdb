#!/usr/bin/env bash
# Measures every rendered clip the way a player's ears and a phone's speaker
# meet it, and fails on a clip that breaks the mix:
#   - every piece of music lies within 1 LU of the target integrated loudness
#     (EBU R128, ffmpeg's ebur128 meter), so no scene change jumps in volume;
#   - no clip carries a DC offset (mean above -60 dBFS);
#   - no piece of music carries more than a trace of energy below 30 Hz;
#   - every effect has most of its energy above 200 Hz, where a phone's
#     speaker still plays.
# The measures are checked first against clips made to break each rule, so a
# measure that stopped seeing a fault cannot pass the real clips unnoticed.
#
# usage: check_levels.sh MUSIC_DIR SFX_DIR TARGET_LUFS WORK_DIR
set -uo pipefail
source "${BASH_SOURCE[0]%/*}/../audio_lib.sh"
music=$1 sfx=$2 target=$3 work=$4

readonly LOUDNESS_TOLERANCE_LU=1
readonly MAX_DC=0.001
readonly MAX_MUSIC_SHARE_BELOW_30HZ=0.005
readonly MAX_EFFECT_SHARE_BELOW_200HZ=0.5
# Steep measuring filters: cut-off and transition band in Hz. The 30 Hz one
# stops by 30 Hz; the 200 Hz one by 210 Hz.
readonly BELOW_30HZ='sinc -t 10 -25'
readonly BELOW_200HZ='sinc -t 20 -200'
# Silence around a short effect, so the filters' ringing is measured too.
readonly PAD_SECONDS=0.5

rms_of() {
  local file=$1
  shift
  command sox -V1 "$file" -n pad "$PAD_SECONDS" "$PAD_SECONDS" "$@" stat 2>&1 |
    awk -F: '/^RMS +amplitude/ { print $2 + 0 }'
}

# share_below FILE FILTER... : the part of the clip's energy the filter lets through.
share_below() {
  local file=$1 full part
  shift
  full=$(rms_of "$file")
  part=$(rms_of "$file" "$@")
  awk -v f="$full" -v p="$part" 'BEGIN { printf "%.4f\n", (f > 0) ? (p * p) / (f * f) : 0 }'
}

dc_of() {
  command sox -V1 "$1" -n stat 2>&1 | awk -F: '/^Mean +amplitude/ { v = $2 + 0; print v < 0 ? -v : v }'
}

above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# check_clip KIND FILE : prints one line per broken rule; KIND is music or effect.
check_clip() {
  local kind=$1 file=$2 name=${2##*/} lufs dc share
  dc=$(dc_of "$file")
  above "$dc" "$MAX_DC" && echo "$name: DC offset $dc (at most $MAX_DC)"
  if [[ $kind == music ]]; then
    lufs=$(loudness -i "$file") || { echo "$name: the loudness meter cannot read it"; return; }
    awk -v l="$lufs" -v t="$target" -v d="$LOUDNESS_TOLERANCE_LU" 'BEGIN { exit !(l < t - d || l > t + d) }' &&
      echo "$name: $lufs LUFS, not within $LOUDNESS_TOLERANCE_LU LU of $target LUFS"
    # shellcheck disable=SC2086
    share=$(share_below "$file" $BELOW_30HZ)
    above "$share" "$MAX_MUSIC_SHARE_BELOW_30HZ" && echo "$name: $share of its energy below 30 Hz"
  else
    # shellcheck disable=SC2086
    share=$(share_below "$file" $BELOW_200HZ)
    above "$share" "$MAX_EFFECT_SHARE_BELOW_200HZ" &&
      echo "$name: $share of its energy below 200 Hz, near silent on a phone speaker"
  fi
  return 0
}

# The measures see each fault: a clip made to break one rule must be caught.
self_check() {
  mkdir -p "$work"
  local q=$work/quiet.wav r=$work/rumble.wav d=$work/offset.wav b=$work/boom.wav c=$work/clean.wav
  command sox -V1 -n -r 44100 -c 2 "$q" synth 5 sine 440 gain -36
  command sox -V1 -n -r 44100 -c 1 "$work/low.wav" synth 5 sine 18 gain -12
  command sox -V1 -n -r 44100 -c 1 "$work/high.wav" synth 5 sine 440 gain -12
  command sox -V1 -m "$work/low.wav" "$work/high.wav" -c 2 "$r"
  command sox -V1 -n -r 44100 -c 2 "$d" synth 5 sine 440 gain -20 dcshift 0.02
  command sox -V1 -n -r 44100 -c 1 "$b" synth 0.5 sine 90 gain -6
  command sox -V1 -n -r 44100 -c 1 "$c" synth 0.5 sine 900 gain -6
  local case expect got
  for case in "music $q LUFS" "music $r below 30 Hz" "music $d DC offset" "effect $b below 200 Hz"; do
    read -r kind file expect <<<"$case"
    got=$(check_clip "$kind" "$file")
    [[ $got == *"$expect"* ]] || { echo "FAIL: the check misses a fault in $(basename "$file") ($expect): '$got'"; exit 1; }
  done
  got=$(check_clip effect "$c")
  [[ -z $got ]] || { echo "FAIL: the check faults a clean effect: $got"; exit 1; }
}

self_check
status=0
count=0
for kind_dir in "music:$music" "effect:$sfx"; do
  kind=${kind_dir%%:*} dir=${kind_dir#*:}
  for file in "$dir"/*.ogg; do
    [[ -e $file ]] || { echo "FAIL: no clips in $dir"; exit 1; }
    count=$((count + 1))
    problems=$(check_clip "$kind" "$file")
    if [[ -n $problems ]]; then
      echo "FAIL: $problems"
      status=1
    fi
  done
done
((status == 0)) && echo "ok: $count clips measured"
exit $status
