// The menus the frame loop draws itself (main menu, pause menu, desk overlay), the desk rules
// and the exit animation.
#pragma once
#include "raylib.h"

extern Texture2D logoTex;

void BeginExitAnimation();
void DrawMainMenu();
void DrawPauseMenu();
void DeskRules(float dt);
void DrawDeskOverlay();
void DrawExitFade();
