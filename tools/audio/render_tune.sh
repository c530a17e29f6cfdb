#!/usr/bin/env bash
# Renders one ABC tune into an OGG Vorbis clip:
#   ABC --abc2midi--> MIDI --fluidsynth--> float PCM --sox--> 16-bit PCM --oggenc--> OGG
#
# usage: render_tune.sh --source TUNE.abc --output CLIP.ogg --work DIR
#                       --soundfont FILE.sf2 [--channels 1|2] [--mode loop|once]
#                       [--level loudness|peak] [--loudness LUFS] [--quality Q]
#
# A looping tune is rendered once with its full release tail, and the tail is
# folded back by overlapping a copy of the render delayed by exactly the tune's
# length: the clip then plays the first pass cleanly from the start, and from
# the first bar line after the tail has died away it repeats with a period of
# exactly the tune's length. LOOPSTART (that bar line) and LOOPLENGTH (the
# tune's length), both in samples, are written as Vorbis comments, which
# SDL_mixer honours, so the seam falls on a bar line and the notes ringing over
# it are the ones the next pass would have heard.
#
# Directives in the tune, on comment lines of their own:
#   %%sud-loop yes|no   overrides --mode (a victory jingle plays once)
#   %%sud-gain DB       loudness relative to the standard level, in dB
set -euo pipefail
source "${BASH_SOURCE[0]%/*}/audio_lib.sh"

# Music is brought to one integrated loudness (EBU R128, --loudness), so that
# scene changes do not jump in volume; equal RMS is not equal loudness, as a
# bass-heavy tune sounds quieter. Effects are normalised by their peak instead.
# A tune whose peaks keep it further than this from the target fails the build.
readonly LOUDNESS_TOLERANCE_LU=1
# Synth gain for fluidsynth: the float render cannot clip, this only keeps the
# numbers in a comfortable range before normalising.
readonly SYNTH_GAIN=0.5
# Voices beyond this steal the quietest release tails: about -50 dB of change
# to the dense tunes, and a fifth less synthesis time.
readonly SYNTH_POLYPHONY=64
# abc2midi ends every track a few ticks after its last bar line; more slack
# than a 32nd note means the tune does not fill its last bar.
readonly BAR_SLACK_DIVISOR=8
# A once-only clip ends where its release tail falls below this level.
readonly TAIL_FLOOR=-70d
# A looping tune's release tail counts until it falls this far below the
# render's peak; what rings on beyond is too quiet to hear at the seam.
readonly LOOP_TAIL_RANGE_DB=60
readonly END_FADE_SECONDS=0.03

source_file='' output='' work='' soundfont='' channels=2 mode=loop level=loudness quality=3 target_lufs=-17
while (($#)); do
  case $1 in
    --source) source_file=$2 ;;
    --output) output=$2 ;;
    --work) work=$2 ;;
    --soundfont) soundfont=$2 ;;
    --channels) channels=$2 ;;
    --mode) mode=$2 ;;
    --level) level=$2 ;;
    --loudness) target_lufs=$2 ;;
    --quality) quality=$2 ;;
    *) fail render_tune.sh "unknown option '$1'" ;;
  esac
  shift 2
done
[[ -n $source_file && -n $output && -n $work && -n $soundfont ]] ||
  fail render_tune.sh "--source, --output, --work and --soundfont are required"
[[ -r $source_file ]] || fail "$source_file" "cannot read the tune"

gain_db=0

# Reads the %%sud- directives and checks that the file holds one tune only
# (abc2midi would silently render just the first of several).
read_directives() {
  local n=0 line key value tunes=0
  while IFS= read -r line || [[ -n $line ]]; do
    n=$((n + 1))
    line=${line%$'\r'}
    [[ $line =~ ^X: ]] && tunes=$((tunes + 1))
    [[ $line == %%sud-* ]] || continue
    read -r key value _ <<<"${line#%%sud-}"
    case $key in
      loop)
        case $value in
          yes) mode=loop ;;
          no) mode=once ;;
          *) fail_at "$source_file" "$n" "%%sud-loop takes yes or no, not '$value'" ;;
        esac ;;
      gain)
        is_number "$value" || fail_at "$source_file" "$n" "%%sud-gain takes a number of dB, not '$value'"
        gain_db=$value ;;
      *) fail_at "$source_file" "$n" "unknown directive '%%sud-$key'" ;;
    esac
  done <"$source_file"
  ((tunes == 1)) || fail "$source_file" "holds $tunes tunes (X: fields); one file is one tune"
}

