#!/usr/bin/env bash
# Optional model files: a crate model in the models folder replaces the primitive crates, fitted
# into their boxes, also when its OBJ text has CR LF line ends, a line as long as the game takes,
# a face of as many corners as it takes and full "v/vt/vn" and "v//vn" corners; a broken model
# file is passed over without harm, and a crate file whose faces index past its lists leaves the
# primitive crates. In that second start every shape of OBJ text that used to crash the loader
# lies in a row of its own beside it: the game still reaches its main menu, and its log names each
# of those files as refused.
. "$(dirname "$0")/harness.sh"
# Unlit colours are exact, and the door behind the crates is only a few levels away from their wood.
KV_FUZZ=0.5%
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0" "headBob 0"
seed=$KV_SEED_DIR
mkdir -p "$seed/models"
# A plain magenta box authored off-centre and below the floor, as a modelling program might leave it.
# CR LF line ends, a comment as long as a line may be (4000 bytes), corners with texture
# coordinates and normals, and a five-cornered face (a corner on the edge from 2 to 1).
{
  printf '%s\n' 'mtllib crate.mtl' "#$(printf 'x%.0s' $(seq 1 3999))"
  printf '%s\n' 'v 2 -3 5' 'v 2 -3 7' 'v 2 1 5' 'v 2 1 7' 'v 6 -3 5' 'v 6 -3 7' 'v 6 1 5' 'v 6 1 7' 'v 2 -3 6'
  printf '%s\n' 'vt 0 0' 'vt 1 0' 'vt 1 1' 'vn 1 0 0' 'usemtl magenta'
  printf '%s\n' 'f 1/1/1 3/2/1 4/3/1 2/1/1 9/2/1' 'f 5//1 6//1 8//1 7//1' 'f 1 2 6 5' 'f 3 7 8 4' 'f 1 5 7 3' 'f 2 4 8 6'
} | sed 's/$/\r/' >"$seed/models/crate.obj"
printf 'newmtl magenta\nKd 1 0 1\n' >"$seed/models/crate.mtl"
head -c 300 /dev/urandom >"$seed/models/chair.glb"   # not a model at all
kv_start

kv_check "a solo game starts with the broken model file present" kv_play_solo
kv_wait_frames 10
# From the spawn walk +z to about z 11.5, clear of the giant computer, and turn onto the crates
# by the -X wall at (-21.4, 18).
walk 0 2 13 0 11.5
look "$(yaw_to -21.4 18)" -0.15
view=$(kv_shot crates)
crates=240x200+520+240
none() { ! has "$1" "$2" 0.001 "$3"; }
kv_check "the crate model is drawn where the crates stand" has "$view" 255,0,255 0.005 $crates
kv_check "no primitive crate is left (+X face 120,86,51)" none "$view" 120,86,51 $crates
kv_check "no primitive crate is left (-Z face 84,60,36)" none "$view" 84,60,36 $crates
kv_check "the rest of the workshop still draws" kv_not_flat "$view"
kv_check "the game still runs" kv_alive

kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0

# Again on the same display with a crate file whose face points past its three positions: the
# file is refused and the primitive crates stand in their place.
kv_seed "niceGfx 0" "shadows 0" "headBob 0"
seed=$KV_SEED_DIR
mkdir -p "$seed/models"
printf 'v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 10000000\n' >"$seed/models/crate.obj"
# Each row finds its own file and falls back alone, so one start tries every shape.
m=$seed/models sq='v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n'
printf "${sq}\\rf 1 2 99999999\\n" >"$m/chair.obj"            # a CR alone before a face past the list
printf "${sq}\\r\\rf 1 2 3\\n" >"$m/plant.obj"                # a line made of CR CR
{ printf '#%.0s' $(seq 1 5000); printf "\\n${sq}f 1 2 3\\n"; } >"$m/trash.obj"  # a comment of 5,000 bytes
printf "${sq}f 1 2 3 4 1 2 3 4\\n" >"$m/desk_lamp.obj"       # 8 corners
printf "${sq}f$(printf ' %d' $(seq 1 40 | awk '{print ($1 - 1) % 4 + 1}'))\\n" >"$m/box.obj"  # 40 corners
printf "${sq}f 1 2 -66666666666666666666\\n" >"$m/vice.obj"   # an index past a long
printf "${sq}f 1/ 2/ 3/\\n" >"$m/tool_chest.obj"              # empty texture indices
printf "${sq}f 1// 2// 3//\\n" >"$m/toolbox.obj"              # empty normal indices
broken="chair plant trash desk_lamp box vice tool_chest toolbox crate"
kv_start
kv_wait_frames 10
kv_check "the game reaches its main menu beside the crashing model files" test "$(kv_screen)" = 0
menu=$(kv_shot menu-broken-models)
kv_check "the main menu is drawn" grep -q "Играть одному" <(kv_ocr "$menu" 420x470+80+280)
for key in $broken; do
  kv_check "models/$key.obj is refused in the log" grep -q "MODEL: \[models/$key.obj\] refused" "$KV_DIR/game.log"
done
kv_check "a solo game starts with a crate file that indexes past its lists" kv_play_solo
kv_wait_frames 10
YAW=$(awk 'BEGIN{printf "%.7f", atan2(-13, -5)}') PITCH=-0.15 EX=13 EY=1.7 EZ=5
walk 0 2 13 0 11.5
look "$(yaw_to -21.4 18)" -0.15
view=$(kv_shot crates-broken)
kv_check "the primitive crates are drawn (+X face 120,86,51)" has "$view" 120,86,51 0.005 $crates
kv_check "no crate model is drawn" none "$view" 255,0,255 $crates
kv_close
kv_check "the game exits cleanly after the broken file (got $KV_RC)" test "$KV_RC" = 0
kv_finish
