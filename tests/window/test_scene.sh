#!/usr/bin/env bash
# The workshop as a player sees it, from three fixed places reached by walking: the spawn facing
# the giant computer, the parts shelf, and inside the case once the side cover is off (unscrewed
# with the gadget and taken with E). The unlit path is used so that the colours on screen are the
# drawn ones; each place is checked for colours of what stands there, and the pictures are kept.
. "$(dirname "$0")/harness.sh"

seed=$(mktemp -d /tmp/kv-scene-seed.XXXXXX)
printf 'niceGfx 0\nshadows 0\nheadBob 0\n' >"$seed/settings.cfg"
KV_SEED_DIR=$seed kv_start
rm -rf "$seed"

# Look: yaw -= dx * K and pitch -= dy * K per pixel of mouse motion at the default sensitivity.
K=$(awk 'BEGIN{printf "%.7f", 0.0045 * 0.4 + 0.0005}')
PI=3.14159265
# The spawn of player 0 at (13, 0, 5), facing the origin, pitch -0.15.
YAW=$(awk 'BEGIN{printf "%.7f", atan2(-13, -5)}')
PITCH=-0.15
EX=13 EY=1.7 EZ=5  # where the eye is

# look YAW PITCH: turns the view there with mouse motion in steps small enough to stay on screen.
look() {
  local dx dy step
  dx=$(awk -v a="$YAW" -v b="$1" -v k="$K" -v pi="$PI" 'BEGIN{d=a-b; while(d>pi)d-=2*pi; while(d<-pi)d+=2*pi; printf "%d", (d/k<0)?d/k-0.5:d/k+0.5}')
  dy=$(awk -v a="$PITCH" -v b="$2" -v k="$K" 'BEGIN{d=(a-b)/k; printf "%d", (d<0)?d-0.5:d+0.5}')
  YAW=$(awk -v a="$YAW" -v d="$dx" -v k="$K" 'BEGIN{printf "%.7f", a-d*k}')
  PITCH=$(awk -v a="$PITCH" -v d="$dy" -v k="$K" 'BEGIN{printf "%.7f", a-d*k}')
  while [ "$dx" -ne 0 ] || [ "$dy" -ne 0 ]; do
    local sx=$dx sy=$dy
    [ "$sx" -gt 150 ] && sx=150; [ "$sx" -lt -150 ] && sx=-150
    [ "$sy" -gt 150 ] && sy=150; [ "$sy" -lt -150 ] && sy=-150
    kv_move_rel "$sx" "$sy"
    kv_wait_frames 2
    dx=$((dx - sx)); dy=$((dy - sy))
  done
  kv_wait_frames 2
}
# face X Z: turn toward a point on the horizon at the eye's height.
yaw_to() { awk -v x="$1" -v z="$2" -v ex="$EX" -v ez="$EZ" 'BEGIN{printf "%.7f", atan2(x-ex, z-ez)}'; }
# aim X Y Z: turn the view onto a point.
aim() {
  local y p
  y=$(yaw_to "$1" "$3")
  p=$(awk -v x="$1" -v yy="$2" -v z="$3" -v ex="$EX" -v ey="$EY" -v ez="$EZ" \
    'BEGIN{h=sqrt((x-ex)^2+(z-ez)^2); printf "%.7f", atan2(yy-ey, h)}')
  look "$y" "$p"
}
# walk YAW SECONDS X Y Z: walks straight on for that much game time and comes to rest where the
# level stops it (the caller names that place).
walk() {
  look "$1" 0
  kv_keydown w
  kv_wait_game "$2"
  kv_keyup w
  kv_wait_game 0.6
  EX=$3 EY=$(awk -v y="$4" 'BEGIN{print y + 1.7}') EZ=$5
  STEP=$((STEP + 1))
  [ -n "${KV_SCENE_STEPS:-}" ] && kv_shot "step$STEP" >/dev/null
  return 0
}
STEP=0
# hold_lmb SECONDS: works the aimed fastener.
hold_lmb() {
  kv_mousedown 1
  kv_wait_game "$1"
  kv_mouseup 1
  kv_wait_frames 2
}

