#!/usr/bin/env bash
# The desk computers as a player sees them: seated at the workshop desk with the giant computer
# running (through the seating test hook, in place of the long walk), its warning card, My
# computer, the Device manager and the Notepad open from their icons, a Russian line typed, the
# window closed, the start menu opened and the player standing up from it; then a class desk's
# desktop, also in a 1024x576 window, where the close button under the coffee button still closes
# its window and the Esc hint stands above the open start menu; then the workshop desk without a
# graphics card. Each picture is kept and its text read back by OCR.
. "$(dirname "$0")/harness.sh"
. "$(dirname "$0")/look.sh"

kv_seed "niceGfx 0" "shadows 0"
kv_start KELVADRA_DESK=0
kv_play_solo
kv_check "seated at the workshop desk" kv_wait_screen 6
seated=$(kv_gametime)
kv_wait_frames 5

title=760x44+170+38  # the window's title bar
reads() { echo "$2" | tr '\n' ' ' | grep -q "$1"; }
open_app() {  # open_app NAME ICON_Y WANT: clicks the icon; SHOT is the picture after it
  kv_move 85 "$2"
  kv_wait_frames 2
  kv_click 85 "$2"
  kv_wait_frames 4
  SHOT=$(kv_shot "$1")
  local text
  text=$(kv_ocr "$SHOT" $title)
  kv_log "$1 title reads: $(echo "$text" | tr '\n' ' ')"
  kv_check "the $1 window is titled $3" reads "$3" "$text"
}

desk=$(kv_shot desktop)
kv_check "the taskbar's Start button reads Пуск" reads 'Пуск' "$(kv_ocr "$desk" 120x40+0+680)"
# The fresh world's one warning, its dust, on the first card at the top right.
card=$(kv_ocr "$desk" 280x58+985+20)
kv_log "the first warning card reads: $(echo "$card" | tr '\n' ' ')"
kv_check "the first warning card is titled Много пыли!" reads 'Много пыли' "$card"
kv_check "and asks to brush (Почистите кисточкой)" reads 'Почистите кисточкой' "$card"
open_app mycomputer 45 'компьютер'
kv_check "My computer names the giant computer" reads 'Огромный' "$(kv_ocr "$SHOT" 400x30+570+281)"
open_app devices 140 'Диспетчер'
kv_check "the device list shows the parts' states" reads 'Работает' "$(kv_ocr "$SHOT" 300x80+650+125)"
open_app notepad 235 'Блокнот'
kv_type 'Зуб лечит'
kv_wait_frames 6
typed=$(kv_shot notepad-typed)
text=$(kv_ocr "$typed" 760x200+180+92)
kv_log "notepad reads: $(echo "$text" | tr '\n' ' ')"
kv_check "the typed Russian line is in the Notepad" reads 'лечит' "$text"

kv_click 944 60
kv_wait_frames 4
closed=$(kv_shot closed)
kv_check "closing the window removes its title" sh -c "! echo \"\$0\" | grep -q Блокнот" "$(kv_ocr "$closed" $title)"

# The toast of sitting down stands over the menu's last row until it has gone (4.5 s).
kv_wait_game "$(awk -v a="$(kv_gametime)" -v s="$seated" 'BEGIN{d = s + 4.6 - a; printf "%.2f", d > 0 ? d : 0}')"
kv_click 61 700
kv_wait_frames 4
menu=$(kv_shot startmenu)
text=$(kv_ocr "$menu" 380x444+0+236)
kv_log "start menu reads: $(echo "$text" | tr '\n' ' ')"
kv_check "the start menu offers to switch off" reads 'Выключить' "$text"
kv_click 100 600  # "Встать из-за стола"
kv_check "the start menu stands the player up" kv_wait_screen 1
kv_wait_frames 10
room=$(kv_shot monitor)
screenbox=200x100+535+270  # the workshop desk's monitor, seen from its chair
kv_check "the workshop desk's monitor shows the desktop's blue (40,110,190)" has "$room" 40,110,190 0.02 $screenbox
kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0

kv_start KELVADRA_DESK=3
kv_play_solo
kv_check "seated at class desk 3" kv_wait_screen 6
kv_wait_frames 5
open_app classdesk 45 'компьютер'
kv_check "My computer names class desk 3" reads 'Маленький' "$(kv_ocr "$SHOT" 400x30+570+281)"

# A smaller window: the desktop scales down to 0.8 while the overlay's coffee button keeps its
# window-pixel place over the top of the window's close button. A click on the "X" where the two
# overlap closes the window and leaves the cup full.
xdotool windowsize "$KV_WIN" 1024 576
kv_wait_frames 10
small=$(kv_shot small-window)
kv_check "the window is 1024x576 (got $(kv_size "$small"))" test "$(kv_size "$small")" = 1024x576
cup=200x30+662+10 titlebar=400x8+300+56
bar() { kv_count_near "$1" $titlebar 30 80 160 6; }  # the window's blue title bar, no text there
kv_check "the window's title bar shows (got $(bar "$small") of 3200)" test "$(bar "$small")" -gt 3000
kv_check "the cup is full" reads 'Выпить' "$(kv_ocr "$small" $cup)"
kv_click 755 42  # the "X" (canvas 944, 52), under the coffee button's lower edge
kv_wait_frames 4
closed=$(kv_shot small-closed)
kv_check "the click on the X closes the window (title bar $(bar "$closed"))" test "$(bar "$closed")" -lt 100
kv_check "the click drank no coffee" reads 'Выпить' "$(kv_ocr "$closed" $cup)"
# The start menu open: the Esc hint stands above it, not over its last rows.
kv_click 49 560
kv_wait_frames 4
menu=$(kv_shot small-startmenu)
kv_check "the start menu is open" reads 'Выключить' "$(kv_ocr "$menu" 304x355+0+189)"
kv_check "the Esc hint reads above the start menu" reads 'из-за стола' "$(kv_ocr "$menu" 320x34+0+150)"
kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0

# The giant computer without its graphics card: standing up from the workshop desk, its monitor
# shows the no-signal card.
kv_start KELVADRA_DESK=0 KELVADRA_NO_GPU=1
kv_play_solo
# Without its graphics card the computer fails its check at once and the player stands up from
# the desk that lost its picture, facing its monitor. Seat and stand-up fall in one frame, so no
# frame reports the desk screen: the toasts of sitting down and of the dark screen tell it.
kv_wait_frames 40
kv_check "the player stands at the workshop desk" test "$(kv_screen)" = 1
kv_wait_frames 10
nosig=$(kv_shot nosignal)
toasts=$(kv_ocr "$nosig" 700x180+14+218)
kv_log "toasts read: $(echo "$toasts" | tr '\n' '|')"
kv_check "the player sat down at the workshop desk (Вы зашли в компьютер)" reads 'Вы зашли в компьютер' "$toasts"
kv_check "and stood up when its screen went dark (Экран погас)" reads 'Экран погас' "$toasts"
# The card's text is a few pixels high at this distance: the picture is checked by its colours,
# black with the card's grey, and no desktop blue.
kv_check "the monitor is black around the card" has "$nosig" 0,0,0 0.6 $screenbox
greys() { KV_FUZZ=20% has "$1" 150,150,150 0.001 $screenbox; }  # dimmed and blurred by the distance
kv_check "the card's grey outline and text show" greys "$nosig"
noblue() { ! has "$1" 40,110,190 0.002 $screenbox; }
kv_check "no desktop on the monitor" noblue "$nosig"
kv_close
kv_check "the game exits cleanly (got $KV_RC)" test "$KV_RC" = 0
kv_finish
