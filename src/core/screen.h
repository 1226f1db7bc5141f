// The screen state machine's records and the game clock, read by every floor.
#pragma once

enum class Screen : int {
  MainMenu = 0, Playing, Pause, Settings, Controls, Inventory, Desk, SkinSelect, NameEntry,
  HostSetup, JoinSetup, Connecting, AdminPanel, PlayerPanel, Notebook, Chalkboard, Bans
};

extern Screen screen;
extern Screen backScreen;   // where Settings and Controls return: MainMenu or Pause
extern bool skinFromPause;  // the skin screen was opened from the pause menu
extern int pendingMode;     // 0 play alone, 1 create a server, 2 join a server
extern int skipMouse;       // frames of mouse motion still to ignore after capturing the cursor
extern double gTime;        // sum of the capped frame times
extern bool quitGame;       // set by the exit animation to end the loop

// Screens 6 to 11 fill the window; no 3D scene is drawn behind them.
bool IsFullWindow(Screen s);
// The standard switch: play captures the cursor and skips two frames of mouse motion.
void SetScreen(Screen s);
