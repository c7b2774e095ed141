#!/bin/sh
# Writes the ads' pictures into docs/screenshots/ads at 1280x720 and 844x390: starts a
# throw-away hotel-server with the sample ads, then pictures each ad over the lobby.
# Usage: make_ads_screenshots.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
out="$root/docs/screenshots/ads"
mkdir -p "$out"
data=$(mktemp -d)
port=${ADS_SHOT_PORT:-8797}
url="http://127.0.0.1:$port"
HOTEL_SERVER="$build/hotel-server" "$root/scripts/ads/setup_server_ads.sh" "$data" "$url" >/dev/null
"$build/hotel-server" serve --port "$port" --data "$data" --quiet &
server=$!
trap 'kill $server; rm -rf "$data"' EXIT
sleep 1
export HOTEL_API_BASE_URL="$url" HOTEL_API_TEST_BASE_URL="$url" HOTEL_BACKEND_BASE_URL="$url"
for shot in rewarded house-video interstitial house-interstitial icon; do
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-ads-shots" "$shot" "$out/$shot.png"
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/hotel-ads-shots" "$shot" "$out/$shot-phone.png" 844 390
done
