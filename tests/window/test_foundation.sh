#!/usr/bin/env bash
# Without a display the game ends with a message; with one, the window opens at 1280x720 titled
# Kelvadra on the main menu; Esc does not close it; Enter enters play; closing the window ends
# the game with status 0.
. "$(dirname "$0")/harness.sh"

# Without a display the game says so in one line and ends with a failure status, not a crash.
nodisp=$(mktemp -d /tmp/kv-nodisplay.XXXXXX)
(cd "$nodisp" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$KV_GAME" >out.log 2>err.log)
rc=$?
kv_check "a start without a display fails with status 1 (got $rc)" test "$rc" = 1
kv_check "it says that there is no display" grep -qx "no display / OpenGL 3.3 not available" "$nodisp/err.log"
rm -rf "$nodisp"

kv_start

geo=$(xdotool getwindowgeometry "$KV_WIN" | awk '/Geometry/ {print $2}')
kv_check "window is 1280x720 (got $geo)" test "$geo" = "1280x720"
kv_check "opens on the main menu" test "$(kv_screen)" = 0
menu=$(kv_shot menu)
kv_check "main menu is not one flat colour" kv_not_flat "$menu"

kv_key Escape
kv_wait_frames 10
kv_check "Esc on the main menu keeps the game running" kv_alive
kv_check "Esc on the main menu stays on the main menu" test "$(kv_screen)" = 0

kv_check "a solo game starts from the main menu" kv_play_solo
kv_wait_frames 5
play=$(kv_shot play)
kv_check "play is not one flat colour" kv_not_flat "$play"
kv_check "play looks different from the menu" kv_differ "$menu" "$play"

kv_key Escape
kv_check "Esc in play opens the pause screen" kv_wait_screen 2
kv_key Escape
kv_check "Esc on the pause screen returns to play" kv_wait_screen 1

kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_finish
