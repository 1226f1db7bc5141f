# Window test harness: runs the real game under Xvfb in a fresh working directory, sends real
# key and mouse events with xdotool, takes screenshots and reads them back. Source it from a test.
#
# The game prints one "tick <frame> <gameTime> <screen>" line a frame (KELVADRA_TICKS), so a test
# waits on frames and game time, never on wall time; wall-clock limits only stop a hung run. With
# an audio device it also prints "sound made NAME" and "sound play NAME" lines.
set -u

KV_GAME=${KV_GAME:-}
KV_WMCLOSE=${KV_WMCLOSE:-}
KV_ARTIFACTS=${KV_ARTIFACTS:-/tmp/kv-artifacts}
KV_LIMIT=${KV_LIMIT:-240}  # seconds of wall clock after which a wait counts as hung
KV_FAILS=0
# tesseract's worker threads spin on a busy machine: one page took a minute instead of a second.
export OMP_THREAD_LIMIT=1
KV_TEST=${KV_TEST:-$(basename "$0" .sh)}

kv_log() { printf '[%s] %s\n' "${KV_TEST:-window}" "$*"; }
kv_fail() {
  kv_log "FAIL: $*"
  KV_FAILS=$((KV_FAILS + 1))
}
kv_check() {  # kv_check "what" command...
  local what=$1; shift
  if "$@"; then kv_log "ok: $what"; else kv_fail "$what"; fi
}

# kv_xvfb: starts a private X server and waits until it really answers; a server that dies or
# stays silent is replaced (three tries). Xvfb picks the free display itself (-displayfd) so tests
# started side by side (ctest -j) cannot pick the same one; the number is only trusted once a
# client has talked to that server, and its socket file (which a game in a private network
# namespace needs) is there.
kv_xvfb() {
  local try i n ok
  for try in 1 2 3; do
    : >"$KV_DIR/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$KV_DIR/display" >>"$KV_DIR/xvfb.log" 2>&1 &
    KV_XVFB=$!
    n="" ok=""
    for i in $(seq 1 400); do
      kill -0 "$KV_XVFB" 2>/dev/null || break
      [ -z "$n" ] && n=$(head -n 1 "$KV_DIR/display" 2>/dev/null | tr -cd 0-9)
      if [ -n "$n" ] && [ -S "/tmp/.X11-unix/X$n" ] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
        ok=1; break
      fi
      sleep 0.05
    done
    if [ -n "$ok" ]; then
      export DISPLAY=":$n"
      return 0
    fi
    kv_log "X server attempt $try failed (display '${n}'), trying again"
    kill "$KV_XVFB" 2>/dev/null; wait "$KV_XVFB" 2>/dev/null
    KV_XVFB=""
  done
  return 1
}

# kv_start [VAR=value ...]: Xvfb, a fresh working directory, the game; waits for its window. A
# second call after kv_close runs the game again on the same X server.
kv_start() {
  [ -x "$KV_GAME" ] || { kv_log "no game binary (KV_GAME=$KV_GAME)"; exit 1; }
  mkdir -p "$KV_ARTIFACTS"
  if [ -z "${KV_DIR:-}" ]; then
    KV_DIR=$(mktemp -d /tmp/kv-window.XXXXXX)
    trap kv_cleanup EXIT
  fi
  if [ -z "${KV_XVFB:-}" ] || ! kill -0 "$KV_XVFB" 2>/dev/null; then
    kv_xvfb || { kv_log "no X display"; KV_FAILS=$((KV_FAILS + 1)); exit 1; }
  fi
  # A game that cannot reach the display it was given gets one more try on a new server.
  kv_launch "$@" && return 0
  grep -q "Failed to open display" "$KV_DIR/game${KV_INST:-}.log" 2>/dev/null || { KV_FAILS=$((KV_FAILS + 1)); exit 1; }
  kv_log "the game could not open $DISPLAY; starting a new X server"
  cp "$KV_DIR/game${KV_INST:-}.log" "$KV_ARTIFACTS/${KV_TEST}-game-first.log" 2>/dev/null
  kill "$KV_XVFB" 2>/dev/null; wait "$KV_XVFB" 2>/dev/null
  kv_xvfb || { kv_log "no X display"; KV_FAILS=$((KV_FAILS + 1)); exit 1; }
  kv_launch "$@" || { KV_FAILS=$((KV_FAILS + 1)); exit 1; }
}