# Stops on notes that abc2midi would sound with another octave's accidental.
check_accidentals() {
  awk -f "${BASH_SOURCE[0]%/*}/abc_accidentals.awk" "$source_file" >&2 || exit 1
}

# Runs abc2midi and turns every complaint it prints into a build error: it
# exits 0 after errors and writes whatever it could parse.
make_midi() {
  local midi=$1 log=$work/abc2midi.log
  abc2midi "$source_file" -o "$midi" >"$log" 2>&1 || true
  local line bad=0 re_at='^(Error|Warning) in line-char ([0-9]+)-([0-9]+) : (.*)$'
  local re_line='^(Error|Warning) in line ([0-9]+) : (.*)$'
  while IFS= read -r line; do
    if [[ $line =~ $re_at ]]; then
      printf '%s:%s:%s: error: %s\n' "$source_file" "${BASH_REMATCH[2]}" \
        "$((BASH_REMATCH[3] + 1))" "${BASH_REMATCH[4]}" >&2
      bad=1
    elif [[ $line =~ $re_line ]]; then
      printf '%s:%s: error: %s\n' "$source_file" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]}" >&2
      bad=1
    elif [[ ! $line =~ abc2midi$ && ! $line =~ ^writing\ MIDI\ file ]]; then
      printf '%s: error: abc2midi: %s\n' "$source_file" "$line" >&2
      bad=1
    fi
  done <"$log"
  ((bad == 0)) || exit 1
  [[ -s $midi ]] || fail "$source_file" "abc2midi wrote no MIDI file"
}

# Prints "division tempo tempos num den meters end_tick notes" of a MIDI file:
# tempo in microseconds per quarter note, tempos and meters the number of
# distinct values met, end_tick the latest end of track.
midi_timing() {
  mftext "$1" | awk '
    /^Header/ { for (i = 1; i <= NF; i++) if ($i ~ /^division=/) { sub(/division=/, "", $i); div = $i } }
    /Tempo, microseconds-per-MIDI-quarter-note=/ {
      v = $0; sub(/.*=/, "", v); if (!(v in tempos)) { tempos[v]; nt++ }; tempo = v }
    /Time signature=/ {
      v = $0; sub(/.*Time signature=/, "", v); sub(/ .*/, "", v)
      if (!(v in meters)) { meters[v]; nm++ }; split(v, m, "/"); num = m[1]; den = m[2] }
    /end of track/ { t = $1; sub(/Time=/, "", t); if (t + 0 > end) end = t + 0 }
    /Note on/ && !/vol=0$/ { notes++ }
    END {
      if (tempo == "") tempo = 500000
      if (num == "") { num = 4; den = 4 }
      print div + 0, tempo, nt + 0, num, den, nm + 0, end + 0, notes + 0 }'
}

# The line of the second tempo (or meter) field, to point at a change of it.
second_field_line() {
  grep -n -E "^$1:|\[$1:" "$source_file" | sed -n 2p | cut -d: -f1
}

# The line of the tune's last bar line, where an unfinished last bar shows.
last_bar_line() {
  grep -n '|' "$source_file" | grep -v -E '^[0-9]+:%' | tail -n 1 | cut -d: -f1
}

ticks_to_samples() {
  echo $((($1 * tempo * SUD_RATE + division * 500000) / (division * 1000000)))
}

