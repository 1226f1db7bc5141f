#!/usr/bin/env bash
# Two players on one machine, as new players would: each game in its own working folder, both in
# one private network namespace. One creates a server through the menus and the host form with a
# password, the other joins through the join form. The friend walks into the host's view with its
# name tag, takes a screwdriver and unscrews a side-cover screw; the host finds the hole. Then the
# friend leaves through the pause menu and tries again with a wrong password: the join form
# shows the host's refusal.
. "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8
kv_shared_netns "$@"

PASS=tajna77
# Mouse look turns 0.0023 radians per pixel at the default sensitivity. The host starts at
# (13, 0, 5), the first friend at (14.3, 0, 5), both facing the giant computer.
F_TOOL_X=455 F_TOOL_Y=21   # the friend: at the screwdriver on the tool table at (13.7, 1.8)
F_SCREW_X=-695             # then along the line to the cover's lower front screw (4.22, 2, 7.2)
F_WALK=2.1                 # seconds of walking: from 10.3 units away to about 3
SCREW_Y=-116               # then up at the screw from about 3 units away
H_SCREW_X=-266             # the host: at that screw, 9 units away
KV_TURN_STEP=300

ocr_has() {  # ocr_has PICTURE REGION TEXT (a grep pattern): read as it is, as one block, and
  # with only its light letters kept (a scene behind a tag or a toast can hide them from the reader)
  local got light="$KV_DIR/light.png"
  got=$(kv_ocr "$1" "$2")
  if ! grep -q -- "$3" <<<"$got"; then
    convert "$1" -crop "$2" +repage -resize 200% "$light"
    got+=" / $(tesseract "$light" - -l rus+eng --psm 6 2>/dev/null)"
    convert "$1" -crop "$2" +repage -fx 'min(min(r,g),b) > 0.55 ? 0 : 1' -resize 200% "$light"
    got+=" / $(tesseract "$light" - -l rus+eng 2>/dev/null)"
  fi
  got=$(tr '\n' ' ' <<<"$got")
  kv_log "read: $got"
  grep -q -- "$3" <<<"$got"
}
contains() { grep -q -- "$2" <<<"$1"; }
kv_same() { ! kv_differ "$1" "$2" 0.01; }
crop() { convert "$1" -crop "$2" +repage "$1.$2.png"; echo "$1.$2.png"; }
TOASTS=760x150+0+214 HINT_REGION=1000x40+140+386  # the toasts at the left, the hint line
# On the host's screen once it has turned (the toasts stay left of x 616): the friend, 6 units
# ahead, stands with its tag above it under the screw's head, 9 units ahead; the graphics card
# beside that head changes for nothing the friend does.
BODY_REGION=80x140+620+225 TAG_REGION=240x70+520+160 SCREW_REGION=64x80+616+232 STILL_REGION=240x110+720+20
dark() { kv_count "$1" "$2" 'r + g + b < 40'; }
# The join form's error line, 110 px above the bottom of its 660 x 560 panel in the middle.
ERROR_REGION="660x44+$(( (1280 - 660) / 2 ))+$(( (720 - 560) / 2 + 560 - 132 ))"

# 1. The host: menu, skin, name, host form with the default key from the fresh host_key.cfg.
kv_start
kv_check "a fresh game writes host_key.cfg" test -s "$KV_DIR/work/host_key.cfg"
kv_check "creating the server starts play" kv_create_server "Хозяин" "$PASS"
kv_wait_frames 5
shot=$(kv_shot host-created)
kv_check "the host is told the server was created" ocr_has "$shot" "$TOASTS" "Сервер создан"
# The host turns to the screw; the friend will come up into the middle of its view.
kv_turn $H_SCREW_X 0

