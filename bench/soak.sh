#!/usr/bin/env bash
# The soak of a full server: the game's host driver with 11 scripted protocol clients for 10
# minutes (or $1 seconds) inside a private network namespace whose loopback is slowed with tc
# (a token bucket: this kernel has no netem; the loopback gets an Ethernet-sized MTU). Clients join, play, leave, are kicked and come back; client 1 presses the power button
# every frame, and with --flood as fast as the link takes. Prints the host's memory at the start
# and the end, its frame time, the bytes per second and the largest output backlogs; fails when a
# client missed a message or was dropped unasked. A measurement, not a test.
#   KV_SOAK_BUILD  the build folder (default build; build-asan runs it under the leak checker)
#   KV_SOAK_LINK   the loopback's queueing discipline (default "tbf rate 20mbit burst 16kb latency
#                  100ms"; "none" leaves it fast)
#   KV_SOAK_KICK   seconds between kicks (default 25)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
DURATION="${1:-600}"
FLOOD="${2:-}"
BUILD="${KV_SOAK_BUILD:-build}"
LINK="${KV_SOAK_LINK:-tbf rate 20mbit burst 16kb latency 100ms}"
KICK="${KV_SOAK_KICK:-25}"
CLIENTS=11
if [ "$BUILD" = build ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j4 --target kelvadra_soakbench >/dev/null
exec tests/net/netns.sh bash -c '
  bin="$1"; clients="$2"; duration="$3"; link="$4"; kick="$5"; flood="$6"; port=7777
  if [ "$link" != none ]; then
    ip link set lo mtu 1500
    tc qdisc add dev lo root $link || { echo "tc failed: $link"; exit 2; }
    echo "loopback: mtu 1500, $link"
  fi
  export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
  "$bin" host "$port" "$clients" "$duration" "$kick" & host=$!
  pids=()
  for i in $(seq "$clients"); do "$bin" client "$port" "$i" "$duration" $flood & pids+=($!); done
  rc=0
  for p in "${pids[@]}"; do wait "$p" || rc=1; done
  wait "$host" || rc=1
  [ "$rc" = 0 ] && echo "soak passed: no message missed, nobody dropped unasked" || echo "soak FAILED"
  exit "$rc"
' soak "$ROOT/$BUILD/kelvadra_soakbench" "$CLIENTS" "$DURATION" "$LINK" "$KICK" "$FLOOD"
