#!/usr/bin/env bash
# In play the HUD shows: the task panel and the hotbar in real Cyrillic glyphs, the hint line
# over the giant computer, an energy bar that shrinks while sprinting, a toast that stays 4.5 s
# of game time, and a player card whose lines end inside it.
. "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8

# The number of Cyrillic letters in a text.
CYR=АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя
cyr_count() { printf '%s' "$1" | grep -o "[$CYR]" | wc -l; }
has_no_question_mark() { ! printf '%s' "$1" | grep -q '?'; }
at_least() { [ "$1" -ge "$2" ]; }

# The right end of the energy bar's fill: the last bright, saturated pixel on a row through the
# bar (the track is dark grey and the label white).
fill_end() {
  convert "$1" -crop 260x1+520+612 +repage -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 { split($1, p, ":"); x = p[1] + 520; r = $4; g = $5; b = $6
      mx = r; if (g > mx) mx = g; if (b > mx) mx = b; mn = r; if (g < mn) mn = g; if (b < mn) mn = b
      if (mx > 150 && mx - mn > 80) last = x } END { print last + 0 }'
}
# Text read from the white letters alone of a region, for labels drawn over colourful fills.
ocr_white() {
  convert "$1" -crop "$2" +repage -colorspace HSL -channel B -separate +channel -threshold 85% -negate \
    -resize 300% "$KV_DIR/white.png"
  tesseract "$KV_DIR/white.png" - -l rus+eng 2>/dev/null
}
red_of() { kv_pixel "$1" "$2" "$3" | cut -d, -f1; }
# Whether the 3D view (right of the task panel, above the crosshair) changed between two shots.
scene_moved() {
  local n
  convert "$1" -crop 780x260+500+70 +repage "$KV_DIR/scene-a.png"
  convert "$2" -crop 780x260+500+70 +repage "$KV_DIR/scene-b.png"
  n=$(compare -metric AE -fuzz 2% "$KV_DIR/scene-a.png" "$KV_DIR/scene-b.png" null: 2>&1)
  awk -v n="${n%% *}" 'BEGIN{exit !(n / (780 * 260) > 0.01)}'
}
# Whether the crosshair has turned from white to cyan, the sign that something is aimed at.
locked_on() {
  local n=0 xy px
  for xy in "650 360" "630 360" "640 370" "640 350"; do
    px=$(kv_pixel "$1" $xy)
    awk -v s="$px" 'BEGIN{split(s,c,","); exit !(c[1] < 100 && c[3] > 180)}' && n=$((n + 1))
  done
  [ "$n" -ge 3 ]
}
# Waits until S seconds of game time have passed since the game time T0.
wait_game_since() {
  local left
  left=$(awk -v t0="$1" -v s="$2" -v now="$(kv_gametime)" 'BEGIN{printf "%.4f", t0 + s - now}')
  if awk -v l="$left" 'BEGIN{exit !(l > 0)}'; then kv_wait_game "$left"; fi
}

kv_start
kv_check "a solo game starts from the main menu" kv_play_solo
kv_wait_frames 20

hud=$(kv_shot hud)
tasks=$(kv_ocr "$hud" 470x190+20+18)
kv_log "task panel reads: $(echo "$tasks" | tr '\n' '|')"
kv_check "the task panel reads as Cyrillic text" at_least "$(cyr_count "$tasks")" 40
kv_check "the task panel shows no missing-glyph marks" has_no_question_mark "$tasks"
kv_check "the task panel names the computer" grep -q "компьютер" <<<"$tasks"
bar=$(ocr_white "$hud" 200x22+550+597)
kv_log "energy bar reads: $bar"
kv_check "the energy bar is labelled in Cyrillic" grep -qiE "нерги" <<<"$bar"
# The selected first hotbar tile has a cyan outline.
px=$(kv_pixel "$hud" 327 670)
kv_check "the selected hotbar tile is outlined in cyan (got $px)" awk -F, -v s="$px" 'BEGIN{split(s,c,","); exit !(c[1] < 90 && c[3] > 180)}'
kv_check "the superpowers button shows off (got $(kv_pixel "$hud" 1010 685))" at_least $((200 - $(red_of "$hud" 1010 685))) 1
kv_check "the crosshair is white with nothing aimed at" test -z "$(locked_on "$hud" && echo locked)"
# The player card ends 12 px from the right edge; its lines are cut to fit, so right of it the
# picture is the scene alone, as on the pause screen, which draws no HUD over the same view.
kv_key Escape
kv_wait_screen 2
kv_wait_frames 3
paused=$(kv_shot paused)
strip() { convert "$1" -crop "$2" +repage "$KV_DIR/$3.png"; echo "$KV_DIR/$3.png"; }
past=$(kv_diff_share "$(strip "$hud" 12x56+1268+12 hud-past)" "$(strip "$paused" 12x56+1268+12 paused-past)")
kv_check "nothing of the player card is drawn past its right edge (differs by $past)" \
  awk -v d="$past" 'BEGIN{exit !(d < 0.01)}'
