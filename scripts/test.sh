#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer, then fuzzes the file
# readers for a short while.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
# Before building: a lambda inside a co_await is destroyed twice by GCC 12.
"$root/scripts/check-routines.sh"
jobs=$(nproc)

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOTEL_WERROR=ON
cmake --build "$root/build" -j "$jobs"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

if [ "${SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHOTEL_SANITIZE=address,undefined
  cmake --build "$root/build-asan" -j "$jobs"
  (cd "$root/build-asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     ctest --output-on-failure -j "$jobs" -LE window)
fi

if [ "${SKIP_FUZZ:-0}" != "1" ]; then
  # Only the readers are compiled with clang: a short build.
  cmake -S "$root/fuzz" -B "$root/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++
  cmake --build "$root/build-fuzz" -j "$jobs"
  (cd "$root/build-fuzz" && ctest --output-on-failure -j "$jobs" -L fuzz)
fi
