#!/usr/bin/env bash
# In play, holding W for a second of game time walks the creature and changes the view; V shows
# the third-person camera and V again returns to the eyes; Esc opens the pause screen.
. "$(dirname "$0")/harness.sh"
kv_start

# Share of pixels that differ by more than 2%: fine enough for a dim scene, and measured against
# two shots of a standing player so that anything animated on screen does not count as movement.
fine_share() {
  compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | awk -v n="$(identify -format '%[fx:w*h]' "$1")" '{printf "%.4f", $1 / n}'
}
# moved A B CONTROL: A and B differ clearly more than the control pair did.
moved() { awk -v d="$(fine_share "$1" "$2")" -v c="$3" 'BEGIN{exit !(d > 0.005 && d > 2 * c)}'; }

kv_check "a solo game starts from the main menu" kv_play_solo
kv_wait_frames 10
still1=$(kv_shot still1)
kv_wait_game 0.5
still2=$(kv_shot still2)
control=$(fine_share "$still1" "$still2")
kv_log "standing still, $control of the picture changes"

kv_keydown w
kv_wait_game 1
kv_keyup w
kv_wait_game 0.3
walked=$(kv_shot walked)
kv_check "a second of W changes the view ($(fine_share "$still2" "$walked"))" moved "$still2" "$walked" "$control"
kv_check "walking keeps the game in play" test "$(kv_screen)" = 1

kv_key v
kv_wait_game 1
behind=$(kv_shot behind)
kv_check "V shows the third-person camera ($(fine_share "$walked" "$behind"))" moved "$walked" "$behind" "$control"
kv_key v
kv_wait_game 0.3
eyes=$(kv_shot eyes)
kv_check "V again returns to the first-person view" \
  awk -v a="$(fine_share "$walked" "$eyes")" -v b="$(fine_share "$behind" "$eyes")" 'BEGIN{exit !(a < b)}'

kv_key Escape
kv_check "Esc in play opens the pause screen" kv_wait_screen 2

kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_finish