# kv_seed LINE...: the games started from now on find a settings.cfg holding these lines in their
# working folders (the folder KV_SEED_DIR is copied into each; more files may go there). It is
# removed with the test's other files.
kv_seed() {
  KV_SEED_DIR=$(mktemp -d /tmp/kv-seed.XXXXXX)
  KV_SEEDS="${KV_SEEDS:-} $KV_SEED_DIR"
  printf '%s\n' "$@" >"$KV_SEED_DIR/settings.cfg"
}

# The game in a fresh working directory; false when it ended before its window appeared.
kv_launch() {
  local work="$KV_DIR/work${KV_INST:-}"
  rm -rf "$work"
  mkdir -p "$work"
  [ -n "${KV_SEED_DIR:-}" ] && cp -r "$KV_SEED_DIR"/. "$work/"
  (
    cd "$work" || exit 1
    for kv in "$@"; do export "$kv"; done
    export KELVADRA_TICKS=1 LIBGL_ALWAYS_SOFTWARE=1
    if [ -n "${KV_NETNS:-}" ] && [ -z "${KV_IN_NETNS:-}" ]; then
      exec unshare --net sh -c 'ip link set lo up && exec "$0"' "$KV_GAME"
    else
      exec "$KV_GAME"
    fi
  ) >"$KV_DIR/game${KV_INST:-}.log" 2>&1 &
  KV_PID=$!
  KV_WIN=""
  local t0=$SECONDS
  while [ -z "$KV_WIN" ]; do
    # A search can wait for ever on a reply while a window goes away under it: bound each one.
    KV_WIN=$(timeout 5 xdotool search --name '^Kelvadra$' 2>/dev/null | grep -vxF -f <(printf '%s\n' ${KV_OTHER_WINS:-none}) | head -n 1)
    if [ -z "$KV_WIN" ] && ! kill -0 "$KV_PID" 2>/dev/null; then
      kv_log "game exited before its window appeared"; tail -20 "$KV_DIR/game${KV_INST:-}.log"
      KV_PID=""
      return 1
    fi
    [ $((SECONDS - t0)) -gt "$KV_LIMIT" ] && { kv_fail "no window"; exit 1; }
    [ -z "$KV_WIN" ] && sleep 0.2
  done
  kv_wait_frames 3
  xdotool windowfocus --sync "$KV_WIN" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$KV_WIN" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=')"
  KV_W=${WIDTH:-1280} KV_H=${HEIGHT:-720}
  KV_CX=$(( KV_W / 2 )) KV_CY=$(( KV_H / 2 ))
  return 0
}

kv_cleanup() {
  local rc=$?
  [ -n "${KV_PID:-}" ] && kill "$KV_PID" 2>/dev/null && wait "$KV_PID" 2>/dev/null
  local p
  for p in ${KV_OTHER_PIDS:-}; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  [ -n "${KV_XVFB:-}" ] && kill "$KV_XVFB" 2>/dev/null && wait "$KV_XVFB" 2>/dev/null
  if [ "${KV_FAILS:-0}" -gt 0 ] || [ "$rc" -ne 0 ]; then
    cp "$KV_DIR/game${KV_INST:-}.log" "$KV_ARTIFACTS/${KV_TEST}-game.log" 2>/dev/null
    cp "$KV_DIR/xvfb.log" "$KV_ARTIFACTS/${KV_TEST}-xvfb.log" 2>/dev/null
  fi
  for p in ${KV_SEEDS:-}; do rm -rf "$p"; done
  [ -n "${KV_DIR:-}" ] && rm -rf "$KV_DIR"
}

# kv_shared_netns "$@": re-runs the test inside one private network namespace with only loopback,
# so that several games of one test can reach each other; their launches then stay in it.
kv_shared_netns() {
  [ -n "${KV_IN_NETNS:-}" ] && return 0
  local setup='ip link set lo up && KV_IN_NETNS=1 exec bash "$@"'
  if [ "$(id -u)" = 0 ]; then exec unshare --net sh -c "$setup" sh "$0" "$@"; fi
  exec unshare --net --map-root-user sh -c "$setup" sh "$0" "$@"
}

