#!/usr/bin/env bash
# Frame-time benchmark: runs the game in play at 1280x720 under Xvfb (Mesa's software GL) for a
# fixed number of frames per configuration and prints the median frame time of each, so the
# cost of the lit path (with its post-processing) and of the shadow map is known. Not a test:
# nothing passes or fails on a figure.
#
#   bench/frametime.sh [frames] [game binary]     (defaults: 300 frames, build/kelvadra)
#
# Each run starts in a fresh working directory holding only settings.cfg (and textures/ when the
# repository has it); frames are timed by the wall clock between the game's per-frame tick lines.
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FRAMES=${1:-300}
GAME=${2:-$ROOT/build/kelvadra}
WMCLOSE=${KV_WMCLOSE:-$(dirname "$GAME")/kv_wmclose}
WARMUP=30
. "$ROOT/tests/window/harness.sh"
[ -x "$GAME" ] || { echo "no game binary at $GAME (build it first)"; exit 1; }

free_display() {
  local n
  for n in $(seq 90 190); do
    [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] && { echo "$n"; return 0; }
  done
  return 1
}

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

# run_config NAME SETTINGS...: prints the median (and the mean, which shows the shadow map's
# every-second-frame cost) of the frame times.
run_config() {
  local name=$1; shift
  local dir n xvfb pid win t0
  dir=$(mktemp -d /tmp/kv-bench.XXXXXX)
  mkdir -p "$dir/work"
  printf '%s\n' "$@" >"$dir/work/settings.cfg"
  [ -d "$ROOT/textures" ] && cp -r "$ROOT/textures" "$dir/work/"
  n=$(free_display) || { echo "no free X display"; return 1; }
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  # Each line is stamped as it arrives; the game flushes one tick line per frame.
  mkfifo "$dir/out"
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$dir/game.log"
    case $line in tick\ *) printf '%s %s\n' "$EPOCHREALTIME" "$line" >>"$dir/stamps.log" ;; esac
  done <"$dir/out" &
  local stamper=$!
  (cd "$dir/work" && DISPLAY=":$n" KELVADRA_TICKS=1 LIBGL_ALWAYS_SOFTWARE=1 exec "$GAME") >"$dir/out" 2>&1 &
  pid=$!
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
  # Into a solo game the way a player gets there (the window tests' helper), then the frames to time.
  KV_DIR=$dir KV_PID=$pid KV_WIN=$win KV_W=1280 KV_H=720
  kv_play_solo || echo "$name: play did not start"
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
  # Frame times of the play frames after the warm-up, in milliseconds.
  awk -v from=$((start + WARMUP)) -v count="$FRAMES" '
    $5 == 1 && $3 > from && n < count { if (prev != "") { printf "%.3f\n", ($1 - prev) * 1000; n++ } }
    { prev = $1 }' "$dir/stamps.log" | sort -n | awk -v name="$name" '
    { d[NR] = $1; sum += $1 }
    END {
      if (NR == 0) { printf "%-34s no frames\n", name; exit }
      m = (NR % 2) ? d[(NR + 1) / 2] : (d[NR / 2] + d[NR / 2 + 1]) / 2
      printf "%-34s median %7.2f ms (%5.1f fps)   mean %7.2f ms   %d frames\n", name, m, 1000 / m, sum / NR, NR
    }'
  [ -n "${KV_BENCH_KEEP:-}" ] && echo "kept $dir" || rm -rf "$dir"
}

echo "Median frame time in play, 1280x720, Xvfb + Mesa software GL, $FRAMES frames each:"
run_config "lit, shadows, post-processing" "niceGfx 1" "shadows 1"
run_config "lit, no shadows" "niceGfx 1" "shadows 0"
run_config "unlit (graphics switch off)" "niceGfx 0" "shadows 0"
