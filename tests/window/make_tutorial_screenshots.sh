#!/bin/sh
# Pictures of the first level's tutorial steps and a machine card, at 1280x720 and at
# phone size (844x390), into docs/screenshots/tutorials. Each picture plays level 1_1
# from a new save in the window, answering the steps before the pictured one the way a
# player would (a tap on what they point at), and keeps the pictured one open.
# Usage: make_tutorial_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/tutorials"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$out"
steps="TutWelcome TutCheckIn TutRoom TutWater TutServe TutCheckOut TutLinen TutClean"
# Seconds of real time by which each step shows (the dialogs freeze the game meanwhile).
wait_for() {
  case $1 in
    TutWelcome) echo 6 ;; TutCheckIn|TutRoom) echo 10 ;; TutWater|TutServe) echo 18 ;; *) echo 50 ;;
  esac
}
shot() { # STEP SIZE
  step=$1 size=$2
  script="$work/$step-$size.json"
  {
    printf '['
    sep=''
    for s in $steps; do
      at=0
      [ "$s" = "$step" ] && at=100000  # still to come: the step stays open for the picture
      printf '%s{"at": %s, "onScreen": "%s", "press": "Tutorial_1_1/Steps/%s/Pointer/TapArea"}' "$sep" "$at" "$s" "$s"
      sep=','
      [ "$s" = "$step" ] && break
    done
    printf ']\n'
  } > "$script"
  xvfb-run -a -s "-screen 0 ${size}x24" "$build/hotel" --data "$work/data-$step-$size" --level 1_1 \
    --script "$script" --screenshot-after "$(wait_for "$step")" "$out/1_1-$step-$size.png" > /dev/null 2>&1
}
for size in 1280x720 844x390; do
  for step in $steps; do shot "$step" "$size" & done
  wait
  # A machine's card: the grill opens in level 1_3.
  xvfb-run -a -s "-screen 0 ${size}x24" "$build/hotel" --data "$work/card-$size" --level 1_3 \
    --screenshot-after 7 "$out/machine-card-$size.png" > /dev/null 2>&1
done
ls "$out"