# kv_second NAME [VAR=value ...]: starts another game on the same X server in its own working
# folder ($KV_DIR/workNAME) and log; KV_PID, KV_WIN and KV_INST then name it. kv_use switches
# back and forth: kv_use "" is the first game.
kv_second() {
  local inst=$1; shift
  eval "KV_PID_${KV_INST:-0}=\$KV_PID KV_WIN_${KV_INST:-0}=\$KV_WIN"
  KV_OTHER_WINS="${KV_OTHER_WINS:-} $KV_WIN" KV_OTHER_PIDS="${KV_OTHER_PIDS:-} $KV_PID"
  KV_INST=$inst
  kv_launch "$@" || { KV_FAILS=$((KV_FAILS + 1)); exit 1; }
  eval "KV_PID_${KV_INST}=\$KV_PID KV_WIN_${KV_INST}=\$KV_WIN"
  KV_OTHER_PIDS="$KV_OTHER_PIDS $KV_PID"
}
kv_use() {
  KV_INST=$1
  eval "KV_PID=\$KV_PID_${KV_INST:-0} KV_WIN=\$KV_WIN_${KV_INST:-0}"
  # No window manager: the windows overlap, so the one in use is raised to be seen and clicked.
  xdotool windowraise "$KV_WIN" 2>/dev/null
  xdotool windowfocus --sync "$KV_WIN" 2>/dev/null || true
  kv_wait_frames 3
}

# The Windows build under wine writes its lines in text mode: CR LF.
kv_last_tick() { grep '^tick ' "$KV_DIR/game${KV_INST:-}.log" 2>/dev/null | tail -n 1 | tr -d '\r'; }
kv_frames() { local t; t=$(kv_last_tick); echo "${t:+$(echo "$t" | cut -d' ' -f2)}" | sed 's/^$/0/'; }
kv_gametime() { local t; t=$(kv_last_tick); echo "${t:+$(echo "$t" | cut -d' ' -f3)}" | sed 's/^$/0/'; }
kv_screen() { kv_last_tick | cut -d' ' -f4; }

kv_alive() { kill -0 "$KV_PID" 2>/dev/null; }

# Waits until N more frames were drawn.
kv_wait_frames() {
  local want=$(( $(kv_frames) + $1 )) t0=$SECONDS
  while [ "$(kv_frames)" -lt "$want" ]; do
    kv_alive || { kv_fail "game died while waiting for frames"; return 1; }
    [ $((SECONDS - t0)) -gt "$KV_LIMIT" ] && { kv_fail "hung waiting for frames"; return 1; }
    sleep 0.05
  done
}

# Waits until the game clock advanced by S seconds.
kv_wait_game() {
  local want t0=$SECONDS
  want=$(awk -v a="$(kv_gametime)" -v b="$1" 'BEGIN{printf "%.4f", a + b}')
  while awk -v a="$(kv_gametime)" -v b="$want" 'BEGIN{exit !(a < b)}'; do
    kv_alive || { kv_fail "game died while waiting for game time"; return 1; }
    [ $((SECONDS - t0)) -gt "$KV_LIMIT" ] && { kv_fail "hung waiting for game time"; return 1; }
    sleep 0.05
  done
}

# Waits (by frames) until the screen machine reports screen N; fails after F frames (default 120).
kv_wait_screen() {
  local want=$1 limit=${2:-120} start t0=$SECONDS
  start=$(kv_frames)
  while [ "$(kv_screen)" != "$want" ]; do
    [ $(( $(kv_frames) - start )) -gt "$limit" ] && return 1
    kv_alive || { kv_fail "game died while waiting for screen $want"; return 1; }
    [ $((SECONDS - t0)) -gt "$KV_LIMIT" ] && { kv_fail "hung waiting for screen $want"; return 1; }
    sleep 0.05
  done
}

# Input: real X events through XTEST. A key press is held for two frames so that the game's
# once-a-frame poll cannot miss it.
kv_key() {
  local k
  for k in "$@"; do
    xdotool keydown "$k"; kv_wait_frames 2; xdotool keyup "$k"; kv_wait_frames 1
  done
}
kv_keydown() { xdotool keydown "$1"; }
kv_keyup() { xdotool keyup "$1"; }
kv_move() { xdotool mousemove --window "$KV_WIN" "$1" "$2"; }
# A relative move starts from the window's centre: the grabbed pointer is not re-centred under
# Xvfb, and motion past the screen's edge would be lost. The warp itself turns nothing.
kv_move_rel() {
  xdotool mousemove --window "$KV_WIN" "${KV_CX:-640}" "${KV_CY:-360}"
  xdotool mousemove_relative -- "$1" "$2"
}
kv_click() {  # kv_click x y [button]
  kv_move "$1" "$2"; kv_wait_frames 2
  xdotool mousedown "${3:-1}"; kv_wait_frames 2; xdotool mouseup "${3:-1}"; kv_wait_frames 1
}
kv_mousedown() { xdotool mousedown "${1:-1}"; }
kv_mouseup() { xdotool mouseup "${1:-1}"; }

