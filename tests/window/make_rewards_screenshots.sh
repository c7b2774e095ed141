#!/bin/sh
# Writes the reward screens' pictures into docs/screenshots/rewards at 1280x720 and at
# phone size (844x390). Usage: make_rewards_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/rewards"
mkdir -p "$out"
for shot in reward-box reward-panel reward-rows daily-reward free-gem; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-rewards-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-rewards-shots" "$shot" "$out/$shot-phone.png" 844 390
done
