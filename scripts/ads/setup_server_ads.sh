#!/usr/bin/env bash
# Gives a hotel-server the sample ads: copies the creatives into its data folder's
# ad_creatives/ (where the ad routes serve them) and sets the house-ad campaign list.
#   scripts/ads/setup_server_ads.sh [SERVER_DATA_DIR] [SERVER_URL]
# Defaults: ./hotel-server-data and http://127.0.0.1:8765. The network's fill is set
# with `hotel-server config set ad_network '{"rewarded": true, "interstitial": true}'`.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
data=${1:-hotel-server-data}
url=${2:-http://127.0.0.1:8765}
server=${HOTEL_SERVER:-$here/build/hotel-server}
mkdir -p "$data/ad_creatives"
cp "$here"/assets/ads/creatives/* "$data/ad_creatives/"
camp=$(cat <<JSON
{"code": 0, "result": [{"id": "garden-shop-1", "pknId": "garden.shop.dash", "targetUrl": "https://example.org/garden-shop-dash",
  "time": 1, "arrImages": [
   {"type": "7", "url": "$url/api/ads/creative/house_video_landscape.webm", "name": "house_video_landscape.webm"},
   {"type": "5", "url": "$url/api/ads/creative/house_interstitial_landscape.png", "name": "house_interstitial_landscape.png"},
   {"type": "1", "url": "$url/api/ads/creative/house_icon.png", "name": "house_icon.png"}]}]}
JSON
)
"$server" config set camp_list "$camp" --data "$data"