kv_check "the player card is drawn" kv_differ "$(strip "$hud" 200x56+1060+12 hud-card)" "$(strip "$paused" 200x56+1060+12 paused-card)" 0.05
kv_key Escape
kv_wait_screen 1
kv_wait_frames 3

full=$(fill_end "$hud")
kv_log "energy fill ends at x $full"
kv_check "a full energy bar fills its track (end at $full)" at_least "$full" 755

# Sprint toward the giant computer: the bar shrinks while the key is held.
kv_keydown Shift_L; kv_keydown w
kv_wait_game 2
run=$(kv_shot sprint)
kv_keyup w; kv_keyup Shift_L
kv_check "the view moves while sprinting" scene_moved "$hud" "$run"
short=$(fill_end "$run")
kv_log "energy fill ends at x $short while sprinting"
kv_check "the energy bar shrinks while sprinting ($full -> $short)" at_least $((full - short)) 20

# Walk on until the interaction rules name something of the giant computer.
kv_keydown w
seen="" locked=""
for i in $(seq 1 40); do
  kv_wait_frames 5
  shot=$(kv_shot hint)
  locked_on "$shot" && locked=1
  line=$(kv_ocr "$shot" 1000x40+140+386)
  if at_least "$(cyr_count "$line")" 6; then seen=$line; break; fi
done
kv_keyup w
kv_log "hint line reads: $seen"
kv_check "the crosshair turns cyan on the giant computer" test -n "$locked"
kv_check "the hint line over the giant computer reads as Cyrillic" at_least "$(cyr_count "$seen")" 6
kv_check "the hint line shows no missing-glyph marks" has_no_question_mark "$seen"

# The superpowers switch raises a toast under the task panel for 4.5 s of game time. The toast
# is raised between these two clock readings: "still there" counts from the earlier one and
# "gone" from the later one, and the pictures are taken before any slow reading of them.
t0=$(kv_gametime)
kv_key b
t1=$(kv_gametime)
kv_wait_frames 3
on=$(kv_shot toast)
wait_game_since "$t0" 2.5
still=$(kv_shot toast-2s)
wait_game_since "$t1" 4.6
gone=$(kv_shot toast-gone)
kv_check "B switches the superpowers button on (got $(kv_pixel "$on" 1010 685))" at_least "$(red_of "$on" 1010 685)" 200
toast=$(kv_ocr "$on" 700x34+10+220)
kv_log "toast reads: $toast"
kv_check "a toast appears under the task panel" grep -q "Суперсилы" <<<"$toast"
kv_check "the toast's colour bar is drawn (got $(kv_pixel "$on" 21 236))" at_least "$(red_of "$on" 21 236)" 200
kv_check "the toast is still there after 2.5 s" at_least "$(red_of "$still" 21 236)" 200
after=$(kv_ocr "$gone" 700x34+10+220)
kv_check "the toast has gone after 4.5 s (reads: $after)" test "$(red_of "$gone" 21 236)" -lt 120
kv_check "nothing is left of the toast's text" at_least $((3 - $(cyr_count "$after"))) 0

kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_finish
