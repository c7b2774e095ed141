#!/bin/sh
# Plays a level in the game's window on a virtual display with SDL's disk audio
# driver (no sound card needed) and checks that music and effects were mixed.
# Usage: run_audio_test.sh PATH/TO/hotel. Exit 77 (skipped) without a virtual display.
set -eu
hotel=${1:?usage: run_audio_test.sh PATH/TO/hotel}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: skipping the audio test" >&2
  exit 77
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/mixed.raw"
# The expert bot plays: the target screen's music, then taps, check-ins, work and pay.
xvfb-run -a -s "-screen 0 1280x720x24" "$hotel" --data "$out/data" --level 1_5 --bot expert --quit-after 14 \
  2> "$out/log.txt" || { cat "$out/log.txt" >&2; exit 1; }
grep -q "audio: playing through disk" "$out/log.txt" || { cat "$out/log.txt" >&2; echo "no sound device opened" >&2; exit 1; }
# Every sound the game asked for exists.
if grep "audio: no clip named\|audio: cannot load" "$out/log.txt" >&2; then exit 1; fi
grep "audio: .* mixed" "$out/log.txt"
python3 "$here/check_audio.py" "$out/mixed.raw"
