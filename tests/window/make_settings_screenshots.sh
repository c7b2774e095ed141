#!/bin/sh
# Writes the settings screen's pictures into docs/screenshots/settings at 1280x720 and
# 844x390 (the phone size). Usage: make_settings_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/settings"
mkdir -p "$out"
for shot in settings settings-gift language gift-code gift-code-failed lobby-fr settings-fr; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-settings-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-settings-shots" "$shot" "$out/$shot-phone.png" 844 390
done
