// The menus the frame loop draws itself (main menu, pause menu, desk overlay), the desk rules
// and the exit animation.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "net/probe.h"
#include "render/fonts.h"

extern Texture2D logoTex;

// Starts the exit animation; an animation already running goes on untouched.
void BeginExitAnimation();
void DrawMainMenu();
void DrawPauseMenu();
// The pause menu's items for a network mode (solo, host, client).
std::vector<const char*> PauseItems(int mode);
// What a click on the pause menu's item with this label does; also used by the tests.
void PauseItemChosen(const std::string& item);
// The pause menu's server panel at (px, y): where it stands and every text it draws, for the host
// with the probe's result or for a client.
struct ServerPanel {
  Rectangle rect;
  std::vector<PlacedText> texts;
  Rectangle copy{};     // the host's copy button; none (zero wide) while no address is known
  std::string address;  // what the copy button puts on the clipboard
};
ServerPanel HostPanelLayout(const net::InternetInfo& info, float px, float y);
ServerPanel ClientPanelLayout(float px, float y);
void DeskRules(float dt);
// coffeeHot: the pointer is on the coffee button's own part, as the desktop beneath was told
// this frame (a click that closed a window there is not the button's too).
void DrawDeskOverlay(bool coffeeHot);
// The desk overlay's coffee button in a window w pixels wide.
Rectangle DeskCoffeeRect(float w);
// Whether a click at p is the coffee button's and kept from the desktop drawn into area: not
// where the open window's close button lies under it.
bool CoffeeTakesClick(Vector2 p, float w, Rectangle area, bool windowOpen);
// Where the overlay's newest toast and its Esc hint stand (their tops; both at x DESK_LINE_X),
// clear of the taskbar and of the open start menu, for a window h pixels high.
constexpr float DESK_LINE_X = 12;
struct DeskLines {
  float toastY, hintY;
};
DeskLines PlaceDeskLines(Rectangle area, float h, bool startOpen, float toastWidth, float hintWidth);
void DrawExitFade();
