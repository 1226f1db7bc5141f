#!/usr/bin/env bash
# A new player's way through the menus: the main menu's buttons, the skin screen, a Russian name
# typed on the name screen and shown on the HUD's player card, the profile saved; the start's
# toasts over the pause menu until their time is up; the pause menu's items and a setting changed
# there that is still set after a restart; the host and join
# forms lead back to the main menu; "Выход" plays the exit animation, a second click does not
# restart it, and the program ends with status 0.
. "$(dirname "$0")/harness.sh"

has() { grep -qi -- "$2" <<<"$1"; }

kv_seed "niceGfx 0" "shadows 0"
seed=$KV_SEED_DIR
kv_start

menu=$(kv_shot main-menu)
buttons=$(kv_ocr "$menu" 420x470+80+280)
kv_log "main menu reads: $(echo "$buttons" | tr '\n' '|')"
for b in "Играть одному" "Создать сервер" "Присоединиться" "Настройки" "Управление" "Выход"; do
  kv_check "the main menu shows \"$b\"" has "$buttons" "$b"
done

# The fourth skin and a Russian name.
kv_click 270 320
kv_check "\"Играть одному\" opens the skin screen" kv_wait_screen 7
kv_click 592 646
kv_wait_frames 3
skins=$(kv_shot skin-screen)
title=$(kv_ocr "$skins" 900x70+190+20)
kv_log "skin screen reads: $title"
kv_check "the skin screen asks to choose" has "$title" "Выберите"
kv_click 1160 668
kv_check "\"Далее\" opens the name screen" kv_wait_screen 8
kv_type "Зуббик Вася"
kv_wait_frames 2
named=$(kv_shot name-screen)
typed=$(kv_ocr "$named" 560x70+360+516)
kv_log "name box reads: $typed"
kv_check "the typed name stands in the name box" has "$typed" "Вася"
kv_key Return
kv_check "confirming the name starts play" kv_wait_screen 1
kv_wait_frames 5
hud=$(kv_shot play)
card=$(kv_ocr "$hud" 240x30+1042+14)
kv_log "player card reads: $card"
kv_check "the player card shows the typed name" has "$card" "Зуббик Вася"
kv_check "the profile holds the fourth skin and the name" \
  test "$(head -n 2 "$KV_DIR/work/player.cfg" | tr '\n' '|')" = "3|Зуббик Вася|"

kv_key Escape
kv_check "Esc opens the pause menu" kv_wait_screen 2
kv_wait_frames 3
# The greeting toasts of the start show over the pause menu too, in their place at the left, and
# count down there: the menu's items read once they are gone.
greeting=$(kv_shot pause-toasts)
kv_check "the start's toasts show over the pause menu" has "$(kv_ocr "$greeting" 760x36+0+219)" "Привет"
kv_wait_game 4.6
pause=$(kv_shot pause-menu)
lacks() { ! has "$1" "$2"; }
kv_check "they are gone from it after their time" lacks "$(kv_ocr "$pause" 760x36+0+219)" "Привет"
items=$(kv_ocr "$pause" 440x620+420+50)
kv_log "pause menu reads: $(echo "$items" | tr '\n' '|')"
for b in "Продолжить" "Сменить зуббика" "Начать заново" "В главное меню" "Выход из игры"; do
  kv_check "the pause menu shows \"$b\"" has "$items" "$b"
done
# The items stand 62 px apart from the panel's top, (720 - 544) / 2.
kv_click 640 $((88 + 90 + 26 + 62 * 2))
kv_check "\"Настройки\" opens the settings" kv_wait_screen 3
kv_click 600 422  # "Показывать FPS", the third toggle
kv_key Escape
kv_check "Esc on the settings returns to the pause menu" kv_wait_screen 2
kv_check "the changed setting is saved" grep -qx "showFps 1" "$KV_DIR/work/settings.cfg"
cp "$KV_DIR/work/settings.cfg" "$KV_DIR/work/player.cfg" "$seed/"
kv_click 640 $((88 + 90 + 26))
kv_check "\"Продолжить\" returns to play" kv_wait_screen 1

kv_key Escape
kv_wait_screen 2
kv_click 640 $((88 + 90 + 26 + 62 * 5))
kv_check "\"В главное меню\" returns to the main menu" kv_wait_screen 0
# "Создать сервер" and "Присоединиться" go through the skin and name screens (the name is kept)
# to their forms, and Esc there leads back to the main menu.
for mode in "1 9 Создать" "2 10 Присоединиться"; do
  set -- $mode
  kv_click 270 $((320 + 64 * $1))
  kv_wait_screen 7 && kv_key Return && kv_wait_screen 8 && kv_key Return
  kv_check "\"$3\" leads through the skin and name screens to its form" kv_wait_screen "$2"
  kv_key Escape
  kv_check "Esc on that form returns to the main menu" kv_wait_screen 0
done

# "Выход", clicked twice: the exit animation ends the program 3.65 s of game time after the
# first click.
kv_move 270 $((320 + 64 * 5 + 18))
kv_wait_frames 2
t0=$(kv_gametime)
kv_mousedown; kv_wait_frames 2; kv_mouseup
kv_wait_game 1.2
kv_mousedown; kv_wait_frames 2; kv_mouseup
kv_wait_game 1.7
dark=$(kv_shot exit-fade)
kv_wait_exit 2
kv_check "the program ends with status 0 (got $KV_RC)" test "$KV_RC" = 0
t1=$(kv_gametime)
kv_check "it ends 3.65 s of game time after the first click ($t0 -> $t1)" \
  awk -v a="$t0" -v b="$t1" 'BEGIN{d = b - a; exit !(d > 3.5 && d < 4.1)}'
mean=$(convert "$dark" -colorspace Gray -format '%[fx:mean]' info:)
kv_check "the screen fades toward black (mean grey $mean)" awk -v m="$mean" 'BEGIN{exit !(m < 0.2)}'

# A restart keeps the setting: the frame counter stands in the corner of the main menu.
kv_start
kv_wait_frames 5
fps=$(kv_ocr "$(kv_shot restarted)" 120x34+1164+682)
kv_log "corner reads: $fps"
kv_check "after a restart the frame counter is still on" has "$fps" "FPS"
kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_finish
