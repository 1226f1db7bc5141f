#!/usr/bin/env bash
# Esc never traps the player: P (the admin panel) and E at the
# chalkboard each open their screen, and Esc returns to play. On the way, a full turn made of
# long relative mouse moves brings the view back where it started, so no motion was lost.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0" "headBob 0"
kv_start

kv_check "a solo game starts from the main menu" kv_play_solo
t0=$(kv_gametime)
kv_wait_frames 10

kv_key p
kv_check "P opens the admin panel's screen" kv_wait_screen 12
kv_key Escape
kv_check "Esc on the admin panel returns to play" kv_wait_screen 1

# A full turn to the right in 150-pixel moves, far more than the screen is wide; first the
# greeting toasts of the start go (4.5 s), so the two views differ only by where they face.
left=$(awk -v t0="$t0" -v now="$(kv_gametime)" 'BEGIN{printf "%.4f", t0 + 4.6 - now}')
awk -v l="$left" 'BEGIN{exit !(l > 0)}' && kv_wait_game "$left"
FULL=$(awk -v k="$K" -v pi="$PI" 'BEGIN{printf "%d", 2 * pi / k + 0.5}')
start=$(kv_shot turn-start)
left=$FULL half=""
while [ "$left" -gt 0 ]; do
  step=150; [ "$left" -lt 150 ] && step=$left
  kv_move_rel "$step" 0
  kv_wait_frames 2
  left=$((left - step))
  [ -z "$half" ] && [ "$left" -le $((FULL / 2)) ] && { kv_wait_frames 2; half=$(kv_shot turn-half); }
done
kv_wait_frames 3
round=$(kv_shot turn-full)
kv_check "half way round the view faces elsewhere" kv_differ "$start" "$half" 0.2
d=$(kv_diff_share "$start" "$round")
kv_check "a full turn of $FULL pixels faces where it started (differs by $d)" \
  awk -v d="$d" 'BEGIN{exit !(d < 0.02)}'

# To the chalkboard: -x along z 5 until the giant computer stops the player, then +z between the
# school desks until the teacher's desk does, and turn onto the board.
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 10 4.45 0 5
walk 0 9 4.45 0 26.75
aim 0 2.9 29.85
kv_key e
kv_check "E at the chalkboard opens its editor's screen" kv_wait_screen 15
kv_key Escape
kv_check "Esc on the chalkboard returns to play" kv_wait_screen 1
kv_check "the game still runs" kv_alive

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
