#!/usr/bin/env bash
# The creature with the lit path: on the main menu it stands on its podium and, once the pointer
# is on the first button, aims its laser at it; in play V shows the own creature from behind in its
# suit colour. Neither pass may leave the drawing state changed ("DRAW:" warnings).
. "$(dirname "$0")/harness.sh"
KV_SEED_DIR=$(mktemp -d)
printf '0\nМастер\n127.0.0.1\n\n' >"$KV_SEED_DIR/player.cfg"
kv_start
rm -rf "$KV_SEED_DIR"

red='r > g + 60 && r > b + 50'
# The first button, "Играть одному"; the aim point is near its right end.
kv_move 1000 700
kv_wait_frames 6
idle=$(kv_shot menu-idle)
kv_move 300 320
kv_wait_frames 6
aim=$(kv_shot menu-aim)
kv_check "the podium's rim glows in cyan" \
  test "$(kv_count "$aim" 320x150+700+450 'b > 200 && g > 150 && r < 120')" -gt 400
kv_check "no laser while nothing is hovered" test "$(kv_count "$idle" 400x60+400+290 "$red")" -lt 20
# The button hides the beam's end; its dot's pale core stands on the aim point.
kv_check "the beam reaches the hovered button" test "$(kv_count "$aim" 30x40+452+300 "$red")" -gt 20
kv_check "the laser's dot stands on the aim point" \
  test "$(kv_count "$aim" 30x30+401+305 'r > 235 && g > 190 && b > 180 && r > b + 15')" -gt 15
kv_check "the beam runs from the creature to it" test "$(kv_count "$aim" 300x40+460+295 "$red")" -gt 100

kv_check "a solo game starts from the main menu" kv_play_solo 0 ""
kv_key v
kv_wait_game 1.2
back=$(kv_shot third-person)
kv_check "the own creature shows from behind in its blue suit" \
  test "$(kv_count "$back" 110x90+585+500 'b > r + 90 && b > g + 40')" -gt 1500

kv_check "no drawer left its state changed" test -z "$(grep 'DRAW:' "$KV_DIR/game.log")"
kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_finish
