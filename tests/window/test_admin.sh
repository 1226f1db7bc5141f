#!/usr/bin/env bash
# The host as admin over a friend who joined, both games in one private network namespace: P
# opens the admin panel (and stays open), a power chip grants flight (the friend is told and
# flies), the friend's panel calls it over, kicks it (back on its main menu, which tells it why),
# it rejoins, a double click on its name opens its panel and grants nothing (the pointer stays
# where it was clicked), it is banned (bans.cfg holds one line for it, its main menu says so),
# its next join is refused with the ban text, the bans screen lifts the ban and it joins again;
# last the host's game ends and the friend's main menu says the connection was lost. The admin's
# own toasts show over the admin screens.
. "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8
kv_shared_netns "$@"

PASS=adm1n77
kv_seed "niceGfx 0" "shadows 0"

reads() {  # reads PICTURE REGION PATTERN: the OCR of the region matches the pattern
  local got
  got=$(kv_ocr "$1" "$2" | tr '\n' ' ')
  kv_log "read: $got"
  grep -qiE -- "$3" <<<"$got"
}
# The same, retried for a few frames while a message is on its way; REGION "toasts" reads the
# toast rows one by one (read together, a row over a busy background can be lost).
soon_reads() {  # soon_reads SHOT REGION PATTERN
  local i k pic
  for i in 1 2 3 4 5 6; do
    pic=$(kv_shot "$1")
    if [ "$2" = toasts ]; then
      for k in 0 1 2 3 4; do reads "$pic" 820x36+0+$((219 + 36 * k)) "$3" && return 0; done
    else
      reads "$pic" "$2" "$3" && return 0
    fi
    kv_wait_frames 4
  done
  return 1
}
# The newest reason on the friend's main menu: the first toast row, only its red-orange letters
# kept (the menu's own grey lines run behind it), read as one line while the toast lasts.
menu_says() {  # menu_says SHOT PATTERN
  local i pic got light="$KV_DIR/reason.png"
  for i in 1 2 3 4 5 6; do
    pic=$(kv_shot "$1")
    convert "$pic" -crop 600x30+14+222 +repage -fx '(r > 0.55 && r - g > 0.2) ? 0 : 1' -resize 300% "$light"
    got=$(tesseract "$light" - -l rus+eng --psm 7 2>/dev/null | tr '\n' ' ')
    kv_log "read: $got"
    grep -qE -- "$2" <<<"$got" && return 0
    kv_wait_frames 4
  done
  return 1
}
# The panels' places in the window, as the game centres them.
admin_xy() {  # admin_xy ROWS WHAT: the admin panel's row-0 name or chip J, or its bans button
  awk -v w="$KV_W" -v h="$KV_H" -v k="$1" -v what="$2" 'BEGIN{
    ph = k <= 1 ? 298 : 240 + 58 * k; px = (w - 940) / 2; py = (h - ph) / 2; c = py + 168
    if (what == "name") printf "%d %d", px + 100, c
    else if (what == "bans") printf "%d %d", px + 640, py + ph - 46
    else printf "%d %d", px + 395 + 140 * what, c }'
}
panel_xy() {  # panel_xy call|kick|ban: the player panel's buttons
  awk -v w="$KV_W" -v h="$KV_H" -v what="$1" 'BEGIN{
    px = (w - 960) / 2; py = (h - 700) / 2; n = px + 340; c = py + 446; d = c + 58
    if (what == "call") printf "%d %d", n + 140, c + 24
    else if (what == "kick") printf "%d %d", n + 436, d + 24
    else printf "%d %d", n + 288, d + 82 }'
}
chips_xy() {  # chips_xy J: a 100 x 20 patch inside the admin panel's row-0 chip J (one row listed)
  awk -v w="$KV_W" -v h="$KV_H" -v j="$1" 'BEGIN{
    px = (w - 940) / 2; py = (h - 298) / 2; c = py + 168
    printf "100x20+%d+%d", px + 345 + 140 * j, c - 10 }'
}
chip_off() {  # chip_off SHOT J: the chip wears the dark fill of a power that is off
  local n
  n=$(kv_count_near "$1" "$(chips_xy "$2")" 60 64 78 6)
  kv_log "chip $2: $n of 2000 pixels dark"
  [ "$n" -gt 1000 ]
}
chip_on() { ! chip_off "$1" "$2"; }
all_chips_off() { local j; for j in 0 1 2 3; do chip_off "$1" $j || return 1; done; }
double_click() {  # double_click X Y: two presses where the pointer is, the second once the first acted
  kv_move "$1" "$2"; kv_wait_frames 2
  xdotool mousedown 1; kv_wait_frames 2; xdotool mouseup 1; kv_wait_frames 2
  xdotool mousedown 1; kv_wait_frames 2; xdotool mouseup 1; kv_wait_frames 3
}
pointer_at() {  # pointer_at X Y: the pointer is at this point of the window
  local wx wy
  eval "$(xdotool getwindowgeometry --shell "$KV_WIN" | grep -E '^(X|Y)=')"
  wx=$X wy=$Y
  eval "$(xdotool getmouselocation --shell | grep -E '^(X|Y)=')"
  kv_log "pointer at $((X - wx)),$((Y - wy)) of the window"
  [ $((X - wx)) -eq "$1" ] && [ $((Y - wy)) -eq "$2" ]
}
host_sees_friend() {  # the friend's row is on the host's admin panel: its name in the player column
  local i
  for i in $(seq 1 20); do
    reads "$(kv_shot admin-rows)" 320x60+$(( (KV_W - 940) / 2 + 20 ))+$(( (KV_H - 298) / 2 + 140 )) "Гость" && return 0
    kv_wait_frames 5
  done
  return 1
}

