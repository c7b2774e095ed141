#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game at hotel 1's first level.
# Until the window lands, the simulator plays the level and prints what happened.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)"
if [ -x "$root/build/hotel" ]; then
  exec "$root/build/hotel" --level 1_1 "$@"
fi
exec "$root/build/hotel-sim" --level 1_1 "$@"