# kv_type TEXT: types text the way a player with a Russian keyboard does. The layout is switched
# for the typing alone: the game reads typed letters through the keyboard map, and every other
# key of the tests is sent on the US one. The game takes the letters before the switch back.
kv_type() {
  setxkbmap -layout ru
  xdotool type --delay 30 -- "$1"
  kv_wait_frames 3
  setxkbmap -layout us
  kv_wait_frames 1
}

# kv_menu_walk BUTTON NAME [SKIN]: from the main menu through the skin and name screens as a
# player goes: main-menu button BUTTON (0 "Играть одному", 1 "Создать сервер", 2
# "Присоединиться"), the SKIN-th card (0..7; none clicked when not given), "Далее", NAME typed
# after the name the profile holds ("" types nothing), Enter; ends in play (0) or on the host (1)
# or join (2) form. Fails the test when a screen does not come.
KV_MENU_BUTTONS=("Играть одному" "Создать сервер" "Присоединиться")
kv_menu_walk() {
  local button=$1 name=$2 skin=${3:-} x y
  x=$(awk -v w="$KV_W" 'BEGIN{x = 0.07 * w; if (x < 40) x = 40; printf "%d", x + 180}')
  y=$(awk -v h="$KV_H" -v m="$button" 'BEGIN{printf "%d", 0.11 * h + 241 + 64 * m}')
  kv_click "$x" "$y"
  kv_wait_screen 7 || { kv_fail "\"${KV_MENU_BUTTONS[$button]}\" opens the skin screen"; return 1; }
  if [ -n "$skin" ]; then
    x=$(awk -v w="$KV_W" -v i="$skin" 'BEGIN{printf "%d", (w - 760) / 2 + 96 * i + 44}')
    y=$(awk -v h="$KV_H" 'BEGIN{printf "%d", 0.84 * h + 42}')
    kv_click "$x" "$y"
  fi
  kv_click $((KV_W - 120)) $((KV_H - 52))
  kv_wait_screen 8 || { kv_fail "\"Далее\" opens the name screen"; return 1; }
  [ -n "$name" ] && kv_type "$name"
  kv_key Return
  if [ "$button" = 0 ]; then
    kv_wait_screen 1 || { kv_fail "confirming the name starts play"; return 1; }
  else
    kv_wait_screen $((8 + button)) || { kv_fail "the name screen opens form $button"; return 1; }
    kv_wait_frames 3
  fi
}
# kv_play_solo [SKIN] [NAME]: into a solo game with card SKIN (default 0) and NAME (default
# "Вася"; "" types nothing).
kv_play_solo() { kv_menu_walk 0 "${2-Вася}" "${1:-0}"; }
# Latin letters and digits (addresses, ports, passwords) typed as they stand.
kv_type_ascii() { xdotool type --delay 40 -- "$1"; kv_wait_frames 3; }
# kv_create_server NAME PASS [SKIN]: from the main menu, the host form with the key the game's
# host_key.cfg holds and this password; true once play starts.
kv_create_server() {
  local key
  key=$(head -n 1 "$KV_DIR/work${KV_INST:-}/host_key.cfg" | tr -d '\r')
  kv_menu_walk 1 "$1" "${3:-}" || return 1
  kv_type_ascii "$key"
  kv_key Tab
  kv_type_ascii "$2"
  kv_key Return
  kv_wait_screen 1 240
}
# kv_join_server NAME PASS [SKIN]: from the main menu, the join form with the address it shows
# (the profile's) and this password; true once play starts.
kv_join_server() {
  kv_menu_walk 2 "$1" "${3:-}" || return 1
  kv_key Tab Tab
  kv_type_ascii "$2"
  kv_key Return
  kv_wait_screen 1 600
}

# kv_shot NAME: a screenshot of the game window, kept as an artifact; prints its path.
kv_shot() {
  local f="$KV_DIR/$1.png"
  import -window "$KV_WIN" "$f" 2>/dev/null || import -window root "$f"
  cp "$f" "$KV_ARTIFACTS/${KV_TEST}-$1.png" 2>/dev/null
  echo "$f"
}

