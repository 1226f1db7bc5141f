// The desktop operating system shared by the thirteen desk computers: the one desktop state,
// the application tables, the click routing, the desktop's drawing and its input step.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "raylib.h"
#include "desk/apps.h"

// One state for every desk machine: an application opened at one desk is open at all of them.
// Never reset while the program runs.
struct OsState {
  int app = -1;  // the open application, -1 none
  bool startOpen = false;
  std::string note = "Привет! Это блокнот.\nМожно писать по-русски и по-английски.\n";
  std::vector<std::pair<int, int>> snake;  // cells, head first
  int dir = 0, nextDir = 0;                // 0 right, 1 down, 2 left, 3 up
  int foodX = 10, foodY = 8;
  float stepT = 0;
  bool over = true;
  int score = 0, best = 0;
  Vector2 mouse{640, 360};  // canvas units
};
extern OsState os;

extern const char* const APP_NAMES[APP_COUNT];
extern const char* const APP_LINE1[APP_COUNT];
extern const char* const APP_LINE2[APP_COUNT];

// What a frame's click asks of the world beyond the desktop.
enum class OsAct { None, StandUp, PowerOff };

// Who took this frame's pointer and click; the drawing shows the same highlights.
struct OsFrame {
  bool overMenu = false, overWindow = false, deskClick = false;
  int hoverIcon = -1;     // highlighted desktop icon
  bool closeHover = false;
  bool closed = false;    // the window was closed this frame: its contents are not drawn
  int closedApp = -1;
  bool startHover = false;
  int hoverRow = -1;      // highlighted start menu row, while the menu is open
  OsAct act = OsAct::None;
};
// Routes one frame's pointer (canvas units) and click through the icons, the window's close
// button, the Start button and the start menu, changing s.app and s.startOpen.
OsFrame RouteOsClick(OsState& s, Vector2 mouse, bool click);
// Carries out a start menu action: the power-off world action for machine, then standing up.
void ApplyOsAct(OsAct act, int machine);

struct LocalTime;
// The taskbar clock: the local time, or on the giant computer without its clock battery a
// blinking "00:00" (empty while it is dark).
std::string OsClockText(bool giant, bool batteryIn, double t, LocalTime now);

// The desktop's own rectangles in canvas units (1280 x 720), and where one of them lies in
// window pixels when the canvas is drawn into area.
constexpr Rectangle OS_MENU_RECT{0, 236, 380, 444};
constexpr Rectangle OS_CLOSE_RECT{922, 44, 44, 34};
constexpr Rectangle OS_TASKBAR_RECT{0, 680, 1280, 40};
Rectangle OsToWindow(Rectangle area, Rectangle canvas);
// The largest 16:9 rectangle centred in a w x h window: the seated player's desktop.
Rectangle DeskArea(float w, float h);
// The giant computer's warning cards on its desktop: the first eight of its warnings.
std::vector<std::pair<std::string, std::string>> WarningCards();

void DrawOS(Rectangle area, bool input, bool cursor, bool giant);
// The open window's close button once more, over what the desk overlay drew across it.
void DrawOsCloseButton(Rectangle area, bool hot);
void UpdateOS(float dt);
void DrawAppIcon(int app, Rectangle r);
// Sitting down closes the start menu (called by the seat through its hook).
void CloseStartMenu();
