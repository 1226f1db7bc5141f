#!/usr/bin/env bash
# The chalkboard and the inventory as a new player uses them, on the unlit path so that colours
# on screen are the drawn ones: at the classroom's board a Russian line typed in the chalkboard
# editor, which the board shows once "Готово" is pressed; then the screwdriver moved with the
# mouse from the hotbar into the backpack and back, its icon in the inventory and in the HUD's
# hotbar, and a stack held on the mouse put back on closing.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0" "headBob 0"
kv_start

kv_check "a solo game starts" kv_play_solo
kv_wait_frames 10
not_has() { ! has "$@"; }
not_starts_with_e() { ! grep -qi "^[eе]" <<<"$1"; }

# The chalk on the board as the editor shows it right of where the caret blinks: white strokes.
blank() { ! has "$1" 240,240,228 0.001 1000x380+200+100; }
not_blank() { has "$1" 240,240,228 0.001 1000x380+200+100; }
# To the classroom's board, as the station test walks: out past the giant computer, along -x to
# the middle aisle, +z to the wall below the board, and a step back.
dash() { kv_keydown shift; walk "$@"; kv_keyup shift; }
walk 0 2 13 0 11.5
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 3.8 0 0 11.5
dash 0 3.4 0 0 29.3
back 2.2
EZ=24.3  # about
aim 0 2.9 29.9
kv_key e
kv_check "E at the board opens the chalkboard editor" kv_wait_screen 15
kv_wait_frames 3
# The board's caret is lit for the first half of every second of game time: the picture is
# taken in its dark half, so that nothing but chalk follows the last letter.
while awk -v t="$(kv_gametime)" 'BEGIN{f = t - int(t); exit !(f < 0.55 || f > 0.8)}'; do kv_wait_frames 1 || break; done
editor=$(kv_shot board-editor)
title=$(kv_ocr "$editor" 900x50+190+22)
kv_log "editor title reads: $title"
kv_check "the editor is titled (Школьная доска)" grep -q "Школьная доска" <<<"$title"
# Read from the chalk alone, black on white: on the green the reader takes a lone "!" for "|".
convert "$editor" -crop 1160x395+60+90 +repage -colorspace Gray -threshold 70% -negate -resize 200% "$KV_DIR/chalk.png"
greeting=$(tesseract "$KV_DIR/chalk.png" - -l rus+eng 2>/dev/null)
last=$(grep -v '^[[:space:]]*$' <<<"$greeting" | tail -n 1 | sed 's/[[:space:]]*$//')
kv_log "the board reads: $(echo "$greeting" | tr '\n' '|')"
kv_check "the board shows the greeting (Добро пожаловать)" grep -q "Добро пожаловать" <<<"$greeting"
kv_check "the E that opened it was not typed: the greeting's last line ends in ! (got: $last)" \
  test "${last: -1}" = "!"
# "Стереть всё" leaves an empty board; two line feeds put the words in the middle of it, clear
# of the HUD once back in play.
kv_click 460 552
kv_wait_frames 3
cleared=$(kv_shot board-cleared)
kv_check "Стереть всё empties the board" blank "$cleared"
kv_key Return Return
# A Russian keyboard while typing, as a Russian player has it: the letters are on its keys.
setxkbmap -layout ru
xdotool type --delay 120 "КЛАСС 7"
setxkbmap -layout us
kv_key Return
kv_wait_frames 3
typed=$(kv_shot board-typed)
kv_check "the typed line shows on the board in the editor" not_blank "$typed"
kv_click 820 552
kv_check "Готово returns to play" kv_wait_screen 1
kv_wait_frames 6
shown=$(kv_shot board-shown)
words=560x110+200+290  # the third line of the board, left of the aiming hint
text=$(kv_ocr "$shown" $words)
kv_log "board reads: $(echo "$text" | tr '\n' ' ')"
reads() { echo "$text" | grep -q "$1"; }
kv_check "the classroom's board shows the typed word (КЛАСС)" reads 'КЛАСС'
kv_check "and its digit (7)" reads '7'
kv_check "chalk-coloured strokes on the board (240,240,228)" has "$shown" 240,240,228 0.002 $words

