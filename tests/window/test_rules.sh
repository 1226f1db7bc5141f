#!/usr/bin/env bash
# The workshop's rules end to end in a solo game: turn to the nearest tool table and take its
# screwdriver, walk to the giant computer, hold the left button on a side-cover screw until it
# is out; the screw leaves a hole, and the hint line turns from unscrewing to screwing.
. "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8

# Mouse look turns 0.0045 * 0.4 + 0.0005 radians per pixel at the default sensitivity. The
# player starts at (13, 0, 5) facing the computer; these turns were worked out from there.
TO_TOOL_X=618 TO_TOOL_Y=21      # the screwdriver on the tool table at (14.5, 2)
TO_SCREW_X=-884                 # along the line to the cover's lower front screw (4.22, 2, 7.2)
TO_SCREW_Y=-116                 # then up at it from 2 to 4 units away
WALK=1.75                       # seconds of walking: from 9 units away to about 3

centre() { convert "$1" -crop 120x110+580+275 +repage "$1.centre.png"; echo "$1.centre.png"; }
# The toasts stack down from y 222 at the left: read only them, the scene around blurs a
# whole-frame read.
toasts() { kv_ocr "$1" 760x150+0+214 | tr '\n' ' '; }
contains() { grep -q "$2" <<<"$1"; }

kv_start
kv_check "a solo game starts from the main menu" kv_play_solo
kv_wait_frames 10
start=$(kv_shot start)

kv_turn $TO_TOOL_X $TO_TOOL_Y
tool=$(kv_shot aim-tool)
kv_check "mouse motion turns the view" kv_differ "$start" "$tool"
line=$(kv_hint_line "$tool")
kv_log "hint at the table: $line"
kv_check "the hint offers to take the screwdriver" contains "$line" "Взять: Отв[её]ртка"
kv_key e
kv_wait_frames 5
took=$(kv_shot took)
kv_check "the screwdriver is gone from the table" kv_differ "$(centre "$tool")" "$(centre "$took")" 0.02
kv_check "a toast tells what was picked up" contains "$(toasts "$took")" "Подобрано: Отв[её]ртка"
kv_key 2

kv_turn $TO_SCREW_X 0
kv_keydown w
kv_wait_game $WALK
kv_keyup w
kv_wait_game 0.5
kv_turn 0 $TO_SCREW_Y
aim=$(kv_shot aim-screw)
line=$(kv_hint_line "$aim")
kv_log "hint at the screw: $line"
kv_check "the hint offers to unscrew the screw" contains "$line" "Открутить винт"

kv_mousedown 1
kv_wait_game 1.5
kv_mouseup 1
kv_wait_frames 5
out=$(kv_shot unscrewed)
kv_check "the screw left a hole" kv_differ "$(centre "$aim")" "$(centre "$out")" 0.02
line=$(kv_hint_line "$out")
kv_log "hint at the hole: $line"
kv_check "the hint now offers to screw it back in" contains "$line" "Закрутить винт"
kv_check "a toast counts the screw in the pocket" contains "$(toasts "$out")" "Откручено"

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
