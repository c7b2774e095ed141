#!/bin/sh
# Writes the account screens' pictures into docs/screenshots/accounts at 1280x720 and at
# phone size (844x390). Usage: make_account_screenshots.sh [BUILD_DIR]
set -eu
build=${1:-build}
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/accounts"
mkdir -p "$out"
for shot in login-panel logout-panel overlay-processing overlay-welcome overlay-failed; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-account-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-account-shots" "$shot" "$out/$shot-phone.png" 844 390
done
# A real sign-in against a server of its own.
data=$(mktemp -d)
"$build/hotel-server" serve --port 18765 --data "$data/server" --quiet &
server=$!
trap 'kill $server 2>/dev/null; rm -rf "$data"' EXIT
sleep 1
export HOTEL_API_BASE_URL=http://127.0.0.1:18765 HOTEL_API_TEST_BASE_URL=http://127.0.0.1:18765 \
  HOTEL_BACKEND_BASE_URL=http://127.0.0.1:18765
xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-account-shots" signed-in "$out/signed-in.png"
xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-account-shots" signed-in "$out/signed-in-phone.png" 844 390
