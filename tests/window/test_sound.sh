#!/usr/bin/env bash
# With an audio device (ALSA's null device stands in for a sound card) the game makes every
# sound at start-up, walks and lands with footsteps, and releases the device at exit; with none
# (every other window test) it runs silent.
. "$(dirname "$0")/harness.sh"
KV_SEED_DIR=$(mktemp -d /tmp/kv-sound.XXXXXX)
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$KV_SEED_DIR/asound.conf"
kv_start "ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$KV_SEED_DIR/asound.conf"
log="$KV_DIR/game.log"
kv_check "the audio device opened" grep -q 'AUDIO: Device initialized successfully' "$log"

kv_check "a solo game starts from the main menu" kv_play_solo
kv_keydown w
kv_wait_game 1
kv_key space
kv_wait_game 1
kv_keyup w
kv_check "walking and jumping keep the game in play" test "$(kv_screen)" = 1

kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_check "no sound failed to load" bash -c "! grep -E 'SOUND: Failed|WAVE: (Failed|Data format)' '$log'"
kv_check "the audio device was closed at exit" grep -q 'AUDIO: Device closed successfully' "$log"
rm -rf "$KV_SEED_DIR"
kv_finish
