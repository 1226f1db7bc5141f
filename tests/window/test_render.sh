#!/usr/bin/env bash
# The scene's programs build under Mesa's software GL (the four variants each of the lit and the
# model program, and the three post-processing programs), the shadow map's depth framebuffer is
# complete, the lit room differs from the unlit one with the graphics switch off and from the one
# without the shadow map, the variants without the shadow lookup or the flashlight draw what the
# program with every block draws, and broken detail textures fall back to flat grey.
# The lit room's screenshot is kept in the artifacts.
. "$(dirname "$0")/harness.sh"

KEEP=$(mktemp -d /tmp/kv-render.XXXXXX)

# One run of the game: settings lines in $1, optional detail textures dir in $2; enters play and
# keeps a screenshot as $KEEP/NAME.png. With FLASH set it then takes the flashlight (the
# superpowers' tools put it in slot 9), switches it on and keeps NAME-flash.png. Variables in
# GAME_ENV reach the game. The game's log stays in $KEEP/NAME.log.
play_shot() {
  local name=$1 settings=$2 textures=${3:-}
  local seed="$KEEP/seed-$name"
  mkdir -p "$seed"
  printf '%b' "$settings" >"$seed/settings.cfg"
  [ -n "$textures" ] && cp -r "$textures" "$seed/textures"
  # shellcheck disable=SC2086
  KV_SEED_DIR=$seed kv_start ${GAME_ENV:-}
  trap 'kv_cleanup; rm -rf "$KEEP"' EXIT
  kv_check "$name: a solo game starts from the main menu" kv_play_solo
  kv_wait_frames 8
  cp "$(kv_shot "$name")" "$KEEP/$name.png"
  if [ -n "${FLASH:-}" ]; then
    kv_key b 9 f
    kv_wait_frames 8
    cp "$(kv_shot "$name-flash")" "$KEEP/$name-flash.png"
  fi
  kv_close
  kv_check "$name: closing exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
  cp "$KV_DIR/game.log" "$KEEP/$name.log"
  kv_cleanup
  KV_XVFB=""
  KV_DIR=""
}

count() { grep -cF -- "$1" "$2"; }
# Mean difference between a region and its blur, in thousandths: fine detail, not gradients.
fine_detail() {
  convert "$1" -crop "$2" +repage -colorspace Gray \( +clone -blur 0x4 \) -compose difference -composite \
    -format '%[fx:mean*1000]' info:
}
# The depth texture of the shadow map was made and no framebuffer was reported incomplete.
shadow_target_complete() {
  grep -q 'Depth texture loaded successfully' "$1" && ! grep -qE 'FBO: .*(incomplete|unsupported|no images)' "$1"
}

# Lit, with shadows and the repository's detail textures.
play_shot lit-room 'niceGfx 1\nshadows 1\n' "$KV_SRC/textures"
log="$KEEP/lit-room.log"
kv_check "no program failed to build" test "$(grep -c 'SHADER: .*Failed' "$log")" = 0
# The dependency's default program, the three post-processing, four lit and four model variants.
kv_check "twelve programs linked (got $(count 'Program shader loaded successfully' "$log"))" \
  test "$(count 'Program shader loaded successfully' "$log")" -ge 12
kv_check "nine vertex sources compiled (default, four lit, four model)" \
  test "$(count 'Vertex shader compiled successfully' "$log")" -ge 9
kv_check "twelve fragment sources compiled" test "$(count 'Fragment shader compiled successfully' "$log")" -ge 12
kv_check "the shadow map's depth texture framebuffer is complete" shadow_target_complete "$log"
kv_check "both detail textures loaded at 256x256 with mipmaps" \
  test "$(count 'Texture loaded successfully (256x256 | R8G8B8 |' "$log")" = 2
kv_check "every drawer of the shadow pass left the material and transform as it found them" \
  test "$(grep -c 'DRAW: ' "$log")" = 0
