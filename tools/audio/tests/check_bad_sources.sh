#!/usr/bin/env bash
# A broken source must stop the build with an error that names the file and,
# where there is one, the line; and it must leave no clip behind that a later
# build would take for up to date.
#
# usage: check_bad_sources.sh TOOLS_DIR FIXTURES_DIR WORK_DIR SOUNDFONT
set -uo pipefail
tools=$1 fixtures=$2 work=$3 soundfont=$4

# fixture | what the first error line must start with (after the file path) | a word of the message
cases=(
  "bad_note.abc|:9:|Malformed note"
  "short_bar.abc|:9:|Bar 3 has"
  "last_bar_short.abc|:9:|whole bars"
  "bad_directive.abc|:3:|yes or no"
  "bad_layer.sfx|:4:|sox FAIL synth"
  "bad_time.sfx|:2:|start time"
  "octave_accidental.abc|:8:|own accidental"
  "missing_tool.abc|: error:|abc2midi' is missing"
)

render() {
  local fixture=$1 out=$2
  case $fixture in
    missing_tool.abc)
      PATH=/nonexistent "$BASH" "$tools/render_tune.sh" --source "$fixtures/bad_note.abc" \
        --output "$out" --work "$work/missing" --soundfont "$soundfont" ;;
    *.abc)
      "$BASH" "$tools/render_tune.sh" --source "$fixtures/$fixture" --output "$out" \
        --work "$work/${fixture%.*}" --soundfont "$soundfont" ;;
    *.sfx)
      "$BASH" "$tools/render_sfx.sh" --source "$fixtures/$fixture" --output "$out" \
        --work "$work/${fixture%.*}" ;;
  esac
}

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r fixture where words <<<"$entry"
  source_path=$fixtures/$fixture
  [[ $fixture == missing_tool.abc ]] && source_path=$fixtures/bad_note.abc
  out=$work/out/${fixture%.*}.ogg
  rm -f "$out"
  mkdir -p "$work/out"
  errors=$(render "$fixture" "$out" 2>&1 >/dev/null)
  status=$?
  first=$(head -n 1 <<<"$errors")
  if ((status == 0)); then
    echo "FAIL $fixture: rendered without an error"
  elif [[ $first != "$source_path$where"* || $first != *"$words"* ]]; then
    echo "FAIL $fixture: expected '$source_path$where ... $words', got: $errors"
  elif [[ -e $out ]]; then
    echo "FAIL $fixture: left a clip behind"
  else
    echo "ok   $fixture: $first"
    continue
  fi
  failures=$((failures + 1))
done
exit $((failures > 0))
