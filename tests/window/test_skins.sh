#!/usr/bin/env bash
# Each of the eight skins, chosen on the skin screen, in third person with the plain unlit look,
# where the suit and the hair are drawn in their own colours at 0.95: the suit on the back and
# the hair on the head must show them. The first run also reads the name plate over the head.
. "$(dirname "$0")/harness.sh"

BODY=("45 110 225" "230 70 120" "40 150 120" "170 80 200" "140 100 60" "215 50 40" "70 70 170" "240 195 40")
HAIR=("255 120 30" "255 150 40" "110 70 40" "250 210 90" "235 235 235" "255 170 30" "150 90 220" "70 190 90")
at95() { awk -v r="$1" -v g="$2" -v b="$3" 'BEGIN{printf "%d %d %d", r * 0.95, g * 0.95, b * 0.95}'; }

KV_SEED_DIR=$(mktemp -d)
printf 'niceGfx 0\n' >"$KV_SEED_DIR/settings.cfg"
for s in 0 1 2 3 4 5 6 7; do
  printf '0\nМастер\n127.0.0.1\n\n' >"$KV_SEED_DIR/player.cfg"
  kv_start
  kv_play_solo "$s" "" || kv_fail "skin $s: a solo game starts from the main menu"
  kv_key v
  kv_wait_game 0.8
  shot=$(kv_shot "skin$s")
  # shellcheck disable=SC2046
  suit=$(kv_count_near "$shot" 110x90+585+500 $(at95 ${BODY[$s]}))
  # shellcheck disable=SC2046
  hair=$(kv_count_near "$shot" 120x90+585+405 $(at95 ${HAIR[$s]}))
  kv_check "skin $s: the suit is (${BODY[$s]}) x 0.95 ($suit px)" test "$suit" -gt 1500
  kv_check "skin $s: the hair is (${HAIR[$s]}) x 0.95 ($hair px)" test "$hair" -gt 800
  if [ "$s" = 0 ]; then
    tag=$(kv_ocr "$shot" 160x44+560+326)
    kv_check "the name plate over the head reads Мастер (got '$tag')" grep -q 'Мастер' <<<"$tag"
  fi
  kv_check "skin $s: no drawer left its state changed" test -z "$(grep 'DRAW:' "$KV_DIR/game.log")"
  if [ "$s" = 7 ]; then
    kv_close
    kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
  else
    kill "$KV_PID" && wait "$KV_PID" 2>/dev/null
    KV_PID=""
  fi
done
rm -rf "$KV_SEED_DIR"
kv_finish