# share PNG "r,g,b" [WxH+X+Y]: share of the region's pixels within a few levels of that colour.
share() {
  local src=$1
  if [ -n "${3:-}" ]; then
    src="$KV_DIR/crop-$$.png"
    convert "$1" -crop "$3" +repage "$src"
  fi
  convert "$src" -alpha off -fuzz 2% +transparent "rgb($2)" -alpha extract -format '%[fx:mean]' info:
}
# has PNG "r,g,b" MIN [region]: at least MIN of the region shows the colour.
has() { awk -v s="$(share "$1" "$2" "${4:-}")" -v m="$3" 'BEGIN{exit !(s >= m)}'; }

kv_key Return
kv_check "a solo game starts" kv_wait_screen 1
kv_wait_frames 10

# 1. The spawn, facing the giant computer. Unlit faces are scaled: top 1, +X 0.86, +Z 0.78.
spawn=$(kv_shot spawn)
tiles() { has "$1" 74,78,88 0.02 1280x200+0+520 && has "$1" 63,67,76 0.02 1280x200+0+520; }
kv_check "spawn: the checkered floor tiles (74,78,88) and (63,67,76)" tiles "$spawn"
kv_check "spawn: yellow hazard stripes on the floor (230,190,30)" has "$spawn" 230,190,30 0.001
kv_check "spawn: the side cover's frame seen from +X (60,65,75)" has "$spawn" 60,65,75 0.01 800x500+240+0
kv_check "spawn: cyan neon along the walls (0,175,255)" has "$spawn" 0,175,255 0.0003

# 2. The parts shelf: walk +x along z 5 until the shelf stops the player at x 28.25.
walk "$(awk -v p="$PI" 'BEGIN{print p/2}')" 6 28.25 0 5
kv_keydown s
kv_wait_game 1.2
kv_keyup s
kv_wait_game 0.6
EX=25.2  # about, backed off along the line
aim 29.2 1.4 8
shelf=$(kv_shot shelf)
kv_check "shelf: cardboard boxes from the front (119,91,57)" has "$shelf" 119,91,57 0.03
kv_check "shelf: the drawer labels (236,226,196)" has "$shelf" 236,226,196 0.005
kv_check "shelf: steel shelf boards (110,115,125)" has "$shelf" 110,115,125 0.003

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
kv_keydown s
kv_wait_game 1.5
kv_keyup s
kv_wait_game 0.6
EX=7.8  # about; the aim below only has to land on the cover's glass
aim 4.0 4.6 -1
cover_on=$(kv_shot cover-on)
kv_key e
kv_wait_frames 6
cover_off=$(kv_shot cover-off)
kv_check "taking the side cover off changes the view into the case" kv_differ "$cover_on" "$cover_off" 0.05
no_frame() { ! has "$1" 60,65,75 0.01; }
kv_check "the side cover's frame (60,65,75) is gone" no_frame "$cover_off"

# 4. Inside: to z 0, then in over both steps until the left wall stops the
# player at x -3.35 on the case floor (1.1); then face the back of the case and look up.
walk 0 1 7.8 0 0
walk "$(awk -v p="$PI" 'BEGIN{print -p/2}')" 5 -3.35 1.1 0
look "$(awk -v p="$PI" 'BEGIN{print p * 0.75}')" 0.35
inside=$(kv_shot inside)
kv_check "inside: the motherboard's green (24,64,41)" has "$inside" 24,64,41 0.01
panels() { has "$1" 39,42,48 0.01 || has "$1" 30,32,37 0.01 || has "$1" 43,46,53 0.01; }
kv_check "inside: the dark case panels (50,54,62) shaded" panels "$inside"

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
