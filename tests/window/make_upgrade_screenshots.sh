#!/bin/sh
# Writes the upgrade screen's pictures into docs/screenshots/upgrade at 1280x720 and at
# phone size (844x390). Usage: make_upgrade_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/upgrade"
mkdir -p "$out"
for shot in room machine pending no-coins hotel-3; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-upgrade-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-upgrade-shots" "$shot" "$out/$shot-phone.png" 844 390
done
