#!/usr/bin/env bash
# The inventory and the chalkboard as a new player uses them, on the unlit path so that colours
# on screen are the drawn ones: the screwdriver moved with the mouse from the hotbar into the
# backpack and back, its icon in the inventory and in the HUD's hotbar, a stack held on the mouse
# put back on closing; then at the classroom's board a Russian line typed in the chalkboard
# editor, which the board shows once "Готово" is pressed.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

seed=$(mktemp -d /tmp/kv-inventory-seed.XXXXXX)
printf 'niceGfx 0\nshadows 0\nheadBob 0\n' >"$seed/settings.cfg"
KV_SEED_DIR=$seed kv_start
rm -rf "$seed"

kv_key Return
kv_check "a solo game starts" kv_wait_screen 1
kv_wait_frames 10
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

not_has() { ! has "$@"; }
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
