// The screen state machine's records and SetScreen.
#include "core/screen.h"
#include "core/input.h"

// Holds the current screen and menu state as globals; SetScreen changes the screen and the cursor
// capture together, so assigning screen directly would leave the cursor in its former mode.
Screen screen = Screen::MainMenu;
Screen frameScreen = Screen::MainMenu;
Screen backScreen = Screen::MainMenu;
bool skinFromPause = false;
int pendingMode = 0;
int skipMouse = 0;
double gTime = 0;
bool quitGame = false;

int gMenuHover = -1;
Vector2 gMenuHoverPt{0, 0};
bool gMenuShow = false;
float gMenuExitAim = 0;
float exitTime = -1;
bool exitShotPlayed = false;

// Relies on the enum's order.
bool IsFullWindow(Screen s) { return (int)s >= (int)Screen::Desk && (int)s <= (int)Screen::Connecting; }

void SetScreen(Screen s) {
  screen = s;
  if (s == Screen::Playing) {
    CaptureCursor(true);
    skipMouse = 2;
  } else {
    CaptureCursor(false);
  }
}
