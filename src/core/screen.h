// The screen state machine's records and the game clock, read by every floor.
#pragma once
#include "raylib.h"

enum class Screen : int {
  MainMenu = 0, Playing, Pause, Settings, Controls, Inventory, Desk, SkinSelect, NameEntry,
  HostSetup, JoinSetup, Connecting, AdminPanel, PlayerPanel, Notebook, Chalkboard, Bans
};

extern Screen screen;
extern Screen frameScreen;  // the screen as the frame began: a key that opens a panel must not close it
extern Screen backScreen;   // where Settings and Controls return: MainMenu or Pause
extern bool skinFromPause;  // the skin screen was opened from the pause menu
extern int pendingMode;     // 0 play alone, 1 create a server, 2 join a server
extern int skipMouse;       // frames of mouse motion still to ignore after capturing the cursor
extern double gTime;        // sum of the capped frame times
extern bool quitGame;       // set by the exit animation to end the loop

// Menu state that the renderer and the widgets read.
extern int gMenuHover;        // hovered main-menu button 0..5, -1 none
extern Vector2 gMenuHoverPt;  // where the menu creature aims
extern bool gMenuShow;        // the menu camera is in use this frame
extern float gMenuExitAim;    // how far the menu creature has turned on the viewer
extern float exitTime;        // time since the exit animation began, -1 idle
extern bool exitShotPlayed;

// Screens 6 to 11 fill the window; no 3D scene is drawn behind them.
bool IsFullWindow(Screen s);
// The standard switch: play captures the cursor and skips two frames of mouse motion.
void SetScreen(Screen s);