render_pcm() {
  local midi=$1 pcm=$2 log=$work/fluidsynth.log
  [[ -r $soundfont ]] || fail "$source_file" "the soundfont '$soundfont' is missing (Debian package fluid-soundfont-gm)"
  if ! fluidsynth -ni -q -o synth.polyphony="$SYNTH_POLYPHONY" \
    -o synth.dynamic-sample-loading=1 -g "$SYNTH_GAIN" -r "$SUD_RATE" -T raw -O float -F "$pcm" \
    "$soundfont" "$midi" >"$log" 2>&1; then
    fail "$source_file" "fluidsynth failed: $(tr '\n' ' ' <"$log")"
  fi
  # fluidsynth reports a missing preset or a bad file as a warning and renders
  # silence; any message at all means the render is not what the tune asks.
  if grep -q -i -E 'error|warning' "$log"; then
    fail "$source_file" "fluidsynth: $(tr '\n' ' ' <"$log")"
  fi
  low_cut "$pcm"
}

# Removes the DC offset and the rumble under SUD_LOW_CUT_HZ that some soundfont
# voices carry (a steep linear-phase filter; the render is filtered before the
# loop is folded, so the loop stays seamless).
low_cut() {
  local pcm=$1 fmt
  read -ra fmt <<<"$(pcm_format)"
  sox "${fmt[@]}" "$pcm" "${fmt[@]}" "$pcm.cut" sinc -t "$SUD_LOW_CUT_BAND_HZ" "$SUD_LOW_CUT_HZ"
  mv -f "$pcm.cut" "$pcm"
}

# sox options of the float PCM stages: the render is stereo, the clip has the
# channels the clip is encoded with (sox mixes down on the way).
pcm_format() {
  echo -t raw -e floating-point -b 32 -c "${1:-2}" -r "$SUD_RATE"
}

# Samples of the render up to where its release tail, which starts at sample
# TUNE_END, has fallen LOOP_TAIL_RANGE_DB below the render's peak.
audible_length() {
  local pcm=$1 tune_end=$2 fmt rms peak floor
  read -ra fmt <<<"$(pcm_format)"
  read -r rms peak < <(clip_levels "${fmt[@]}" "$pcm") || fail "$source_file" "sox cannot measure the render"
  floor=$(awk -v p="$peak" -v r="$LOOP_TAIL_RANGE_DB" 'BEGIN { printf "%.1f", 20 * log(p) / log(10) - r }')
  sox "${fmt[@]}" "$pcm" "${fmt[@]}" "$work/tail.raw" trim "${tune_end}s" reverse silence 1 1s "${floor}d" reverse
  echo $((tune_end + $(stat -c %s "$work/tail.raw") / 8))
}

# Folds the release tail back onto a bar line; sets loop_start and loop_length.
assemble_loop() {
  local pcm=$1 out=$2 bar_ticks=$((division * 4 * num / den))
  local bars=$((end_tick / bar_ticks)) rest=$((end_tick % bar_ticks))
  if ((bars < 1 || rest > division / BAR_SLACK_DIVISOR)); then
    fail_at "$source_file" "$(last_bar_line)" "the tune lasts $bars bars and $rest/$bar_ticks of a bar: a looping tune fills whole bars of $num/$den (check the last bar and any pickup)"
  fi
  local length rendered tail bar_samples lead_bars start fmt out_fmt
  length=$(ticks_to_samples $((bars * bar_ticks)))
  rendered=$(audible_length "$pcm" "$length")
  tail=$((rendered > length ? rendered - length : 0))
  bar_samples=$(ticks_to_samples "$bar_ticks")
  lead_bars=$(((tail + bar_samples - 1) / bar_samples))
  start=$(ticks_to_samples $((lead_bars * bar_ticks)))
  ((start < length)) || fail "$source_file" "its release tail outlasts the whole tune; make the tune longer"
  read -ra fmt <<<"$(pcm_format)"
  read -ra out_fmt <<<"$(pcm_format "$channels")"
  sox "${fmt[@]}" "$pcm" "${fmt[@]}" "$work/delayed.raw" pad "${length}s"
  sox -m -v 1 "${fmt[@]}" "$pcm" -v 1 "${fmt[@]}" "$work/delayed.raw" "${out_fmt[@]}" "$out" \
    trim 0 "$((start + length))s"
  loop_start=$start
  loop_length=$length
}

