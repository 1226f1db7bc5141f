#!/usr/bin/env bash
# The Windows build under wine in Xvfb, run twice: with no Windows fonts in the prefix (the game
# falls back to the Debian fonts, which wine sees through its Z: drive) and with Windows font
# names in the prefix's Fonts folder (the Windows order then picks the face). Each run: a solo
# game starts from the menus of the "Kelvadra" window, the HUD reads as Cyrillic, and closing the
# window ends the game with status 0. Without a display it ends with a message.
. "$KV_SRC/tests/window/harness.sh"
export LC_ALL=C.UTF-8
[ -f "${KV_EXE:-}" ] || { kv_log "no Windows game (KV_EXE=${KV_EXE:-}); build it with scripts/build-windows.sh"; exit 1; }
export KV_EXE
KV_GAME="$KV_SRC/tests/wine/game.sh"

CYR=АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя
cyr_count() { printf '%s' "$1" | grep -o "[$CYR]" | wc -l; }
at_least() { [ "$1" -ge "$2" ]; }
loaded() { grep -qF "FILEIO: [$1] File loaded successfully" "$KV_DIR/game.log"; }

# One run of the game; $1 names it in the checks and screenshots.
play_once() {
  local run=$1 hud tasks
  kv_start
  kv_check "$run: a solo game starts from the main menu" kv_play_solo 0 ""
  kv_wait_frames 5
  hud=$(kv_shot "hud-$run")
  tasks=$(kv_ocr "$hud" 470x190+20+18)
  kv_log "$run: task panel reads: $(echo "$tasks" | tr '\n' '|')"
  kv_check "$run: the task panel reads as Cyrillic text" at_least "$(cyr_count "$tasks")" 30
  kv_check "$run: the task panel shows no missing-glyph marks" test -z "$(printf '%s' "$tasks" | tr -cd '?')"
  kv_close
  kv_check "$run: closing the window ends the game with status 0 (got $KV_RC)" test "$KV_RC" = 0
}

# A single file: a GUI program (no console window) that needs only Windows' own DLLs.
dump=$(x86_64-w64-mingw32-objdump -p "$KV_EXE")
kv_check "kelvadra.exe is a Windows GUI program" grep -q 'Subsystem.*(Windows GUI)' <<<"$dump"
others=$(grep 'DLL Name:' <<<"$dump" | awk '{print tolower($3)}' |
  grep -vxE '(kernel32|user32|gdi32|shell32|opengl32|winmm|ws2_32|bcrypt|msvcrt|advapi32|ole32)\.dll')
kv_check "kelvadra.exe needs no DLL beside it (needs: ${others:-only system ones})" test -z "$others"

# The wine prefix is made by the first run, once its display is up (else wine has no graphics).
KV_DIR=$(mktemp -d /tmp/kv-window.XXXXXX)
trap kv_cleanup EXIT
export KV_WINEPREFIX="$KV_DIR/wine"

play_once debian-fonts
kv_check "debian-fonts: the interface font is DejaVu Sans" loaded /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
kv_check "debian-fonts: the chalk font is Seto" loaded /usr/share/fonts/truetype/seto/setofont.ttf

# Arial and Tahoma but no Segoe UI: the first Windows name that is there wins over the rest.
fonts="$KV_WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf "$fonts/arial.ttf"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/tahoma.ttf"
cp /usr/share/fonts/truetype/seto/setofont.ttf "$fonts/segoepr.ttf"
play_once windows-fonts
kv_check "windows-fonts: the interface font is Arial" loaded C:/Windows/Fonts/arial.ttf
kv_check "windows-fonts: Tahoma and the Debian fonts are passed over" \
  test -z "$(grep -E 'FILEIO: \[(C:/Windows/Fonts/tahoma|/usr/share/fonts/truetype/dejavu)' "$KV_DIR/game.log")"
kv_check "windows-fonts: the chalk font is Segoe Print" loaded C:/Windows/Fonts/segoepr.ttf

# With no display the window cannot open: the game says so and ends with status 1, not a crash.
nodisplay() {
  local rc
  (cd "$KV_DIR" && env -u DISPLAY KV_EXE="$KV_EXE" timeout 60 "$KV_GAME" >"$KV_DIR/nodisplay.log" 2>&1)
  rc=$?
  kv_log "without a display the game ended with status $rc"
  [ "$rc" = 1 ] && grep -q "no display" "$KV_DIR/nodisplay.log"
}
kv_check "without a display the game ends with a message and status 1" nodisplay
kv_finish