kv_check "the matrix stack never overflowed" test "$(grep -c 'Matrix stack' "$log")" = 0
kv_check "the lit room is not one flat colour" kv_not_flat "$KEEP/lit-room.png"

# Graphics switch off: the unlit path.
play_shot unlit 'niceGfx 0\nshadows 1\n' "$KV_SRC/textures"
kv_check "the unlit room is not one flat colour" kv_not_flat "$KEEP/unlit.png"
kv_check "lit and unlit rooms differ (share $(kv_diff_share "$KEEP/lit-room.png" "$KEEP/unlit.png"))" \
  kv_differ "$KEEP/lit-room.png" "$KEEP/unlit.png" 0.2

# Shadows off: still lit, with blob shadows in place of the shadow map.
FLASH=1 play_shot no-shadows 'niceGfx 1\nshadows 0\n' "$KV_SRC/textures"
kv_check "shadows off is still the lit path (differs from unlit)" \
  kv_differ "$KEEP/no-shadows.png" "$KEEP/unlit.png" 0.2
kv_check "the shadow map changes the lit room (share $(kv_diff_share "$KEEP/lit-room.png" "$KEEP/no-shadows.png"))" \
  kv_differ "$KEEP/lit-room.png" "$KEEP/no-shadows.png"
kv_check "the flashlight lights the room (share $(kv_diff_share "$KEEP/no-shadows.png" "$KEEP/no-shadows-flash.png"))" \
  kv_differ "$KEEP/no-shadows.png" "$KEEP/no-shadows-flash.png" 0.05

# The same pictures from the program with every block: only the HUD's few changing pixels and the
# film grain may differ.
same_picture() { awk -v d="$(kv_diff_share "$1" "$2")" 'BEGIN{exit !(d < 0.002)}'; }
GAME_ENV=KELVADRA_ONE_LIT_PROGRAM=1 play_shot one-lit 'niceGfx 1\nshadows 1\n' "$KV_SRC/textures"
GAME_ENV=KELVADRA_ONE_LIT_PROGRAM=1 FLASH=1 play_shot one-no-shadows 'niceGfx 1\nshadows 0\n' "$KV_SRC/textures"
for pair in lit-room:one-lit no-shadows:one-no-shadows no-shadows-flash:one-no-shadows-flash; do
  a=${pair%%:*} b=${pair#*:}
  kv_check "$a draws what the one program draws (share $(kv_diff_share "$KEEP/$a.png" "$KEEP/$b.png"))" \
    same_picture "$KEEP/$a.png" "$KEEP/$b.png"
done

# Broken detail textures: still lit, on flat grey detail.
mkdir -p "$KEEP/broken"
head -c 200 "$KV_SRC/textures/detail_a.png" >"$KEEP/broken/detail_a.png"
: >"$KEEP/broken/detail_b.png"
play_shot broken-detail 'niceGfx 1\nshadows 1\n' "$KEEP/broken"
log="$KEEP/broken-detail.log"
kv_check "both broken detail textures became 4x4 flat grey" \
  test "$(count 'Texture loaded successfully (4x4 | R8G8B8A8 |' "$log")" = 2
kv_check "no empty image was uploaded" test "$(grep -cE 'TEXTURE: .*Failed|not valid to load texture' "$log")" = 0
kv_check "the room on flat grey detail is not one flat colour" kv_not_flat "$KEEP/broken-detail.png"
kv_check "it is still the lit path (differs from unlit)" \
  kv_differ "$KEEP/broken-detail.png" "$KEEP/unlit.png" 0.2
# The detail textures add fine structure to the surfaces: compare what a blur takes away.
FLOOR=200x80+60+520  # the floor left of the hand, below the greeting toasts
textured=$(fine_detail "$KEEP/lit-room.png" $FLOOR)
flat=$(fine_detail "$KEEP/broken-detail.png" $FLOOR)
kv_check "the textured floor shows more fine detail than the flat grey one ($textured vs $flat)" \
  awk -v t="$textured" -v f="$flat" 'BEGIN{exit !(t > 1.25 * f)}'
kv_finish
