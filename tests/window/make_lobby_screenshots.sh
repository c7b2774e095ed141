#!/bin/sh
# Writes the lobby's pictures into docs/screenshots at 1280x720, and a phone-sized copy
# (844x390) of each next to it for checking. Usage: make_lobby_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots"
phone=${PHONE_DIR:-$(mktemp -d)}
for shot in lobby-1 lobby-2 lobby-3 play-panel refill-panel hotel-selection level-reward; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-lobby-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-lobby-shots" "$shot" "$phone/$shot-phone.png" 844 390
done
echo "phone-sized pictures in $phone"