kv_size() { identify -format '%wx%h' "$1"; }
# Standard deviation of the picture's grey levels, 0..1: near 0 means one flat colour.
kv_spread() { convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:; }
kv_not_flat() { awk -v s="$(kv_spread "$1")" 'BEGIN{exit !(s > 0.02)}'; }
# Share of pixels that differ by more than 8% between two pictures.
kv_diff_share() {
  compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | awk -v n="$(identify -format '%[fx:w*h]' "$1")" '{printf "%.4f", $1 / n}'
}
kv_differ() { awk -v d="$(kv_diff_share "$1" "$2")" -v m="${3:-0.01}" 'BEGIN{exit !(d > m)}'; }
# The colour at x,y as "r,g,b".
kv_pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }
# kv_count IMG WxH+X+Y CONDITION: how many pixels of the region satisfy an awk condition on r, g, b.
kv_count() {
  convert "$1" -crop "$2" +repage -depth 8 txt:- |
    awk -F'[()]' 'NR > 1 { split($2, c, ","); r = c[1]; g = c[2]; b = c[3]; if ('"$3"') n++ } END { print n + 0 }'
}
# kv_count_near IMG REGION R G B [TOL]: pixels within TOL (default 3) of that colour in every channel.
kv_count_near() {
  local t=${6:-3}
  kv_count "$1" "$2" "(r-$3)^2 <= $t*$t && (g-$4)^2 <= $t*$t && (b-$5)^2 <= $t*$t"
}
# Text read from a region (WxH+X+Y) of a picture, Russian and English.
kv_ocr() {
  local img=$1 region=${2:-}
  local src="$img"
  if [ -n "$region" ]; then
    src="$KV_DIR/ocr-$$.png"
    convert "$img" -crop "$region" +repage -resize 200% "$src"
  fi
  tesseract "$src" - -l rus+eng 2>/dev/null
}

# kv_turn DX DY: mouse look by a relative motion, in steps a frame apart of at most KV_TURN_STEP
# pixels (default 100; steps stay inside the window from its centre).
kv_turn() {
  local dx=$1 dy=$2 sx sy m=${KV_TURN_STEP:-100}
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    sx=$dx; [ "$sx" -gt "$m" ] && sx=$m; [ "$sx" -lt "-$m" ] && sx=-$m
    sy=$dy; [ "$sy" -gt "$m" ] && sy=$m; [ "$sy" -lt "-$m" ] && sy=-$m
    kv_move_rel "$sx" "$sy"
    kv_wait_frames 2
    dx=$((dx - sx)); dy=$((dy - sy))
  done
  kv_wait_frames 3
}
# kv_hint_line IMG: the HUD's hint line under the crosshair, read twice: as it is, and with only
# its white letters kept (the scene behind the pill can blur a letter such as ё for the reader).
kv_hint_line() {
  local white="$KV_DIR/hint-white.png"
  convert "$1" -crop 1000x40+140+386 +repage -fx 'min(min(r,g),b) > 0.85 ? 0 : 1' -resize 200% "$white"
  { kv_ocr "$1" 1000x40+140+386; tesseract "$white" - -l rus+eng 2>/dev/null; } | tr '\n' ' '
}

# kv_wait_exit S: waits for the game to end; sets KV_RC to its exit status, or to "running" when
# its clock went on for S more seconds of game time (or it hung) without the game ending.
kv_wait_exit() {
  local stop t0=$SECONDS
  stop=$(awk -v a="$(kv_gametime)" -v b="$1" 'BEGIN{printf "%.4f", a + b}')
  while kv_alive; do
    if awk -v a="$(kv_gametime)" -v b="$stop" 'BEGIN{exit !(a >= b)}'; then KV_RC=running; return 1; fi
    [ $((SECONDS - t0)) -gt "$KV_LIMIT" ] && { kv_fail "hung waiting for the game to exit"; KV_RC=running; return 1; }
    sleep 0.05
  done
  wait "$KV_PID"
  KV_RC=$?
  KV_PID=""
}

# Closes the window as a window manager would and waits for the process; sets KV_RC to its exit
# status ("running" when it still plays on 2 s of game time later).
kv_close() {
  "$KV_WMCLOSE" "$KV_WIN" >/dev/null 2>&1
  kv_wait_exit 2
}

kv_finish() {
  if [ "$KV_FAILS" -gt 0 ]; then
    kv_log "$KV_FAILS check(s) failed"
    exit 1
  fi
  kv_log "passed"
  exit 0
}
