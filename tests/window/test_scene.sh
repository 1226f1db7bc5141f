#!/usr/bin/env bash
# The workshop as a player sees it, from three fixed places reached by walking: the spawn facing
# the giant computer, the parts shelf, and inside the case once the side cover is off (unscrewed
# with the gadget and taken with E). The unlit path is used so that the colours on screen are the
# drawn ones; each place is checked for colours of what stands there, and the pictures are kept.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0" "headBob 0"
kv_start

kv_check "a solo game starts" kv_play_solo
kv_wait_frames 10

# 1. The spawn, facing the giant computer. Unlit faces are scaled: top 1, +X 0.86, +Z 0.78.
spawn=$(kv_shot spawn)
tiles() { has "$1" 74,78,88 0.02 1280x200+0+520 && has "$1" 63,67,76 0.02 1280x200+0+520; }
kv_check "spawn: the checkered floor tiles (74,78,88) and (63,67,76)" tiles "$spawn"
kv_check "spawn: yellow hazard stripes on the floor (230,190,30)" has "$spawn" 230,190,30 0.001
kv_check "spawn: the side cover's frame seen from +X (60,65,75)" has "$spawn" 60,65,75 0.01 800x500+240+0
kv_check "spawn: the motherboard behind the cover's glass (44,85,76)" has "$spawn" 44,85,76 0.01

# 2. The parts shelf: walk +x along z 5 until the shelf stops the player at x 28.25.
walk "$(awk -v p="$PI" 'BEGIN{print p/2}')" 6 28.25 0 5
back 1.2
EX=25.2  # about
aim 29.2 1.4 8
shelf=$(kv_shot shelf)
kv_check "shelf: cardboard boxes from the front (119,91,57)" has "$shelf" 119,91,57 0.03
kv_check "shelf: the drawer labels (236,226,196)" has "$shelf" 236,226,196 0.005
kv_check "shelf: steel shelf boards (110,115,125)" has "$shelf" 110,115,125 0.003
kv_check "shelf: the cyan neon strip low on the wall (0,175,255)" has "$shelf" 0,175,255 0.0005

# 3. Back to the giant computer along z 5, stopped by the side cover at x 4.45; then -z until the
# upper step stops the player at z 3.35, in reach of the two screws at z 7.2.
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 10 4.45 0 5
walk "$PI" 2.5 4.45 0 3.35
# The side cover's screws: 2 x (2.05, y, +-3.6) pushed 0.06 out along +x, in world units.
aim 4.22 2.0 7.2
hold_lmb 3
aim 4.22 8.8 7.2
hold_lmb 3
# Around the steps to the other side: out, along -z, back against the cover, +z to the step.
walk "$(awk -v p="$PI" 'BEGIN{print p/2}')" 1.3 8.5 0 3.35
walk "$PI" 3 8.5 0 -6.5
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 3 4.45 0 -6.5
walk 0 2.5 4.45 0 -3.35
aim 4.22 2.0 -7.2
hold_lmb 3
aim 4.22 8.8 -7.2
hold_lmb 3
# Back off along -x's line to see the whole cover, which comes off with E.
look "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 0
back 1.5
EX=7.8  # about; the aim below only has to land on the cover's glass
aim 4.0 4.6 -1
cover_on=$(kv_shot cover-on)
kv_key e
kv_wait_frames 6
cover_off=$(kv_shot cover-off)
kv_check "taking the side cover off changes the view into the case" kv_differ "$cover_on" "$cover_off" 0.05
# The glass tints the motherboard behind it; without the cover the tint is gone.
kv_check "cover on: the motherboard seen through the glass (44,85,76)" has "$cover_on" 44,85,76 0.01
no_tint() { ! has "$1" 44,85,76 0.0005; }
kv_check "cover off: no glass tint left" no_tint "$cover_off"

# 4. Inside: to z 0, then in over both steps until the left wall stops the player at x -3.35 on
# the case floor (1.1); back off toward the open side and look up at the motherboard on that wall.
walk 0 1 7.8 0 0  # z about 0, between the steps' ends
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 5 -3.35 1.1 0
back 2.5
look "$YAW" 0.7
inside=$(kv_shot inside)
# Its dust film varies from game to game, so the board is checked for being green at all.
green() {
  convert "$1" -alpha off -fx 'g > r + 0.06 && g > b + 0.06' -format '%[fx:mean]' info: |
    awk '{exit !($1 >= 0.05)}'
}
kv_check "inside: the motherboard's green fills a good part of the view" green "$inside"
# The outline is one pixel wide and antialiased: only some of its pixels keep the full colour,
# which nothing else in the case shows.
kv_check "inside: the part aimed at is outlined (255,220,60)" has "$inside" 255,220,60 0.00004
# Its +X, +Z and -Z faces: 0.86, 0.78 and 0.6 of the panel colour.
panels() { has "$1" 43,46,53 0.01 || has "$1" 39,42,48 0.01 || has "$1" 30,32,37 0.01; }
kv_check "inside: the dark case panels (50,54,62) shaded" panels "$inside"

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
