#!/usr/bin/env bash
# The classroom and the first-person hand, on the unlit path so that colours on screen are the
# drawn ones. The chalkboard shows a known text (seeded through the test hook) read back by OCR;
# the hand wears the suit's sleeve and holds in turn the gadget, nothing, an extinguisher taken
# off the classroom wall and the screwdriver; every picture is kept.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0" "headBob 0"
# Two empty lines first put the words in the middle of the board, clear of the HUD.
kv_start "KELVADRA_BOARD=$(printf '\n\nМЕЛ 42')"

# The long walks are sprinted, to keep the run short.
dash() { kv_keydown shift; walk "$@"; kv_keyup shift; }

kv_check "a solo game starts" kv_play_solo
kv_wait_frames 10

# From the spawn out past the giant computer, along -x to the middle aisle, +z to the wall below
# the board, then back between the school desks.
walk 0 2 13 0 11.5
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 3.8 0 0 11.5
dash 0 3.4 0 0 29.3
back 2.2
EZ=24.3  # about
aim 0 2.9 29.9
board=$(kv_shot board)
words=560x110+200+290  # the third line of the board, left of the aiming hint
# Read as it is and with only the chalk's light strokes kept: the board's smudges can hide the
# spaced-out letters from the reader.
chalk="$KV_DIR/board-chalk.png"
convert "$board" -crop $words +repage -fx 'min(min(r,g),b) > 0.75 ? 0 : 1' -resize 200% "$chalk"
text=$(kv_ocr "$board" $words; tesseract "$chalk" - -l rus+eng 2>/dev/null)
kv_log "board reads: $(echo "$text" | tr '\n' ' ')"
reads() { echo "$text" | grep -q "$1"; }
kv_check "the board's text is written in chalk (МЕЛ)" reads 'МЕЛ'
kv_check "the board's digits are written in chalk (42)" reads '42'
kv_check "the board's green face fills the view (34,72,54)" has "$board" 34,72,54 0.2 900x300+190+100
kv_check "chalk-coloured strokes on the board (240,240,228)" has "$board" 240,240,228 0.002 $words

# The hand: Бурик's blue sleeve (45,110,225) and yellow cuff (255,200,40) in the lower right;
# the sleeve of a closed hand shows just above the hotbar, the rest of the arm behind the HUD.
hand=600x360+680+360 sleeve=80x40+860+595
gadget=$(kv_shot hand-gadget)
kv_check "the sleeve shows above the hotbar" has "$gadget" 45,110,225 0.1 $sleeve
kv_check "the cuff shows in the lower right" has "$gadget" 255,200,40 0.003 $hand
nosleeve() { ! has "$1" 45,110,225 0.002 600x330+0+360; }
kv_check "no sleeve on the left of the view" nosleeve "$gadget"
kv_key 2
kv_wait_game 0.6
empty=$(kv_shot hand-empty)
kv_check "an empty slot changes what the hand shows" kv_differ "$gadget" "$empty" 0.005
kv_check "the sleeve stays with an empty hand" has "$empty" 45,110,225 0.0008 $hand

# The extinguisher on the +Z wall at x -22: along the wall until its body stops the player.
walk 0 2.4 0 0 29.3
dash "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 4.6 -21.47 0 29.3
aim -22 1.1 29.6
kv_key e
kv_wait_frames 4
kv_key 2
kv_wait_game 0.6
look "$(awk -v p="$PI" 'BEGIN{print p/2}')" -0.1
ext=$(kv_shot hand-extinguisher)
# Its dome (205,28,26 at 0.95) shows just above the hotbar.
dome=140x50+740+585
kv_check "the extinguisher's red dome is in the hand (194,26,24)" has "$ext" 194,26,24 0.05 $dome
kv_check "the sleeve holds it" has "$ext" 45,110,225 0.1 $sleeve

# The screwdriver comes with the superpowers' tools, into slot 3.
kv_key b
kv_wait_frames 4
kv_key 3
kv_wait_game 0.6
tool=$(kv_shot hand-screwdriver)
kv_check "the screwdriver differs from the extinguisher in the hand" kv_differ "$ext" "$tool" 0.01
noext() { ! has "$1" 194,26,24 0.005 "$dome"; }
kv_check "the extinguisher is gone from the hand" noext "$tool"
kv_check "the sleeve holds the screwdriver" has "$tool" 45,110,225 0.1 $sleeve

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
