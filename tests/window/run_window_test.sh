#!/bin/sh
# Opens the game's window on a virtual display, lets it run for a moment, and checks
# the picture it writes. Usage: run_window_test.sh PATH/TO/hotel
# Exit 77 (skipped) when there is no virtual display to run on.
set -eu
hotel=${1:?usage: run_window_test.sh PATH/TO/hotel}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run not found: skipping the window test" >&2
  exit 77
fi
# Sanitizer builds: memory errors still stop the run, but leak checking is off here.
# The display libraries SDL loads keep a few blocks to the end and are unloaded before
# the report, so their leftovers cannot even be told apart by library name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
# A data folder of its own, so the run never touches the player's.
# As a new player would: play on the splash (the game's own start), then in the first
# level a few taps (the check-in line, then a room for the first guest), the picture,
# and then leaving the level for the lobby through pause and quit. The first level's
# tutorial greets, then points at the line and the room: those presses answer it.
cat > "$out/taps.json" <<'TAPS'
[{"onScreen": "Splash", "press": "SplashCanvas/PlayButton"},
 {"onScreen": "TutWelcome", "press": "Tutorial_1_1/Steps/TutWelcome/Pointer/TapArea"},
 {"onScreen": "TutCheckIn", "press": "Tutorial_1_1/Steps/TutCheckIn/Pointer/TapArea"},
 {"onScreen": "TutRoom", "press": "Tutorial_1_1/Steps/TutRoom/Pointer/TapArea"},
 {"at": 1.5, "tap": "CheckInLine"}, {"at": 1.7, "tap": 1201},
 {"at": 2.5, "tap": "CheckInLine"}, {"at": 2.7, "tap": 1202},
 {"at": 8, "onScreen": "PlayState", "press": "LevelCanvas/MainStates/PlayState/Pause"},
 {"onScreen": "PauseState", "press": "LevelCanvas/MainStates/PauseState/Panel/QuitButton"},
 {"onScreen": "QuitState", "press": "LevelCanvas/MainStates/QuitState/Panel/ConfirmButton"}]
TAPS
xvfb-run -a -s "-screen 0 1280x720x24" "$hotel" --data "$out/data" --script "$out/taps.json" \
  --screenshot-after 12 "$out/shot.png"
# The scene: the assistant in the lobby. The HUD: its coin icon in the top left corner.
python3 "$here/check_screenshot.py" "$out/shot.png"
python3 "$here/check_screenshot.py" --emoji-box 28,28,76,76 "$out/shot.png"
# The same start again, to its end: splash, the level, and out of it to the lobby.
xvfb-run -a -s "-screen 0 1280x720x24" "$hotel" --data "$out/data2" --script "$out/taps.json" \
  --quit-after 26 2> "$out/log.txt" || { cat "$out/log.txt" >&2; exit 1; }
for scene in Splash Hotel_1_1 Menu; do
  grep -q "scene '$scene' open" "$out/log.txt" || { echo "never reached $scene:" >&2; cat "$out/log.txt" >&2; exit 1; }
done
