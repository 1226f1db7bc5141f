#!/usr/bin/env bash
# Frame-time benchmark: runs the game in play at 1280x720 under Xvfb (Mesa's software GL) for a
# fixed number of frames per configuration and prints, for each, the median frame time with its
# p10 and p90 (the shadow map is redrawn every second frame, so frame times alternate), the mean,
# and the CPU time a frame costs the whole process (the renderer's threads included) and its main
# thread. Not a test: nothing passes or fails on a figure.
#
#   bench/frametime.sh [frames] [game binary]     (defaults: 300 frames, build/kelvadra)
#
# KV_BENCH_ONE=1 adds, after each lit row, the same configuration drawn by the one lit program
# that holds every block (what the frame cost before the lighting variants).
#
# Each run starts in a fresh working directory holding only settings.cfg (and textures/ when the
# repository has it), takes the superpowers' tools so the flashlight is in hand, and switches it
# on in the flashlight rows. Frames are timed by the wall clock between the game's per-frame tick
# lines; the CPU times are read from /proc as each tick line arrives.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FRAMES=${1:-300}
GAME=${2:-$ROOT/build/kelvadra}
WMCLOSE=${KV_WMCLOSE:-$(dirname "$GAME")/kv_wmclose}
WARMUP=30
HZ=$(getconf CLK_TCK)
. "$ROOT/tests/window/harness.sh"
[ -x "$GAME" ] || { echo "no game binary at $GAME (build it first)"; exit 1; }

frames_in() {
  local c
  c=$(grep -c '^tick ' "$1" 2>/dev/null)
  echo "${c:-0}"
}

wait_frames() {  # wait_frames LOG N: until the log holds N tick lines (or the game is gone)
  local t0=$SECONDS
  while [ "$(frames_in "$1")" -lt "$2" ] && kill -0 "$pid" 2>/dev/null && [ $((SECONDS - t0)) -lt 1800 ]; do
    sleep 0.1
  done
}

press() {  # press LOG KEY...: each key held for two frames so the game's poll sees it
  local k f
  for k in "${@:2}"; do
    f=$(frames_in "$1")
    xdotool keydown "$k"
    wait_frames "$1" $((f + 2))
    xdotool keyup "$k"
    wait_frames "$1" $((f + 3))
  done
}

# Xvfb picks a free display itself and writes its number to fd 3.
start_xvfb() {  # start_xvfb DIR: sets xvfb and n
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$1/display" >/dev/null 2>&1 &
  xvfb=$!
  n=""
  for _ in $(seq 1 200); do
    n=$(head -n 1 "$1/display" 2>/dev/null | tr -cd 0-9)
    [ -n "$n" ] && [ -S "/tmp/.X11-unix/X$n" ] && break
    n=""
    sleep 0.05
  done
  [ -n "$n" ]
}