# The school desk at (2, 24), beside the player: sit down, open the notebook, write in it.
aim 2 0.8 24
kv_key e
kv_wait_frames 6
kv_key e
kv_check "E at the school desk opens the notebook" kv_wait_screen 14
kv_wait_frames 3
setxkbmap -layout ru
xdotool type --delay 120 "ТЕТРАДЬ 5"
setxkbmap -layout us
kv_wait_frames 3
page=$(kv_shot notebook)
# The page's top left is at (220, 60): its header at y 78, the first ruled line of text at 126.
header=$(kv_ocr "$page" 760x44+290+70)
written=$(kv_ocr "$page" 760x44+290+120)
kv_log "notebook header reads: $header; its first line: $written"
kv_check "the notebook is headed (Тетрадь)" grep -q "Тетрадь" <<<"$header"
kv_check "the typed line is on the page (ТЕТРАДЬ)" grep -q "ТЕТРАДЬ" <<<"$written"
kv_check "the E that opened it was not typed" not_starts_with_e "$written"
kv_key Escape
kv_check "Esc closes the notebook" kv_wait_screen 1
kv_key e
kv_check "E opens it again" kv_wait_screen 14
kv_wait_frames 3
again=$(kv_ocr "$(kv_shot notebook-again)" 760x44+290+120)
kv_check "it still holds the line (got: $again)" grep -q "ТЕТРАДЬ" <<<"$again"
kv_key Escape
kv_wait_screen 1


# The superpowers' tools fill the hotbar: the screwdriver lands in slot 2.
kv_key b
kv_wait_frames 4

# In a 1280 x 720 window the inventory panel's tiles start at (302, 190); the hotbar row is at
# y 366, the first backpack row at y 190, 76 px apart.
RED=210,40,40  # the screwdriver's handle
hot1=68x68+378+366 bag9=68x68+302+190
# The HUD's hotbar: 64 px tiles from x 328, 70 apart, at y 638.
hud1=64x64+398+638
hud=$(kv_shot hud-tools)
kv_check "the HUD's hotbar draws the screwdriver's icon" has "$hud" $RED 0.03 $hud1

kv_key Tab
kv_check "Tab opens the inventory" kv_wait_screen 5
kv_wait_frames 3
open=$(kv_shot inventory)
kv_check "the screwdriver's icon is in hotbar slot 2" has "$open" $RED 0.03 $hot1
captions=$(kv_ocr "$open" 500x40+296+150)
kv_log "backpack caption reads: $captions"
kv_check "the backpack is captioned (Рюкзак)" grep -q "Рюкзак" <<<"$captions"
help=$(kv_ocr "$open" 700x70+296+500)
kv_log "info lines read: $(echo "$help" | tr '\n' '|')"
kv_check "with nothing held the help line shows" grep -q "Перетаскивайте" <<<"$help"

kv_click 412 400
kv_move 336 224
kv_wait_frames 3
held=$(kv_shot held)
info=$(kv_ocr "$held" 700x40+296+500)
kv_log "info line while held reads: $info"
kv_check "the held item is named (Отвёртка)" grep -q "Отвёртка" <<<"$info"
kv_check "its slot is empty once lifted" not_has "$held" $RED 0.005 $hot1
kv_check "the held icon follows the mouse" has "$held" $RED 0.03 $bag9
kv_click 336 224
kv_move 700 120
kv_wait_frames 3
moved=$(kv_shot moved)
kv_check "the screwdriver lies in the backpack" has "$moved" $RED 0.03 $bag9
kv_check "and no longer in the hotbar" not_has "$moved" $RED 0.005 $hot1
kv_click 336 224
kv_click 412 400
kv_move 700 120
kv_wait_frames 3
back=$(kv_shot back)
kv_check "it is back in hotbar slot 2" has "$back" $RED 0.03 $hot1
kv_check "and gone from the backpack" not_has "$back" $RED 0.005 $bag9

# Closing with the screwdriver on the mouse puts it back where it came from.
kv_click 412 400
kv_key Tab
kv_check "Tab closes the inventory" kv_wait_screen 1
kv_wait_frames 3
closed=$(kv_shot closed)
kv_check "the held screwdriver went back to the hotbar" has "$closed" $RED 0.03 $hud1

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