# 2. The friend: its own folder, the join form's address filled from its fresh profile.
kv_second B
kv_check "the friend is welcomed into play" kv_join_server "Гость" "$PASS"
kv_wait_frames 5
shot=$(kv_shot friend-joined)
kv_check "the friend is greeted by name" ocr_has "$shot" "$TOASTS" "Привет, Гость"
kv_check "the friend's profile keeps the address" grep -qx '127.0.0.1' "$KV_DIR/workB/player.cfg"
# The host's picture before: the friend stands behind it, out of its view.
kv_use ""
host_before=$(kv_shot host-before)
kv_check "the host is told the friend joined" ocr_has "$host_before" "$TOASTS" "Гость присоединился"
kv_use B

# 3. The friend takes the screwdriver, walks up to the screw and unscrews it.
kv_turn $F_TOOL_X $F_TOOL_Y
shot=$(kv_shot friend-at-tool)
line=$(kv_hint_line "$shot")
kv_log "friend's hint at the table: $line"
kv_check "the friend is offered the screwdriver" contains "$line" "Взять: Отв[её]ртка"
kv_key e
kv_wait_frames 5
kv_key 2
kv_turn $F_SCREW_X 0
kv_keydown w
kv_wait_game $F_WALK
kv_keyup w
kv_wait_game 0.5
kv_turn 0 $SCREW_Y
shot=$(kv_shot friend-aims)
line=$(kv_hint_line "$shot")
kv_log "friend's hint at the screw: $line"
kv_check "the friend holds the screwdriver at a screw" contains "$line" "Открутить винт"
kv_mousedown 1
kv_wait_game 1.5
kv_mouseup 1
kv_wait_frames 5
shot=$(kv_shot friend-unscrewed)
line=$(kv_hint_line "$shot")
kv_log "friend's hint at the hole: $line"
kv_check "the friend has the screw in its pocket" contains "$line" "Закрутить винт"

# 4. The host sees the friend standing ahead of it, under its name tag.
kv_use ""
host_sees=$(kv_shot host-sees-friend)
kv_check "the friend's creature came into the host's view" \
  kv_differ "$(crop "$host_before" $BODY_REGION)" "$(crop "$host_sees" $BODY_REGION)" 0.2
kv_check "the friend's name tag reads on the host's screen" ocr_has "$host_sees" "$TAG_REGION" "Гость"
kv_check "the host aims at the friend's creature" ocr_has "$host_sees" "$HINT_REGION" "Игрок: Гость"

# 5. The friend leaves through the pause menu.
kv_use B
kv_key Escape
kv_check "Esc opens the pause menu" kv_wait_screen 2
# "Отключиться", the fifth of the client's six items, in the online pause panel.
kv_click $(( (KV_W - 880) / 2 + 220 )) $(( (KV_H - 482) / 2 + 90 + 62 * 4 + 26 ))
kv_check "leaving returns to the main menu" kv_wait_screen 0

# 6. The host, unmoved, sees the screw's place again: a hole where its first picture has the head.
kv_use ""
host_after=$(kv_shot host-after)
kv_check "the host is told the friend left" ocr_has "$host_after" "$TOASTS" "Гость вышел"
kv_check "the host's view is where it was" \
  kv_same "$(crop "$host_before" $STILL_REGION)" "$(crop "$host_after" $STILL_REGION)"
before=$(dark "$host_before" $SCREW_REGION) after=$(dark "$host_after" $SCREW_REGION)
kv_check "the host's world has the friend's screw out (dark pixels $before, then $after)" \
  test "$before" -lt 20 -a "$after" -gt 80

# 7. The friend tries again with a wrong password.
kv_use B
kv_menu_walk 2 ""
kv_key Tab Tab BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
kv_type_ascii "wrong"
kv_key Return
kv_check "the refused friend is back on the join form" kv_wait_screen 10 600
kv_wait_frames 5
shot=$(kv_shot refused)
kv_check "the join form shows the refusal" ocr_has "$shot" "$ERROR_REGION" "Неверный пароль сервера"

kv_finish