# The host creates a server with the fresh host_key.cfg's key.
kv_start
kv_check "the host's server starts play" kv_create_server "Хозяин" "$PASS"

# The friend joins from its own folder.
kv_second B
kv_check "the friend joins" kv_join_server "Гость" "$PASS"
TOKEN=$(sed -n 4p "$KV_DIR/workB/player.cfg")

# P opens the admin panel, and the same press does not close it again.
kv_use ""
kv_key p
kv_wait_frames 10
kv_check "P opens the admin panel and it stays open" test "$(kv_screen)" = 12
kv_check "the admin panel lists the friend" host_sees_friend
kv_click $(admin_xy 1 1)  # the "Полёт" chip
kv_wait_frames 3
kv_check "the chip check tells a power that is on" chip_on "$(kv_shot flight-on)" 1

kv_use B
kv_check "the friend is told it may fly" soon_reads granted toasts "суперсилу: пол"
kv_key space space
kv_wait_frames 5
kv_check "the friend flies on a double Space" soon_reads flying 1280x40+0+$((KV_H - 200)) "вниз|двойной"

# The friend's panel: call it over, then kick it with two clicks.
kv_use ""
kv_click $(admin_xy 1 name)
kv_check "a name opens the player's panel" kv_wait_screen 13
kv_click $(panel_xy call)
kv_check "the admin's own toast shows over the player panel" soon_reads call-toast toasts "рядом с вами"
kv_use B
kv_check "the friend is told the admin called it" soon_reads called toasts "позвал"
kv_use ""
kv_click $(panel_xy kick)
kv_wait_frames 3
kv_check "the first click only arms the kick" reads "$(kv_shot kick-armed)" 320x60+$(( (KV_W - 960) / 2 + 616 ))+$(( (KV_H - 700) / 2 + 504 )) "Точно"
kv_check "the panel is still open after one click" test "$(kv_screen)" = 13
kv_click $(panel_xy kick)
kv_check "the second click kicks and returns to the list" kv_wait_screen 12
kv_check "the admin panel shows the kick's toast" soon_reads kicked-toast toasts "выгнан с сервера"
kv_use B
kv_check "the kicked friend is back on its main menu" kv_wait_screen 0 600
kv_check "the kicked friend's main menu tells it why" menu_says kicked "Админ выгнал вас с сервера"
kv_check "a kick writes no ban" test ! -s "$KV_DIR/work/bans.cfg"

# It rejoins (the join form kept its fields) and is banned.
kv_menu_walk 2 ""
kv_key Return
kv_check "the kicked friend can join again" kv_wait_screen 1 600
kv_use ""
kv_check "the host lists it again" host_sees_friend
# A double click on the name: the panel opens under the pointer, and the second click lands on
# the panel's preview there, not on a button in the middle of the window.
read -r NX NY <<<"$(admin_xy 1 name)"
double_click "$NX" "$NY"
kv_check "a double click on the name opens the player's panel" test "$(kv_screen)" = 13
kv_check "the pointer stays where the name was clicked" pointer_at "$NX" "$NY"
kv_click $(( (KV_W - 960) / 2 + 170 )) $(( (KV_H - 700) / 2 + 700 - 45 ))  # "< Все игроки"
kv_check "\"< Все игроки\" returns to the list" kv_wait_screen 12
kv_wait_frames 3
kv_check "the double click granted the friend no power" all_chips_off "$(kv_shot after-double-click)"
kv_click $(admin_xy 1 name)
kv_wait_screen 13
kv_click $(panel_xy ban)
kv_click $(panel_xy ban)
kv_check "two clicks on the ban bar ban and return to the list" kv_wait_screen 12
kv_use B
kv_check "the banned friend is back on its main menu" kv_wait_screen 0 600
kv_check "the banned friend's main menu tells it why" menu_says banned "Админ забанил вас на этом сервере"
kv_check "bans.cfg holds exactly one line for it" \
  test "$(cat "$KV_DIR/work/bans.cfg")" = "$(printf '%s\t127.0.0.1\tГость' "$TOKEN")"

kv_menu_walk 2 ""
kv_key Return
kv_check "its next join is refused back to the join form" kv_wait_screen 10 600
kv_wait_frames 3
kv_check "the join form shows the ban" \
  reads "$(kv_shot refused)" "660x44+$(( (KV_W - 660) / 2 ))+$(( (KV_H - 560) / 2 + 428 ))" "забанены"

# The bans screen lifts the ban, and the friend gets in again.
kv_use ""
kv_click $(admin_xy 0 bans)
kv_check "\"Баны\" opens the bans screen" kv_wait_screen 16
kv_wait_frames 3
kv_check "the bans screen lists the friend" \
  reads "$(kv_shot bans)" "700x50+$(( (KV_W - 760) / 2 + 20 ))+$(( (KV_H - 270) / 2 + 84 ))" "Гость.*127"
kv_click $(( (KV_W - 760) / 2 + 645 )) $(( (KV_H - 270) / 2 + 106 ))
kv_wait_frames 3
kv_check "lifting the ban empties bans.cfg" test ! -s "$KV_DIR/work/bans.cfg"
kv_key Escape
kv_check "Esc on the bans screen returns to play" kv_wait_screen 1
kv_use B
kv_key Return
kv_check "the friend joins again once the ban is lifted" kv_wait_screen 1 600

# The host's game ends: the friend's main menu says the connection was lost.
kv_use ""
kv_close
kv_use B
kv_check "the friend is back on its main menu when the host is gone" kv_wait_screen 0 600
kv_check "its main menu says the connection was lost" menu_says lost "Соединение с сервером потеряно"

kv_finish
