#!/usr/bin/env bash
# Load benchmark of the transport: one host and 11 clients on loopback for 30 s (or $1 seconds) at
# the game's rates, inside a private network namespace. Prints frames and bytes per second and the
# host's CPU time per poll, and fails when a frame was lost, reordered or damaged.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
DURATION="${1:-30}"
CLIENTS=11
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kelvadra_netbench >/dev/null
exec tests/net/netns.sh bash -c '
  bin="$1"; clients="$2"; duration="$3"; port=7777
  "$bin" host "$port" "$clients" "$duration" & host=$!
  pids=()
  for i in $(seq "$clients"); do "$bin" client "$port" & pids+=($!); done
  rc=0
  wait "$host" || rc=1
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  [ "$rc" = 0 ] && echo "every client got every frame in order" || echo "FAILED: frames lost or out of order"
  exit "$rc"
' bench "$ROOT/build/kelvadra_netbench" "$CLIENTS" "$DURATION"
