#!/usr/bin/env bash
# Hostile clients against the game's host, one attack a run, each in a private network namespace
# with the host held to 1,024 file descriptors: no attack (the reference), one joined client
# flooding power presses beside ten honest players, the same with one of the players never
# reading, 300 strangers half-sending 1 MiB frames, and 1,100 idle strangers; in the last two the
# eleven honest players come after the strangers. Prints per run the honest players dropped or
# never welcomed, the host's peak memory and its worst frame. A measurement, not a test.
#   $1  seconds a run (default 30)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
SECONDS_A_RUN="${1:-30}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j4 --target kelvadra_hostilebench >/dev/null
BIN="$ROOT/build/kelvadra_hostilebench"
run() {  # name, honest players, the attack before them, the attack after them (either may be "")
  echo "== $1"
  tests/net/netns.sh bash -c '
    bin="$1"; secs="$2"; honest="$3"; before="$4"; after="$5"; port=7777
    attack() { (ulimit -n 4096; exec "$bin" $1) & }
    (ulimit -n 1024; exec "$bin" host "$port" $((secs + 4))) & host=$!
    sleep 0.5
    [ -n "$before" ] && { attack "$before"; sleep 1; }
    pids=()
    for i in $(seq "$honest"); do "$bin" honest "$port" "$secs" "$i" & pids+=($!); done
    sleep 2
    [ -n "$after" ] && attack "$after"
    bad=0
    for p in "${pids[@]}"; do wait "$p" || bad=$((bad + 1)); done
    wait "$host"
    wait
    echo "honest players dropped or never welcomed: $bad of $honest"
  ' hostile "$BIN" "$SECONDS_A_RUN" "$2" "$3" "$4"
}
S=$SECONDS_A_RUN
run "no attack" 11 "" ""
run "one client flooding power presses" 10 "" "flood 7777 $((S - 3))"
run "flooding while another never reads" 9 "nonreader 7777 $S" "flood 7777 $((S - 3))"
run "300 strangers half-sending 1 MiB frames" 11 "halfsent 7777 $S 300" ""
run "1,100 idle strangers" 11 "idle 7777 $S 1100" ""
