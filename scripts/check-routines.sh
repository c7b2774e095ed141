#!/usr/bin/env bash
# Refuses a lambda written inside a co_await expression: GCC 12 destroys such a lambda
# twice once it is converted to a std::function parameter (see src/platform/Routine.h).
# Reads each co_await statement up to its semicolon, across lines. Checks the given
# files, or every source of the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
  files=("$@")
else
  dirs=()
  for d in src tests bench server; do [ -d "$root/$d" ] && dirs+=("$root/$d"); done
  mapfile -t files < <(find "${dirs[@]}" \( -name '*.cpp' -o -name '*.h' \) | sort)
fi
found=$(perl -0777 -ne '
  s{//[^\n]*}{}g;  # comments may speak of co_await freely
  while (/\bco_await\b([^;]*);/g) {
    my ($stmt, $at) = ($1, $-[0]);
    if ($stmt =~ /\[[^\[\]]*\]\s*(\(|\{|mutable\b)/) {
      my $line = 1 + (substr($_, 0, $at) =~ tr/\n//);
      print "$ARGV:$line: a lambda inside co_await\n";
    }
  }' "${files[@]}")
if [ -n "$found" ]; then
  printf '%s\n' "$found" >&2
  echo "Name the std::function in the routine first, or start the routine instead of awaiting it." >&2
  exit 1
fi
