# Walking and looking for the scene's window tests, by the player's own rules: mouse motion turns
# the view by a fixed angle a pixel, and walks end where the level's boxes stop the player, so a
# test reaches exact places without any help from the game. Source it after harness.sh.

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
# yaw_to X Z: the yaw that faces that point.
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
  # With KV_SCENE_STEPS set every stop is kept as a picture, to see where a walk went wrong.
  STEP=$((STEP + 1))
  [ -n "${KV_SCENE_STEPS:-}" ] && kv_shot "step$STEP" >/dev/null
  return 0
}
STEP=0
# back SECONDS: steps backwards along the line of sight, which keeps the view's direction.
back() {
  kv_keydown s
  kv_wait_game "$1"
  kv_keyup s
  kv_wait_game 0.6
}
# hold_lmb SECONDS: works the aimed fastener.
hold_lmb() {
  kv_mousedown 1
  kv_wait_game "$1"
  kv_mouseup 1
  kv_wait_frames 2
}

# share PNG "r,g,b" [WxH+X+Y]: share of the region's pixels within KV_FUZZ of that colour.
KV_FUZZ=${KV_FUZZ:-2%}
share() {
  local src=$1
  if [ -n "${3:-}" ]; then
    src="$KV_DIR/crop-$$.png"
    convert "$1" -crop "$3" +repage "$src"
  fi
  convert "$src" -alpha off -fuzz "$KV_FUZZ" +transparent "rgb($2)" -alpha extract -format '%[fx:mean]' info:
}
# has PNG "r,g,b" MIN [region]: at least MIN of the region shows the colour.
has() { awk -v s="$(share "$1" "$2" "${4:-}")" -v m="$3" 'BEGIN{exit !(s >= m)}'; }
