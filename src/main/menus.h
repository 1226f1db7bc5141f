// The menus the frame loop draws itself (main menu, pause menu, desk overlay), the desk rules
// and the exit animation.
#pragma once
#include <string>
#include <vector>
#include "net/probe.h"
#include "raylib.h"
#include "ui/fonts.h"

extern Texture2D logoTex;

// Starts the exit animation; an animation already running goes on untouched.
void BeginExitAnimation();
void DrawMainMenu();
void DrawPauseMenu();
// The pause menu's items for a network mode (solo, host, client).
std::vector<const char*> PauseItems(int mode);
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
void DrawDeskOverlay();
// The desk overlay's coffee button; a click on it is kept from the desktop beneath.
Rectangle DeskCoffeeRect();
void DrawExitFade();
