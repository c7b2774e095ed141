#!/bin/sh
# Writes the timed events' pictures into docs/screenshots/events at 1280x720 and at phone
# size (844x390). Usage: make_events_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/events"
mkdir -p "$out"
for shot in panel reward-box locked tutorial notice end shared streak-warning; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-events-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-events-shots" "$shot" "$out/$shot-phone.png" 844 390
done
