#!/usr/bin/env bash
# With an audio device (ALSA's null device stands in for a sound card) the game makes every
# sound at start-up, walks and lands with footsteps, and releases the device at exit; with none
# (every other window test) it runs silent. The game's test log names each sound it made and
# each one it started playing ("sound made NAME", "sound play NAME").
. "$(dirname "$0")/harness.sh"
KV_SEED_DIR=$(mktemp -d /tmp/kv-sound.XXXXXX)
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$KV_SEED_DIR/asound.conf"
kv_start "ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$KV_SEED_DIR/asound.conf"
log="$KV_DIR/game.log"
kv_check "the audio device opened" grep -q 'AUDIO: Device initialized successfully' "$log"

# Every sound start-up makes: four footsteps and a landing per surface, the fire's three, the
# two interface chirps and the exit bang.
want="fire hiss alarm ui-hover ui-click exit"
for s in floor computer other; do want="$want step-$s-0 step-$s-1 step-$s-2 step-$s-3 land-$s"; done
missing=""
for n in $want; do grep -qx "sound made $n" "$log" || missing="$missing $n"; done
kv_check "start-up made every sound (missing:${missing:- none})" test -z "$missing"

# The sound lines logged from now on.
mark() { wc -l <"$log"; }
since() { tail -n +"$(($1 + 1))" "$log" | grep -c "^sound play $2"; }

kv_check "a solo game starts from the main menu" kv_play_solo
kv_wait_game 0.5
at=$(mark)
kv_wait_game 1
still=$(since "$at" step-)
kv_check "standing still plays no footstep (got $still)" test "$still" = 0
at=$(mark)
kv_keydown w
kv_wait_game 1.5
kv_keyup w
steps=$(since "$at" step-floor-)
kv_check "walking on the floor with W held plays footsteps (got $steps in 1.5 s)" test "$steps" -ge 3
kv_wait_game 0.5
at=$(mark)
kv_key space
kv_wait_game 1.5
lands=$(since "$at" land-floor)
kv_check "a jump lands with the floor's landing (got $lands)" test "$lands" = 1
kv_check "walking and jumping keep the game in play" test "$(kv_screen)" = 1

kv_close
kv_check "closing the window exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
kv_check "no sound failed to load" bash -c "! grep -E 'SOUND: Failed|WAVE: (Failed|Data format)' '$log'"
kv_check "the audio device was closed at exit" grep -q 'AUDIO: Device closed successfully' "$log"
rm -rf "$KV_SEED_DIR"
kv_finish
