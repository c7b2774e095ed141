#!/bin/sh
# The window's logic per frame with 60 guests present: a copy of the assets whose level
# 3_20 sends 60 guests at once and lets them queue (the idle bot serves nobody), played
# for SECONDS under Xvfb with --profile; prints the profile line.
#   bench/window_profile.sh build-rel/hotel [SECONDS]
set -eu
game=$(realpath "$1")
seconds=${2:-20}
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$here/../assets" "$dir/assets"
python3 - "$dir/assets/LevelsData/level_3_20.json" <<'PY'
import json, sys
path = sys.argv[1]
level = json.load(open(path))
# Straight to the check-in line, no orders: all 60 stand in it from about 3 s on.
guest = dict(level["customers"][0], appearDelay=0.05, totalOrder=0, preCheckIn=0, preOrder=0, preCheckOut=0,
             postOrder=0)
level.update(customers=[guest] * 60, maxQueueCount=60, limitTime=600)
json.dump(level, open(path, "w"))
PY
xvfb-run -a -s "-screen 0 1280x720x24" "$game" --assets "$dir/assets" --data "$dir/data" --level 3_20 --bot idle \
  --profile --quit-after "$seconds" 2>&1 | grep '^profile:'
