#!/usr/bin/env bash
# Snake 3D as a new player meets it at a class desk: the window opened from its icon shows the
# score line, the board under the title veil; Space starts a game, the arrow keys steer the
# snake's head across the board (found by its colour in screenshots), and the game ends at the
# wall under the veil again. Every picture is kept.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0"
kv_start KELVADRA_DESK=2
kv_play_solo
kv_check "seated at class desk 2" kv_wait_screen 6
kv_wait_frames 5

reads() { echo "$2" | tr '\n' ' ' | grep -q "$1"; }
ocr() {  # ocr NAME PICTURE REGION: the region's text, logged
  local text
  text=$(kv_ocr "$2" "$3" | tr '\n' ' ')
  kv_log "$1 reads: $text" >&2
  echo "$text"
}
veil_text() {  # veil_text NAME PICTURE: the veil's light letters alone, the board behind them dropped
  local white="$KV_DIR/$1-white.png" text
  convert "$2" -crop 600x120+270+286 +repage -fx 'min(min(r,g),b) > 0.55 ? 0 : 1' -resize 200% "$white"
  text=$(tesseract "$white" - -l rus+eng 2>/dev/null | tr '\n' ' ')
  kv_log "$1 reads: $text" >&2
  echo "$text"
}
board=728x448+206+136
head_at() {  # head PICTURE: the centre "x y" of the head's light green top (150,245,110), or nothing
  convert "$1" -alpha off -crop $board +repage -fill black -fuzz 4% +opaque 'rgb(150,245,110)' \
    -format '%@' info: 2>/dev/null | awk -F'[x+]' '$1 >= 8 && $2 >= 6 { printf "%d %d\n", $3 + $1 / 2, $4 + $2 / 2 }'
}
moved() {  # moved "x0 y0" "x1 y1" AXIS SIGN: the head went that way by more than a cell
  awk -v a="$1" -v b="$2" -v axis="$3" -v sign="$4" 'BEGIN{if (a == "" || b == "") exit 1
    split(a, p, " "); split(b, q, " "); d = (axis == "x") ? q[1] - p[1] : q[2] - p[2]; exit !(d * sign > 20)}'
}

kv_click 85 330  # the Snake 3D icon
kv_wait_frames 4
title=$(kv_shot title)
kv_check "the window is titled Змейка 3D" reads 'Змейка' "$(ocr title "$title" 760x44+170+38)"
kv_check "the score line reads Очки and Рекорд" reads 'Очки: \(0\|О\) *Рекорд: \(0\|О\)' "$(ocr score "$title" 520x34+186+90)"
kv_check "the hint names the arrows" reads 'Стрелки' "$(ocr hint "$title" 240x30+714+92)"
veil=$(veil_text veil "$title")
kv_check "the title veil reads ЗМЕЙКА 3D" reads 'ЗМЕЙКА' "$veil"
kv_check "the veil asks for Space" reads 'Пробел' "$veil"

# The game runs on while pictures are read: they are all taken first, in step with the game's
# clock. A step comes after 0.11 s of game time, at the first frame past it, so a step takes
# 0.11 to 0.15 s. From (8, 8) heading right there are 17 cells to the right wall, 8 to the top.
shot() { SHOT=$(kv_shot "$1"); kv_log "$1 at frame $(kv_frames), game time $(kv_gametime)"; }
kv_key space
shot started; start=$SHOT
kv_key Left  # a reversal of the last step: refused, the snake goes on right
kv_wait_game 0.4
shot right; right=$SHOT
kv_key Up  # two steps or more, and well before the top wall
kv_wait_game 0.35
shot up; up=$SHOT
kv_key Left
kv_wait_game 0.4
shot left; left=$SHOT
kv_wait_game 3.5  # left along the board into the wall: a dozen cells at most
shot over; over=$SHOT

board_drawn() {  # both cell colours and the walls' brown, each over a good part of the view
  has "$1" 74,170,84 0.1 $board && has "$1" 62,150,72 0.1 $board && has "$1" 130,90,55 0.025 $board
}
kv_check "with the veil gone the board's light and dark cells and its walls show" board_drawn "$start"
veiled() { ! has "$1" 74,170,84 0.001 $board; }
kv_check "the title veil darkens the whole board" veiled "$title"
at0=$(head_at "$start") at1=$(head_at "$right") at2=$(head_at "$up") at3=$(head_at "$left")
kv_log "the head at: start ($at0), Left refused ($at1), up ($at2), left ($at3)"
kv_check "the snake's head is on the board" test -n "$at0"
kv_check "the snake runs on right: Left would reverse it and is refused" moved "$at0" "$at1" x 1
kv_check "Up steers the head up the board" moved "$at1" "$at2" y -1
kv_check "Left then steers the head to the left" moved "$at2" "$at3" x -1
score=$(ocr score "$over" 520x34+186+90)
veil=$(veil_text veil-over "$over")
kv_check "after the crash the score line still reads" reads 'Очки:.*Рекорд:' "$score"
kv_check "after the crash the veil darkens the board again" veiled "$over"
kv_check "the veil asks for Space again" reads 'Пробел' "$veil"
kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
