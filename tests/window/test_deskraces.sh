#!/usr/bin/env bash
# The two race games as a player meets them at a desk computer (seated through the seating test
# hook): "Гонки 3D" opened from its icon, a map chosen, a start and a few seconds at full
# throttle (the view moves, the car's dot leaves the grid on the minimap, the speedometer climbs,
# the lap and place read); then "Клавогонки 3D": English text, a start, a wrong key marked red
# with the layout hint, the text's first letters typed (the progress bar, the green letters and
# the speed follow).
. "$(dirname "$0")/harness.sh"

kv_seed "niceGfx 0" "shadows 0"
kv_start KELVADRA_DESK=3
kv_play_solo
kv_check "seated at class desk 3" kv_wait_screen 6
kv_wait_frames 5

reads() { echo "$2" | tr '\n' ' ' | grep -qi -- "$1"; }
ocr_line() { kv_ocr "$1" "$2" | tr '\n' ' '; }
# Light text over the race view reads best as dark on white: inverted, the view's light ground
# cut off; "digits" limits the reading to a number.
ocr_light() {  # ocr_light IMG WxH+X+Y [digits]
  convert "$1" -crop "$2" +repage -colorspace Gray -negate -threshold 50% -bordercolor white -border 10 \
    -resize 300% "$KV_DIR/light.png"
  if [ "${3:-}" = digits ]; then
    tesseract "$KV_DIR/light.png" - --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -cd 0-9
  else
    tesseract "$KV_DIR/light.png" - -l rus+eng --psm 7 2>/dev/null | tr '\n' ' '
  fi
}
# Text of one colour over the race view: that colour turned black, everything else white.
ocr_colour() {  # ocr_colour IMG WxH+X+Y R,G,B
  convert "$1" -crop "$2" +repage -fuzz 25% -fill white +opaque "rgb($3)" -fill black -opaque "rgb($3)" \
    -resize 200% "$KV_DIR/colour.png"
  tesseract "$KV_DIR/colour.png" - -l rus+eng --psm 7 2>/dev/null | tr '\n' ' '
}
# The centre "x y" of the pixels near a colour in a region (region offsets added), or "" when none.
spot() {  # spot IMG WxH+X+Y R G B
  local ox oy
  ox=$(echo "$2" | cut -d+ -f2) oy=$(echo "$2" | cut -d+ -f3)
  convert "$1" -crop "$2" +repage -depth 8 txt:- |
    awk -F'[(),: ]+' -v r="$3" -v g="$4" -v b="$5" -v ox="$ox" -v oy="$oy" '
      NR > 1 && ($3-r)^2 <= 400 && ($4-g)^2 <= 400 && ($5-b)^2 <= 400 { n++; x += $1; y += $2 }
      END { if (n > 3) printf "%d %d\n", ox + x / n, oy + y / n }'
}
moved() {  # moved "x y" "x y" MIN: the two spots lie at least MIN apart
  [ -n "$1" ] && [ -n "$2" ] && awk -v a="$1" -v b="$2" -v m="$3" 'BEGIN{split(a, p, " "); split(b, q, " ");
    exit !((p[1]-q[1])^2 + (p[2]-q[2])^2 >= m*m)}'
}
title=760x44+170+38
minimap=176x150+748+146
view=728x448+206+136
mapline=728x40+206+392  # the title screen's map choice
RED="225 40 40"  # the player's car

# --- Гонки 3D ---
kv_click 85 425
kv_wait_frames 6
shot=$(kv_shot race-title)
kv_check "the Гонки 3D window is open" reads 'Гонки' "$(ocr_line "$shot" $title)"
text=$(ocr_colour "$shot" $mapline 255,220,120)
kv_log "map line reads: $text"
kv_check "the title screen offers the first map" reads 'долина' "$text"
kv_key Right
kv_wait_frames 3
shot=$(kv_shot race-map)
text=$(ocr_colour "$shot" $mapline 255,220,120)
kv_log "map line reads: $text"
kv_check "Right chooses the desert" reads 'Пустыня' "$text"
kv_check "the info line names the desert" reads 'Пустыня' "$(ocr_line "$shot" 560x30+190+92)"

