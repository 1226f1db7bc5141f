// The menus the frame loop draws itself (main menu, pause menu, desk overlay), the desk rules
// and the exit animation.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

extern Texture2D logoTex;

// Starts the exit animation; an animation already running goes on untouched.
void BeginExitAnimation();
void DrawMainMenu();
void DrawPauseMenu();
// The pause menu's items for a network mode (solo, host, client).
std::vector<const char*> PauseItems(int mode);
// What a click on the pause menu's item with this label does; also used by the tests.
void PauseItemChosen(const std::string& item);
void DeskRules(float dt);
void DrawDeskOverlay();
// The desk overlay's coffee button; a click on it is kept from the desktop beneath.
Rectangle DeskCoffeeRect();
void DrawExitFade();
