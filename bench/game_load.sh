#!/usr/bin/env bash
# Load benchmark of the game's host: one host running the multiplayer driver and 11 clients
# speaking the game protocol on loopback for 60 s (or $1 seconds), inside a private network
# namespace. Prints each client's players lists, snapshots and bytes per second and the host's CPU
# time per frame; fails when a client is dropped or gets too few messages.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
DURATION="${1:-60}"
CLIENTS=11
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j6 --target kelvadra_gamebench >/dev/null
exec tests/net/netns.sh bash -c '
  bin="$1"; clients="$2"; duration="$3"; port=7777
  "$bin" host "$port" "$clients" "$duration" & host=$!
  pids=()
  for i in $(seq "$clients"); do "$bin" client "$port" "$i" "$duration" & pids+=($!); done
  rc=0
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  wait "$host" || rc=1
  [ "$rc" = 0 ] && echo "every client stayed and got its players lists and snapshots" || echo "FAILED"
  exit "$rc"
' bench "$ROOT/build/kelvadra_gamebench" "$CLIENTS" "$DURATION"