# run_config NAME FLASH ENV SETTINGS...: FLASH 1 switches the flashlight on; ENV is a variable
# for the game ("-" for none).
run_config() {
  local name=$1 flash=$2 env=$3; shift 3
  local dir n xvfb pid win t0
  dir=$(mktemp -d /tmp/kv-bench.XXXXXX)
  mkdir -p "$dir/work"
  printf '%s\n' "$@" >"$dir/work/settings.cfg"
  [ -d "$ROOT/textures" ] && cp -r "$ROOT/textures" "$dir/work/"
  start_xvfb "$dir" || { echo "$name: no X display"; kill "$xvfb" 2>/dev/null; rm -rf "$dir"; return 1; }
  mkfifo "$dir/out"
  (
    cd "$dir/work" || exit 1
    [ "$env" != - ] && export "${env?}"
    DISPLAY=":$n" KELVADRA_TICKS=1 LIBGL_ALWAYS_SOFTWARE=1 exec "$GAME"
  ) >"$dir/out" 2>&1 &
  pid=$!
  # Each tick line is stamped as it arrives with the wall clock and the CPU ticks so far of the
  # process and of its main thread (utime + stime); the game flushes one tick line per frame.
  (
    while IFS= read -r line; do
      printf '%s\n' "$line" >>"$dir/game.log"
      case $line in
        tick\ *)
          read -r ps <"/proc/$pid/stat" 2>/dev/null || ps=""
          read -r ms <"/proc/$pid/task/$pid/stat" 2>/dev/null || ms=""
          # shellcheck disable=SC2086
          { set -- ${ps##*) }; pc=$((${12:-0} + ${13:-0})); set -- ${ms##*) }; mc=$((${12:-0} + ${13:-0})); }
          printf '%s %s %s %s\n' "$EPOCHREALTIME" "$line" "$pc" "$mc" >>"$dir/stamps.log"
          ;;
      esac
    done <"$dir/out"
  ) &
  local stamper=$!
  export DISPLAY=":$n"
  win=""
  t0=$SECONDS
  while [ -z "$win" ] && [ $((SECONDS - t0)) -lt 120 ]; do
    win=$(xdotool search --name '^Kelvadra$' 2>/dev/null | head -n 1)
    [ -z "$win" ] && sleep 0.2
  done
  if [ -z "$win" ]; then
    echo "$name: no window"
    kill "$pid" "$xvfb" 2>/dev/null
    wait "$pid" "$stamper" "$xvfb" 2>/dev/null
    rm -rf "$dir"
    return 1
  fi
  wait_frames "$dir/game.log" 5
  xdotool windowfocus --sync "$win" 2>/dev/null
  # Into a solo game the way a player gets there (the window tests' helper); then the flashlight
  # in hand, lit in the flashlight rows.
  KV_DIR=$dir KV_PID=$pid KV_WIN=$win KV_W=1280 KV_H=720
  kv_play_solo || echo "$name: play did not start"
  press "$dir/game.log" b 9
  [ "$flash" = 1 ] && press "$dir/game.log" f
  local start want
  start=$(frames_in "$dir/game.log")
  want=$((start + WARMUP + FRAMES))
  wait_frames "$dir/game.log" "$want"
  "$WMCLOSE" "$win" >/dev/null 2>&1
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  wait "$stamper" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  # The timed play frames after the warm-up: their wall times in milliseconds, sorted, then the
  # CPU ticks they used as the last line.
  awk -v from=$((start + WARMUP)) -v count="$FRAMES" '
    $5 == 1 && $3 > from && n < count && prev != "" {
      printf "%.3f\n", ($1 - prev) * 1000
      if (n == 0) { p0 = pprev; m0 = mprev }
      p1 = $6; m1 = $7; n++
    }
    { prev = $1; pprev = $6; mprev = $7 }
    END { printf "cpu %d %d %d\n", n, p1 - p0, m1 - m0 }' "$dir/stamps.log" >"$dir/times"
  { grep -v '^cpu' "$dir/times" | sort -n; grep '^cpu' "$dir/times"; } | awk -v name="$name" -v hz="$HZ" '
    /^cpu/ { frames = $2; pcpu = $3; mcpu = $4; next }
    { d[++k] = $1; sum += $1 }
    END {
      if (k == 0) { printf "%-36s no frames\n", name; exit }
      m = (k % 2) ? d[(k + 1) / 2] : (d[k / 2] + d[k / 2 + 1]) / 2
      p10 = d[int(0.1 * (k - 1)) + 1]; p90 = d[int(0.9 * (k - 1)) + 1]
      printf "%-36s median %7.2f ms (%5.1f fps)  p10 %7.2f  p90 %7.2f  mean %7.2f   CPU/frame %7.2f ms, main %6.2f ms   %d frames\n",
        name, m, 1000 / m, p10, p90, sum / k, pcpu * 1000 / hz / frames, mcpu * 1000 / hz / frames, k
    }'
  [ -n "${KV_BENCH_KEEP:-}" ] && echo "kept $dir" || rm -rf "$dir"
}

# lit_row NAME FLASH SETTINGS...: the row, and with KV_BENCH_ONE its one-program twin.
lit_row() {
  local name=$1 flash=$2; shift 2
  run_config "$name" "$flash" - "$@"
  [ -n "${KV_BENCH_ONE:-}" ] && run_config "  the same, one lit program" "$flash" KELVADRA_ONE_LIT_PROGRAM=1 "$@"
}

echo "Frame times in play, 1280x720, Xvfb + Mesa software GL, $FRAMES frames each (CPU ticks of $((1000 / HZ)) ms):"
lit_row "lit, shadows, post-processing" 0 "niceGfx 1" "shadows 1"
lit_row "lit, shadows, flashlight on" 1 "niceGfx 1" "shadows 1"
lit_row "lit, no shadows" 0 "niceGfx 1" "shadows 0"
lit_row "lit, no shadows, flashlight on" 1 "niceGfx 1" "shadows 0"
run_config "unlit (graphics switch off)" 0 - "niceGfx 0" "shadows 0"
