#!/usr/bin/env bash
# Renders one sound-effect source (.sfx) into a mono OGG Vorbis clip.
#
# usage: render_sfx.sh --source EFFECT.sfx --output CLIP.ogg --work DIR [--quality Q]
#
# The source is a list of layers mixed together, one per line; "#" starts a
# comment. Lines:
#   at SECONDS synth ...   a layer: the arguments of `sox -n out synth ...`
#                          (the synth and any effects after it), starting
#                          SECONDS into the clip
#   peak DB                level of the loudest sample in dBFS (default -3)
#   length SECONDS         the clip's length: cut (with a short fade) or
#                          padded with silence; by default the longest layer
# Arguments are split on blanks and handed to sox as they are, never to a shell.
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/audio_lib.sh"

readonly END_FADE_SECONDS=0.01
# Effects sit a little under the ceiling: short bright attacks are what the
# Vorbis decoder overshoots most.
readonly DEFAULT_PEAK_DB=-3

source_file='' output='' work='' quality=3
while (($#)); do
  case $1 in
    --source) source_file=$2 ;;
    --output) output=$2 ;;
    --work) work=$2 ;;
    --quality) quality=$2 ;;
    *) fail render_sfx.sh "unknown option '$1'" ;;
  esac
  shift 2
done
[[ -n $source_file && -n $output && -n $work ]] ||
  fail render_sfx.sh "--source, --output and --work are required"
[[ -r $source_file ]] || fail "$source_file" "cannot read the effect"

peak_db=$DEFAULT_PEAK_DB
length=''
layers=()

# render_layer LINE START ARGS... : one layer as float PCM, delayed to START.
render_layer() {
  local n=$1 start=$2
  shift 2
  local out=$work/layer$n.wav log=$work/layer$n.log
  if ! sox -n -r "$SUD_RATE" -c 1 -e floating-point -b 32 "$out" "$@" pad "$start" 2>"$log"; then
    fail_at "$source_file" "$n" "sox: $(grep -v '^$' "$log" | tr '\n' ' ')"
  fi
  layers+=("$out")
}

parse_line() {
  local n=$1 words=()
  read -ra words <<<"$2"
  ((${#words[@]})) || return 0
  case ${words[0]} in
    at)
      ((${#words[@]} >= 3)) || fail_at "$source_file" "$n" "'at' needs a start time and a synth"
      is_number "${words[1]}" && [[ ${words[1]} != -* ]] ||
        fail_at "$source_file" "$n" "'${words[1]}' is not a start time in seconds"
      [[ ${words[2]} == synth ]] || fail_at "$source_file" "$n" "a layer starts with 'synth', not '${words[2]}'"
      render_layer "$n" "${words[@]:1}" ;;
    peak)
      ((${#words[@]} == 2)) && is_number "${words[1]}" ||
        fail_at "$source_file" "$n" "'peak' takes one number of dBFS"
      awk -v p="${words[1]}" -v c="$SUD_CEILING_DB" 'BEGIN { exit !(p <= c) }' ||
        fail_at "$source_file" "$n" "a peak above $SUD_CEILING_DB dBFS would clip once encoded"
      peak_db=${words[1]} ;;
    length)
      ((${#words[@]} == 2)) && is_number "${words[1]}" && [[ ${words[1]} != -* ]] ||
        fail_at "$source_file" "$n" "'length' takes one number of seconds"
      length=${words[1]} ;;
    *) fail_at "$source_file" "$n" "unknown line '${words[0]}' (expected at, peak or length)" ;;
  esac
}

read_source() {
  local n=0 line
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    line=${line%$'\r'}
    parse_line "$n" "${line%%#*}"
  done <"$source_file"
  ((${#layers[@]})) || fail "$source_file" "has no layer ('at' line)"
}

mix_layers() {
  local out=$1 inputs=() layer fit=()
  for layer in "${layers[@]}"; do inputs+=(-v 1 "$layer"); done
  ((${#layers[@]} > 1)) && inputs=(-m "${inputs[@]}")
  [[ -n $length ]] && fit=(pad 0 "$length" trim 0 "$length" fade 0 -0 "$END_FADE_SECONDS")
  # The causal low cut removes any DC offset and keeps a silent lead-in silent.
  sox "${inputs[@]}" -b 16 "$out" highpass "$SUD_LOW_CUT_HZ" "${fit[@]}" gain -n "$peak_db"
}

main() {
  require_tools "$source_file" sox oggenc ffmpeg
  mkdir -p "$work"
  read_source
  mix_layers "$work/final.wav"
  encode_ogg "$source_file" "$work/final.wav" "$output" "$quality"
  rm -f "$work"/*.wav
}

main
