// The menus the frame loop draws itself (main menu, pause menu, desk overlay), the desk rules
// and the exit animation.
#pragma once
#include "raylib.h"

extern int gMenuHover;        // hovered main-menu button 0..5, -1 none
extern Vector2 gMenuHoverPt;  // where the menu creature aims
extern bool gMenuShow;        // the menu camera is in use this frame
extern float gMenuExitAim;    // how far the menu creature has turned on the viewer
extern float exitTime;        // time since the exit animation began, -1 idle
extern bool exitShotPlayed;
extern Texture2D logoTex;

void BeginExitAnimation();
void DrawMainMenu();
void DrawPauseMenu();
void DeskRules(float dt);
void DrawDeskOverlay();
void DrawExitFade();
