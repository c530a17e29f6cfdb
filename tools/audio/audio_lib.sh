# shellcheck shell=bash
# Shared helpers of the sound renderers (sourced, not run).
#
# Every failure goes through fail/fail_at so that the build log names the
# source file, and the line when there is one, in the compiler's own format
# ("file:line: error: ..."), which editors and CI pick up.

readonly SUD_RATE=44100
# Loudest sample allowed in any clip, in dBFS: headroom for the Vorbis decoder,
# whose output overshoots the PCM it was given by a fraction of a dB.
readonly SUD_CEILING_DB=-1.5
# Below this RMS level (about -90 dBFS) a render is taken for silence: a
# missing instrument, an empty voice or a broken effect chain.
readonly SUD_SILENCE_RMS=0.00003
# Nothing of a clip lies below this: it is rumble no speaker plays, and it eats
# headroom. Music is cut off with a steep linear-phase filter, effects with a
# gentle causal one, which keeps their silent lead-ins silent.
readonly SUD_LOW_CUT_HZ=33
readonly SUD_LOW_CUT_BAND_HZ=10
# EBU R128 measures in 400 ms blocks; a shorter effect is measured as if it
# were followed by silence up to that length.
readonly SUD_LOUDNESS_BLOCK_SECONDS=0.4

# sox reports only failures: its warnings about the raw float renders are noise
# in the build log.
sox() {
  command sox -V1 "$@"
}

fail() {
  printf '%s: error: %s\n' "$1" "$2" >&2
  exit 1
}

fail_at() {
  printf '%s:%s: error: %s\n' "$1" "$2" "$3" >&2
  exit 1
}

# require_tools SOURCE TOOL... : stops with the Debian package to install.
require_tools() {
  local source=$1 tool package
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      case $tool in
        abc2midi | mftext) package=abcmidi ;;
        oggenc) package=vorbis-tools ;;
        ffmpeg) package=ffmpeg ;;
        *) package=$tool ;;
      esac
      fail "$source" "the tool '$tool' is missing (Debian package $package)"
    fi
  done
}

# is_number TEXT : a plain decimal such as 0.4, -3 or 12.
is_number() {
  [[ $1 =~ ^-?[0-9]+(\.[0-9]+)?$ ]]
}

# clip_levels INPUT... : prints "rms peak" of the audio that sox reads from
# INPUT (a file, with its format options in front when it is raw), measured in
# one pass.
clip_levels() {
  command sox -V1 "$@" -n stat 2>&1 | awk -F: '
    /^RMS +amplitude/ { rms = $2 + 0 }
    /^Maximum amplitude/ { top = $2 + 0 }
    /^Minimum amplitude/ { bottom = -$2 }
    END { if (rms == "") exit 1; print rms, (top > bottom ? top : bottom) }'
}

# loudness INPUT_OPTIONS... : the integrated loudness in LUFS (EBU R128, ffmpeg's
# ebur128 meter) of what ffmpeg reads with INPUT_OPTIONS (ending in -i FILE).
loudness() {
  ffmpeg -hide_banner -nostats -nostdin "$@" \
    -af "apad=whole_dur=$SUD_LOUDNESS_BLOCK_SECONDS,ebur128" -f null - 2>&1 |
    awk '/Integrated loudness:/ { getline; found = 1; print $2 } END { exit !found }'
}

# report_loudness FILE : the line the build prints for every clip it renders.
report_loudness() {
  local lufs
  lufs=$(loudness -i "$1") || lufs='unmeasured'
  printf '%s: %s LUFS integrated\n' "${1##*/Audio/}" "$lufs"
}

# check_level SOURCE FILE : the rendered clip is neither silent nor clipped.
check_level() {
  local source=$1 file=$2 rms peak
  read -r rms peak < <(clip_levels "$file") || fail "$source" "sox cannot read back $file"
  if awk -v r="$rms" -v s="$SUD_SILENCE_RMS" 'BEGIN { exit !(r < s) }'; then
    fail "$source" "renders silent (RMS $rms)"
  fi
  if awk -v p="$peak" 'BEGIN { exit !(p >= 0.999) }'; then
    fail "$source" "renders clipped (peak $peak)"
  fi
}

# encode_ogg SOURCE WAV OUTPUT QUALITY [TAG=VALUE...] : Vorbis-encodes into
# OUTPUT by way of a temporary file, so a failed step never leaves an output
# behind that the build would take for up to date.
encode_ogg() {
  local source=$1 wav=$2 output=$3 quality=$4
  shift 4
  local tags=() tag
  for tag in "$@"; do tags+=(-c "$tag"); done
  mkdir -p "$(dirname "$output")"
  local tmp=$output.part
  if ! oggenc -Q -q "$quality" "${tags[@]}" -o "$tmp" "$wav" 2>"$tmp.log"; then
    fail "$source" "oggenc failed: $(tr '\n' ' ' <"$tmp.log")"
  fi
  rm -f "$tmp.log"
  check_level "$source" "$tmp"
  mv -f "$tmp" "$output"
  report_loudness "$output"
}
