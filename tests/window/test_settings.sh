#!/usr/bin/env bash
# The settings screen as a player uses it: drag the field-of-view slider (its value shows as a
# whole number of degrees), switch the real shadows off, leave with Esc; settings.cfg holds the
# new values and a restarted game starts with them. The controls screen lists its rows.
# The main menu is still a picture, so the screens are opened through the start-up test hook.
. "$(dirname "$0")/harness.sh"
export LC_ALL=C.UTF-8

KEEP=$(mktemp -d /tmp/kv-settings.XXXXXX)

# The panel is 620 x 700 in the middle of the 1280 x 720 window: its left edge at 330, top at 10.
FOV_Y=210            # the slider's track
fov_x() { awk -v f="$1" 'BEGIN{printf "%d", 370 + (f - 60) / 50 * 540}'; }
SHADOWS_Y=560        # the sixth toggle's row
NICE_Y=514           # the fifth
KNOB_ON_X=896        # where a toggle's knob stands when on; the track is grey there when off
is_white() { awk -v s="$(kv_pixel "$1" "$2" "$3")" 'BEGIN{split(s,c,","); exit !(c[1] > 220 && c[2] > 220 && c[3] > 220)}'; }
is_not_white() { ! is_white "$@"; }
fov_value() { kv_ocr "$1" 130x32+780+166 | tr -d ' \n'; }
settings_line() { grep "^$1 " "$2" | cut -d' ' -f2; }
stop_game() {
  kv_close
  kv_check "$1: closing exits with status 0 (got $KV_RC)" test "$KV_RC" = 0
}
between() { awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN{exit !(v >= a && v <= b)}'; }

# 1. A fresh game: drag the slider from 75 to about 100, switch the shadows off, press Esc.
kv_start KELVADRA_OPEN_SCREEN=settings
trap 'kv_cleanup; rm -rf "$KEEP"' EXIT
kv_check "the hook opens the settings screen" kv_wait_screen 3
kv_wait_frames 12
first=$(kv_shot fresh)
kv_check "a fresh game shows the field of view as 75° (read: $(fov_value "$first"))" grep -q '^75' <<<"$(fov_value "$first")"
kv_check "the shadows start on" is_white "$first" "$KNOB_ON_X" "$SHADOWS_Y"
kv_move "$(fov_x 75)" "$FOV_Y"; kv_wait_frames 2
kv_mousedown; kv_wait_frames 2
kv_move "$(fov_x 88)" "$FOV_Y"; kv_wait_frames 2
kv_move "$(fov_x 100)" "$FOV_Y"; kv_wait_frames 3
kv_mouseup; kv_wait_frames 2
kv_click 600 "$SHADOWS_Y"
kv_wait_frames 12
changed=$(kv_shot changed)
val=$(fov_value "$changed")
kv_log "field of view reads: $val"
kv_check "the dragged slider shows a whole number of degrees (read: $val)" grep -qE '^(99|100|101)°?$' <<<"$val"
kv_check "the shadows toggle shows off" is_not_white "$changed" "$KNOB_ON_X" "$SHADOWS_Y"
kv_check "the other toggles stay as they were" is_white "$changed" "$KNOB_ON_X" "$NICE_Y"
kv_check "no settings file is written while the screen is open" test ! -e "$KV_DIR/work/settings.cfg"
kv_key Escape
kv_check "Esc returns to the main menu" kv_wait_screen 0
cfg="$KV_DIR/work/settings.cfg"
kv_check "Esc writes settings.cfg" test -f "$cfg"
cp "$cfg" "$KEEP/settings.cfg" 2>/dev/null
kv_log "settings.cfg: $(tr '\n' '|' <"$KEEP/settings.cfg")"
kv_check "the file holds nine lines" test "$(wc -l <"$KEEP/settings.cfg")" = 9
kv_check "the file holds the dragged field of view ($(settings_line fov "$KEEP/settings.cfg"))" \
  between "$(settings_line fov "$KEEP/settings.cfg")" 99 101
kv_check "the file holds the shadows off" test "$(settings_line shadows "$KEEP/settings.cfg")" = 0
kv_check "the file keeps the other settings at their defaults" \
  test "$(settings_line sens "$KEEP/settings.cfg") $(settings_line niceGfx "$KEEP/settings.cfg")" = "0.400000 1"
stop_game "first run"

# 2. A restarted game (on the same X server) starts with the saved values.
mkdir -p "$KEEP/seed"
cp "$KEEP/settings.cfg" "$KEEP/seed/"
KV_SEED_DIR="$KEEP/seed" kv_start KELVADRA_OPEN_SCREEN=settings
kv_check "the restarted game opens the settings screen" kv_wait_screen 3
kv_wait_frames 12
again=$(kv_shot restarted)
val=$(fov_value "$again")
kv_check "the restarted game shows the saved field of view (read: $val)" grep -qE '^(99|100|101)°?$' <<<"$val"
kv_check "the restarted game starts with the shadows off" is_not_white "$again" "$KNOB_ON_X" "$SHADOWS_Y"
stop_game "restarted run"

# 3. The controls screen lists the keys; leaving it writes nothing.
kv_start KELVADRA_OPEN_SCREEN=controls
kv_check "the hook opens the controls screen" kv_wait_screen 4
kv_wait_frames 10
help=$(kv_shot controls)
rows=$(kv_ocr "$help" 640x530+320+90)
kv_log "controls read: $(echo "$rows" | tr '\n' '|')"
for want in "ходьба" "инвентарь" "фонарик" "колесо" "Esc" "Пробел"; do
  kv_check "the controls list \"$want\"" grep -q "$want" <<<"$rows"
done
kv_key Escape
kv_check "Esc leaves the controls screen for the main menu" kv_wait_screen 0
kv_wait_frames 3
kv_check "leaving the controls screen writes no settings file" test ! -e "$KV_DIR/work/settings.cfg"
stop_game "controls run"
kv_finish
