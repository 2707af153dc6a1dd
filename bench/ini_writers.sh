#!/usr/bin/env bash
# Two writers at once: two loops of N `vlm ini set` on one file, each with its
# own keys. Prints how many of the 2N keys the file lost and the time taken.
#   bench/ini_writers.sh [VLM] [N]     (defaults: build/bin/vlm, 500)
set -euo pipefail
vlm="${1:-build/bin/vlm}"
n="${2:-500}"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
file="$dir/settings.ini"

writer() {
  local prefix="$1" failed=0
  for ((i = 1; i <= n; i++)); do
    "$vlm" ini set "$file" Writers "$prefix$i" 1 || failed=$((failed + 1))
  done
  echo "$failed" >"$dir/$prefix.failed"
}

start=$(date +%s.%N)
writer A &
writer B &
wait
end=$(date +%s.%N)

kept=$(grep -c '=1' "$file" || true)
failed=$(($(cat "$dir/A.failed") + $(cat "$dir/B.failed")))
awk -v n="$n" -v kept="$kept" -v failed="$failed" -v s="$start" -v e="$end" 'BEGIN {
  printf "keys written: %d, kept: %d, lost: %d, failed calls: %d, time: %.1f s (%.1f ms a call)\n",
    2 * n, kept, 2 * n - kept, failed, e - s, (e - s) * 1000 / (2 * n) }'