kv_key Return
kv_wait_frames 3
grid=$(kv_shot race-countdown)
text=$(ocr_light "$grid" 200x34+220+212)
kv_log "HUD reads: $text"
kv_check "the HUD shows lap 1 of 3 on the grid" reads 'Круг 1/3' "$text"
kv_check "the HUD shows the place out of 4" reads '4 место' "$(ocr_light "$grid" 180x34+226+176)"
speedo=60x30+826+521  # the speedometer's number
kv_check "the speedometer reads 0 on the grid" test "$(ocr_light "$grid" $speedo digits)" = 0
dot0=$(spot "$grid" $minimap $RED)
kv_check "the minimap shows the player's dot on the grid ($dot0)" test -n "$dot0"
kv_wait_game 3.2  # the countdown
kv_keydown w
kv_wait_game 1.5
fast1=$(kv_shot race-throttle1)
kv_wait_game 1.5
fast2=$(kv_shot race-throttle2)
kv_keyup w
v1=$(ocr_light "$fast1" $speedo digits) v2=$(ocr_light "$fast2" $speedo digits)
kv_log "speedometer reads ${v1:-?} then ${v2:-?} km/h"
kv_check "the speedometer climbs at full throttle" test "${v1:-0}" -gt 0 -a "${v2:-0}" -gt "${v1:-0}"
dot2=$(spot "$fast2" $minimap $RED)
kv_check "the player's dot left the grid on the minimap ($dot0 -> $dot2)" moved "$dot0" "$dot2" 4
kv_check "the race view moves" kv_differ "$(convert "$fast1" -crop $view +repage "$KV_DIR/v1.png"; echo "$KV_DIR/v1.png")" \
  "$(convert "$fast2" -crop $view +repage "$KV_DIR/v2.png"; echo "$KV_DIR/v2.png")" 0.05
text=$(ocr_light "$fast2" 200x34+220+212)
kv_log "HUD reads: $text"
kv_check "the lap line still reads lap 1 with a running clock" reads 'Круг 1/3 0:0[3-9]' "$text"
kv_click 944 60
kv_wait_frames 4

# --- Клавогонки 3D ---
kv_click 85 520
kv_wait_frames 6
shot=$(kv_shot typing-menu)
kv_check "the Клавогонки 3D window is open" reads 'Клавогонки' "$(ocr_line "$shot" $title)"
kv_check "the text is Russian at first" reads 'русский' "$(ocr_line "$shot" 180x28+766+94)"
kv_key Tab
kv_wait_frames 3
shot=$(kv_shot typing-english)
kv_check "Tab switches to an English text" reads 'английский' "$(ocr_line "$shot" 180x28+766+94)"
# Which of the English texts came: its first two words on the panel name it (read as English,
# so that no Cyrillic look-alike letter comes back).
convert "$shot" -crop 700x34+222+458 +repage -resize 200% "$KV_DIR/first.png"
first=$(tesseract "$KV_DIR/first.png" - -l eng --psm 7 2>/dev/null | tr '\n' ' ')
kv_log "the text begins: $first"
phrase=""
while IFS= read -r t; do
  w=${t#* }
  reads "^ *${t%% *} ${w%% *} " "$first" && phrase=$t
done < <(sed -n '/TYPE_TEXTS_EN\[3\] = {/,/^};/p' "$KV_SRC/src/desk/typing.cpp" | tr -d '\n' |
  sed 's/"[[:space:]]*"//g' | grep -o '"[^"]*"' | tr -d '"')
kv_check "the shown text is one of the English texts" test -n "$phrase"
n=${#phrase}
bar() { kv_count_near "$1" 708x4+216+569 60 180 90 12; }  # four rows of the progress bar

kv_key Return
kv_wait_game 3.3  # the countdown
setxkbmap -layout ru
xdotool type -- 'ж'
kv_wait_frames 2
wrong=$(kv_shot typing-wrong)
setxkbmap -layout us
kv_check "a wrong key marks the cursor red" test "$(kv_count_near "$wrong" 708x122+216+452 255 120 110 6)" -gt 20
text=$(ocr_line "$wrong" 460x38+340+406)
kv_log "hint reads: $text"
kv_check "a Russian letter on an English text asks for the English layout" reads 'английскую раскладку' "$text"
kv_check "the wrong key typed nothing" test "$(bar "$wrong")" -eq 0

xdotool type --delay 30 -- "${phrase:0:12}"
kv_wait_frames 3
typed1=$(kv_shot typing-typed1)
xdotool type --delay 30 -- "${phrase:12:12}"
kv_wait_frames 3
typed2=$(kv_shot typing-typed2)
b1=$(bar "$typed1") b2=$(bar "$typed2")
kv_log "progress bar: $b1 then $b2 pixels (text of $n letters)"
near() { awk -v b="$1" -v k="$2" -v n="$n" 'BEGIN{w = int(k * 708 / n) * 4; exit !(b >= w - 12 && b <= w + 12)}'; }
kv_check "the progress bar stands at 12 typed letters" near "$b1" 12
kv_check "the progress bar stands at 24 typed letters" near "$b2" 24
kv_check "the typed letters turn green" test "$(kv_count_near "$typed2" 708x122+216+452 40 150 60 20)" -gt 50
text=$(ocr_light "$typed2" 112x28+224+215)
kv_log "typing speed reads: $text"
kv_check "the typing speed shows" reads '^ *[1-9][0-9]* ' "$text"
td1=$(spot "$typed1" $minimap $RED) td2=$(spot "$typed2" $minimap $RED)
kv_check "the player's dot drives on the typing race's minimap ($td1 -> $td2)" moved "$td1" "$td2" 3
kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