assemble_once() {
  local pcm=$1 out=$2 fmt out_fmt
  read -ra fmt <<<"$(pcm_format)"
  read -ra out_fmt <<<"$(pcm_format "$channels")"
  # The fade needs the length, which sox only knows once the tail is cut.
  sox "${fmt[@]}" "$pcm" "${fmt[@]}" "$work/trimmed.raw" reverse silence 1 0.01 "$TAIL_FLOOR" reverse
  sox "${fmt[@]}" "$work/trimmed.raw" "${out_fmt[@]}" "$out" fade 0 -0 "$END_FADE_SECONDS"
}

# The gain in dB that brings the clip to its level without passing the ceiling:
# the target loudness for music, the ceiling itself for effects.
level_gain() {
  local fmt rms peak lufs=0
  read -ra fmt <<<"$(pcm_format "$channels")"
  read -r rms peak < <(clip_levels "${fmt[@]}" "$1") || fail "$source_file" "sox cannot measure the render"
  if [[ $level == loudness ]]; then
    lufs=$(loudness -f f32le -ar "$SUD_RATE" -ac "$channels" -i "$1") ||
      fail "$source_file" "ffmpeg cannot measure the render's loudness"
  fi
  awk -v rms="$rms" -v peak="$peak" -v level="$level" -v lufs="$lufs" -v target="$target_lufs" \
    -v ceiling="$SUD_CEILING_DB" -v extra="$gain_db" -v floor="$SUD_SILENCE_RMS" \
    -v tolerance="$LOUDNESS_TOLERANCE_LU" 'BEGIN {
      if (rms < floor) { print "silent"; exit }
      to_ceiling = ceiling - 20 * log(peak) / log(10)
      g = (level == "loudness") ? target - lufs : to_ceiling
      g += extra
      if (g > to_ceiling) {
        if (level == "loudness" && g - to_ceiling > tolerance) {
          printf "peaks %.1f dB\n", g - to_ceiling; exit
        }
        g = to_ceiling
      }
      printf "%.2f\n", g }'
}

main() {
  require_tools "$source_file" abc2midi mftext fluidsynth sox oggenc ffmpeg
  mkdir -p "$work"
  read_directives
  check_accidentals
  local midi=$work/tune.mid pcm=$work/render.raw clip=$work/clip.raw
  make_midi "$midi"
  read -r division tempo tempos num den meters end_tick notes <<<"$(midi_timing "$midi")"
  ((division > 0)) || fail "$source_file" "mftext cannot read the MIDI file abc2midi wrote"
  ((notes > 0)) || fail "$source_file" "has no notes"
  local tags=()
  if [[ $mode == loop ]]; then
    ((tempos <= 1)) || fail_at "$source_file" "$(second_field_line Q)" "a looping tune keeps one tempo"
    ((meters <= 1)) || fail_at "$source_file" "$(second_field_line M)" "a looping tune keeps one meter"
    render_pcm "$midi" "$pcm"
    assemble_loop "$pcm" "$clip"
    tags=("LOOPSTART=$loop_start" "LOOPLENGTH=$loop_length")
  else
    render_pcm "$midi" "$pcm"
    assemble_once "$pcm" "$clip"
  fi
  local gain fmt
  gain=$(level_gain "$clip")
  [[ $gain != silent ]] || fail "$source_file" "renders silent"
  [[ $gain != peaks* ]] || fail "$source_file" "its peaks stop it ${gain#peaks } short of $target_lufs LUFS under the $SUD_CEILING_DB dBFS ceiling; soften its loudest voice"
  read -ra fmt <<<"$(pcm_format "$channels")"
  sox "${fmt[@]}" "$clip" -b 16 "$work/final.wav" gain "$gain"
  encode_ogg "$source_file" "$work/final.wav" "$output" "$quality" "${tags[@]}"
  # The PCM stages come to some 50 MB a tune; the MIDI file and logs stay for
  # looking into a render.
  rm -f "$work"/*.raw "$work"/*.wav
}

main
