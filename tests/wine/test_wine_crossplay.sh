#!/usr/bin/env bash
# The Windows build under wine and the Linux build play together, in a private network namespace
# with only loopback: a Windows host with a Linux client, then a Linux host with a Windows
# client. Each time the client joins through the menus and its walk reaches the host. The
# internet probe's web service is 127.0.0.1, where nothing answers, so it fails locally.
. "$KV_SRC/tests/window/harness.sh"
export LC_ALL=C.UTF-8
[ -f "${KV_EXE:-}" ] || { kv_log "no Windows game (KV_EXE=${KV_EXE:-}); build it with scripts/build-windows.sh"; exit 1; }
kv_shared_netns "$@"
export KV_EXE KV_IP_SERVICE=127.0.0.1
LINUX_GAME=$KV_GAME
WINDOWS_GAME="$KV_SRC/tests/wine/game.sh"

at_least() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a >= b)}'; }
# "x z" of the first other player the host's last frame shows, "" when none.
seen_by_host() {
  grep '^tick ' "$KV_DIR/game.log" | tail -n 1 | tr -d '\r' | grep -o ' p[0-9]*:[^ ]*' | head -n 1 |
    awk -F: '{print $2, $3}'
}
# Waits until the host sees the client somewhere: its first state has arrived.
wait_seen() {
  local i p
  for i in $(seq 1 200); do
    p=$(seen_by_host)
    [ -n "$p" ] && [ "$p" != "0.00 0.00" ] && return 0
    kv_wait_frames 2 || return 1
  done
  return 1
}
# play HOST_GAME CLIENT_GAME NAME
play() {
  local run=$3 before after
  KV_GAME=$1 KV_INST=""
  kv_start
  kv_check "$run: the host creates a server" kv_create_server "" 4242 0
  KV_GAME=$2
  kv_second c
  kv_use c  # raised: a wine window may open under the host's
  if kv_join_server "" 4242 1; then  # the address field holds 127.0.0.1 from the empty profile
    kv_log "ok: $run: the client joins through the menus"
  else
    kv_fail "$run: the client joins through the menus (on screen $(kv_screen))"
    kv_shot "join-$run" >/dev/null
    cp "$KV_DIR/gamec.log" "$KV_ARTIFACTS/${KV_TEST}-$run-client.log" 2>/dev/null
  fi
  # The client keeps the focus: wine does not always take it back once it went to another window.
  kv_check "$run: the host sees the client" wait_seen
  before=$(seen_by_host)
  kv_keydown s  # backwards: the host stands in front, at the same spawn point
  kv_wait_game 1.5
  kv_keyup s
  kv_wait_frames 10
  after=$(seen_by_host)
  kv_log "$run: the host sees the client at ($before), then at ($after)"
  kv_check "$run: the client's walk reaches the host" at_least "$(awk -v a="$before" -v b="$after" \
    'BEGIN{split(a, p, " "); split(b, q, " "); if (b == "") {print 0; exit} print sqrt((p[1]-q[1])^2 + (p[2]-q[2])^2)}')" 1
  kv_use c
  kv_close
  kv_check "$run: the client closes with status 0 (got $KV_RC)" test "$KV_RC" = 0
  kv_use ""
  kv_close
  kv_check "$run: the host closes with status 0 (got $KV_RC)" test "$KV_RC" = 0
}

KV_DIR=$(mktemp -d /tmp/kv-window.XXXXXX)
trap kv_cleanup EXIT
export KV_WINEPREFIX="$KV_DIR/wine"  # made by the first wine start, once the display is up
play "$WINDOWS_GAME" "$LINUX_GAME" windows-host
play "$LINUX_GAME" "$WINDOWS_GAME" linux-host
kv_finish
