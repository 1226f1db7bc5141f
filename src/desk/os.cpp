// The desktop shell: the shared desktop state, the click routing, the wallpaper, icons, window
// chrome, warning cards, taskbar, tray, clock, start menu and pointer, and the input step.
#include "desk/os.h"
#include <cmath>
#include <cstdio>
#include "core/actions.h"
#include "core/clock.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/items.h"
#include "core/screen.h"
#include "core/sim.h"
#include "desk/apps.h"
#include "desk/race.h"
#include "desk/snake.h"
#include "desk/typing.h"
#include "render/fonts.h"
#include "rlgl.h"

// Runs the desktop on a 1280 x 720 canvas that is scaled into whatever area the caller gives.
// DrawOS converts the mouse to canvas units, lets RouteOsClick change the open application and the
// start menu, then draws from the returned OsFrame, so highlights and clicks rest on the same hit
// tests. An action that reaches beyond the desktop travels in that frame and is carried out by
// ApplyOsAct after the drawing. UpdateOS separately steps the open application. All of them share
// os, so a picture drawn without input still shows the current window, menu and last pointer
// position.
OsState os;

const char* const APP_NAMES[APP_COUNT] = {"Мой компьютер", "Диспетчер устройств", "Блокнот",
                                          "Змейка 3D",     "Гонки 3D",            "Клавогонки 3D"};
const char* const APP_LINE1[APP_COUNT] = {"Мой", "Диспетчер", "Блокнот", "Змейка", "Гонки", "Клаво-"};
const char* const APP_LINE2[APP_COUNT] = {"компьютер", "устройств", "", "3D", "3D", "гонки 3D"};

// The first six rows must stay in AppId order, because RouteOsClick uses a row number below
// APP_COUNT directly as the application id. Rows 6 and 7 are the two actions.
static const char* const MENU_ROWS[8] = {"Мой компьютер", "Диспетчер устройств", "Блокнот",
                                         "Змейка 3D",     "Гонки 3D",            "Клавогонки 3D",
                                         "Встать из-за стола", "Выключить компьютер"};

static constexpr Rectangle WINDOW_RECT{170, 40, 800, 600};
static constexpr Rectangle START_RECT{6, 684, 110, 32};

// One column with a pitch of 95 and 3 units between icons; the last spans y 485 to 577. Its right
// edge at 140 stays clear of the window, which starts at 170.
static Rectangle IconRect(int i) { return Rectangle{30, 10 + 95.0f * i, 110, 92}; }
// Eight rows must fit OS_MENU_RECT, which ends at y 680: row 7 spans 622 to 664.
static Rectangle RowRect(int k) { return Rectangle{10, 286 + 48.0f * k, 360, 42}; }

void CloseStartMenu() { os.startOpen = false; }

// The seat closes the menu through core's hook; core cannot see the desktop.
[[maybe_unused]] static const bool hookSet = (gOnSitDown = CloseStartMenu, true);

// Precedence is menu, then window, then icons. overMenu is taken from the menu's state before this
// click, so the click that opens the menu cannot also pick a row from it.
OsFrame RouteOsClick(OsState& s, Vector2 m, bool click) {
  OsFrame f;
  f.overMenu = s.startOpen && CheckCollisionPointRec(m, OS_MENU_RECT);
  f.overWindow = s.app >= 0 && CheckCollisionPointRec(m, WINDOW_RECT);
  // The taskbar starts at y 680, so clicks there never reach icons or the close button.
  f.deskClick = click && !f.overMenu && m.y < 680;
  if (!f.overMenu && !f.overWindow)
    for (int i = 0; i < APP_COUNT; i++)
      if (CheckCollisionPointRec(m, IconRect(i))) f.hoverIcon = i;
  // An icon beside an open window replaces the application directly, without a close being
  // reported.
  if (f.deskClick && f.hoverIcon >= 0) s.app = f.hoverIcon;
  if (s.app >= 0) {
    f.closeHover = CheckCollisionPointRec(m, OS_CLOSE_RECT);
    if (f.deskClick && f.closeHover) {
      // Saved before s.app is cleared, since DrawOS still needs the title of the window for this
      // frame.
      f.closedApp = s.app;
      s.app = -1;
      f.closed = true;
    }
  }
  f.startHover = CheckCollisionPointRec(m, START_RECT);
  // The Start button lies outside OS_MENU_RECT, so the outside-click rule has to be an else:
  // otherwise the click that opens the menu would close it again at once.
  if (click && f.startHover) {
    s.startOpen = !s.startOpen;
  } else if (s.startOpen && click && !f.overMenu) {
    // The same click has already been routed to the desktop above: pressing an icon with the menu
    // open both opens the application and closes the menu.
    s.startOpen = false;
  }
  if (s.startOpen) {
    for (int k = 0; k < 8; k++)
      if (CheckCollisionPointRec(m, RowRect(k))) f.hoverRow = k;
    // A click in a gap between rows has hoverRow -1 and leaves the menu open.
    if (click && f.overMenu && f.hoverRow >= 0) {
      s.startOpen = false;
      if (f.hoverRow < APP_COUNT)
        s.app = f.hoverRow;
      else
        f.act = f.hoverRow == 6 ? OsAct::StandUp : OsAct::PowerOff;
    }
  }
  return f;
}

// Both actions end by leaving the desk; powering off first sends the world action. Machine 0 has
// its own action kind, while the others share one that carries their number as a byte.
void ApplyOsAct(OsAct act, int machine) {
  if (act == OsAct::None) return;
  if (act == OsAct::PowerOff) {
    if (machine == 0) {
      Act(ActionOf(ActionKind::PcOff));
    } else {
      Wr w = ActionOf(ActionKind::DeskOff);
      w.u8((unsigned char)machine);
      Act(w);
    }
  }
  SetScreen(Screen::Playing);
}

void OsText(const std::string& t, float x, float y, float size, Color c) {
  DrawTextEx(fontSmall, t.c_str(), Vector2{x, y}, size, 0.5f, c);
}

static void Rounded(Rectangle r, float roundness, Color c) { DrawRectangleRounded(r, roundness, 4, c); }

// Shapes have fixed sizes around the centre of r, so r only positions the icon and does not scale
// it. The default case draws My computer, and also serves any id without a case of its own.
void DrawAppIcon(int app, Rectangle r) {
  int cx = (int)(r.x + r.width / 2), cy = (int)(r.y + r.height / 2);
  auto R = [](int x, int y, int w, int h) { return Rectangle{(float)x, (float)y, (float)w, (float)h}; };
  const Color dark{20, 20, 24, 255}, red{225, 40, 40, 255}, glass{150, 200, 240, 255};
  switch (app) {
    case AppId::DeviceManager: {
      Color g{150, 155, 170, 255};
      DrawCircle(cx, cy, 22, g);
      for (int i = 0; i < 8; i++)
        DrawCircleV(Vector2{cx + 22 * std::cos(i * PI / 4), cy + 22 * std::sin(i * PI / 4)}, 6, g);
      DrawCircle(cx, cy, 9, Color{60, 70, 90, 255});
      break;
    }
    case AppId::Notepad:
      DrawRectangle(cx - 20, cy - 26, 40, 52, Color{250, 250, 250, 255});
      DrawRectangle(cx - 20, cy - 26, 40, 8, Color{90, 150, 230, 255});
      for (int dy : {-10, -2, 6, 14}) DrawRectangle(cx - 14, cy + dy, 28, 2, Color{150, 150, 160, 255});
      break;
    case AppId::Snake:
      Rounded(R(cx - 26, cy - 24, 52, 48), 0.2f, Color{20, 34, 60, 255});
      for (int j = 0; j < 3; j++) {
        int x = cx - 18 + 11 * j, y = cy + 6 - 7 * j;
        DrawRectangle(x, y, 12, 12, Color{70, 190, 80, 255});
        DrawRectangle(x, y - 4, 12, 4, Color{140, 240, 130, 255});
      }
      DrawCircle(cx + 14, cy - 12, 6, Color{240, 70, 60, 255});
      TxtCenter("3D", (float)cx + 12, (float)cy + 4, 16, WHITE);
      break;
    case AppId::Racing:
      Rounded(R(cx - 26, cy - 24, 52, 48), 0.2f, Color{28, 30, 42, 255});
      DrawRectangle(cx - 18, cy - 20, 3, 40, Color{200, 200, 210, 255});
      for (int i = 0; i < 5; i++)
        for (int j = 0; j < 3; j++) DrawRectangle(cx - 15 + 7 * i, cy - 20 + 7 * j, 7, 7, (i + j) % 2 ? dark : WHITE);
      Rounded(R(cx - 6, cy + 4, 30, 12), 0.4f, red);
      Rounded(R(cx + 2, cy, 12, 7), 0.3f, glass);
      DrawCircle(cx + 1, cy + 17, 4, dark);
      DrawCircle(cx + 17, cy + 17, 4, dark);
      break;
    case AppId::TypingRace:
      Rounded(R(cx - 26, cy - 24, 52, 48), 0.2f, Color{40, 60, 110, 255});
      Rounded(R(cx - 22, cy - 2, 44, 22), 0.2f, Color{220, 224, 232, 255});
      for (int row = 0; row < 2; row++)
        for (int j = 0; j < 6; j++) DrawRectangle(cx - 19 + 7 * j, cy + 1 + 6 * row, 5, 4, Color{90, 96, 110, 255});
      for (int j = 0; j < 4; j++) DrawRectangle(cx - 12 + 7 * j, cy + 13, 5, 4, Color{90, 96, 110, 255});
      Rounded(R(cx - 12, cy - 18, 24, 10), 0.4f, red);
      Rounded(R(cx - 6, cy - 21, 12, 5), 0.3f, glass);
      DrawCircle(cx - 7, cy - 7, 3, dark);
      DrawCircle(cx + 7, cy - 7, 3, dark);
      break;
    default: {
      Color frame{40, 40, 50, 255};
      Rounded(R(cx - 26, cy - 22, 52, 34), 0.15f, frame);
      DrawRectangle(cx - 22, cy - 18, 44, 26, Color{90, 170, 240, 255});
      DrawRectangle(cx - 4, cy + 12, 8, 8, frame);
      DrawRectangle(cx - 14, cy + 19, 28, 4, frame);
      break;
    }
  }
}

// The scale comes from the height alone, so area has to be 16:9 for widths to fit. In a 640 x 360
// area at the origin the scale is 0.5, and the close button lands at 461, 22 with size 22 x 17.
Rectangle OsToWindow(Rectangle area, Rectangle c) {
  float s = area.height / 720;
  return Rectangle{area.x + c.x * s, area.y + c.y * s, c.width * s, c.height * s};
}

Rectangle DeskArea(float w, float h) {
  // The narrower of the window's width and the width its height allows wins. A 1920 x 1200 window
  // gives 1920 x 1080 with 60 pixels above and below.
  float aw = std::fmin(w, 16 * h / 9), ah = aw * 9 / 16;
  return Rectangle{(w - aw) / 2, (h - ah) / 2, aw, ah};
}

std::string OsClockText(bool giant, bool batteryIn, double t, LocalTime now) {
  // Lit for the first 0.6 of each second: t = 2.5 gives "00:00", t = 2.7 an empty string.
  if (giant && !batteryIn) return std::fmod(t, 1.0) < 0.6 ? "00:00" : "";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", now.hour % 24, now.minute % 60);
  return buf;
}

std::vector<std::pair<std::string, std::string>> WarningCards() {
  std::vector<std::pair<std::string, std::string>> w = Warnings();
  // Cards are 66 units apart, so the eighth ends at y 540, above the taskbar.
  if (w.size() > 8) w.resize(8);
  return w;
}

static void DrawWarningCards() {
  std::vector<std::pair<std::string, std::string>> w = WarningCards();
  for (int k = 0; k < (int)w.size(); k++) {
    float y = 20 + 66.0f * k;
    Rounded(Rectangle{985, y, 280, 58}, 0.15f, Color{20, 25, 35, 220});
    DrawRectangleRec(Rectangle{985, y + 8, 4, 42}, Color{255, 190, 60, 255});
    OsText(w[k].first, 998, y + 6, 18, Color{255, 210, 110, 255});
    OsText(w[k].second, 998, y + 30, 16, Color{220, 225, 235, 255});
  }
}

static void DrawCloseButton(bool hot) {
  DrawRectangleRec(OS_CLOSE_RECT, hot ? Color{220, 60, 60, 255} : Color{30, 80, 160, 255});
  TxtCenter("X", 944, 49, 22, WHITE);
}

void DrawOsCloseButton(Rectangle area, bool hot) {
  float s = area.height / 720;
  // Repeats DrawOS's transform, because DrawCloseButton works in canvas units.
  rlPushMatrix();
  rlTranslatef(area.x, area.y, 0);
  rlScalef(s, s, 1);
  DrawCloseButton(hot);
  rlPopMatrix();
}

static void DrawStartMenu(const OsFrame& f) {
  Rounded(OS_MENU_RECT, 0.04f, Color{25, 30, 44, 245});
  OsText("MegaOS", 20, 248, 24, Color{150, 190, 255, 255});
  for (int k = 0; k < 8; k++) {
    Rectangle r = RowRect(k);
    if (f.hoverRow == k) Rounded(r, 0.2f, Color{60, 80, 120, 255});
    OsText(MENU_ROWS[k], 24, r.y + 10, 20, k == 7 ? Color{255, 140, 120, 255} : WHITE);
  }
}

// Drawing order is stacking order: wallpaper, icons, cards, window, taskbar, menu, pointer. The
// routing runs first so that this frame's picture already shows the result of the click.
void DrawOS(Rectangle area, bool input, bool cursor, bool giant) {
  float s = area.height / 720;
  bool click = false;
  // Without input the stored pointer is routed with no click, which leaves os unchanged but still
  // yields the highlights. The s > 0 test also keeps a zero-height area from dividing by zero.
  if (input && s > 0) {
    Vector2 p = GetMousePosition();
    os.mouse = Vector2{(p.x - area.x) / s, (p.y - area.y) / s};
    click = IsMouseButtonPressed(MOUSE_BUTTON_LEFT);
  }
  OsFrame f = RouteOsClick(os, os.mouse, click);

  rlPushMatrix();
  // Move first, then scale: in this call order points are scaled before they are moved, so area.x
  // and area.y stay in target units.
  rlTranslatef(area.x, area.y, 0);
  rlScalef(s, s, 1);
  DrawRectangleGradientV(0, 0, 1280, 720, Color{40, 110, 190, 255}, Color{10, 40, 100, 255});
  DrawCircle(1050, 980, 560, Color{30, 90, 165, 255});
  DrawCircle(250, 1050, 560, Color{22, 75, 145, 255});
  DrawTextEx(fontBig, "MegaOS", Vector2{1080, 610}, 44, 0.5f, Color{255, 255, 255, 60});

  for (int i = 0; i < APP_COUNT; i++) {
    Rectangle r = IconRect(i);
    if (f.hoverIcon == i) Rounded(r, 0.15f, Color{255, 255, 255, 40});
    DrawAppIcon(i, Rectangle{55, r.y, 60, 50});
    TxtCenter(APP_LINE1[i], 85, r.y + 49, 15, WHITE);
    TxtCenter(APP_LINE2[i], 85, r.y + 64, 15, WHITE);
  }
  if (giant) DrawWarningCards();

  // The window: drawn with the app it had before a close this frame, but without its contents.
  int shown = f.closed ? f.closedApp : os.app;
  if (shown >= 0) {
    Rounded(Rectangle{176, 48, 800, 600}, 0.02f, Color{0, 0, 0, 80});
    DrawRectangleRec(WINDOW_RECT, Color{245, 246, 250, 255});
    DrawRectangleRec(Rectangle{170, 40, 800, 42}, Color{30, 80, 160, 255});
    OsText(APP_NAMES[shown], 184, 48, 22, WHITE);
    DrawCloseButton(f.closeHover);
    if (!f.closed) DrawAppContents(shown, giant, os.note);
  }

  DrawRectangleRec(OS_TASKBAR_RECT, Color{18, 22, 32, 245});
  DrawRectangleRounded(START_RECT, 0.3f, 4,
                       (f.startHover || os.startOpen) ? Color{70, 150, 240, 255} : Color{50, 120, 220, 255});
  TxtCenter("Пуск", 61, 689, 20, WHITE);
  // Uses os.app rather than shown, so the taskbar entry disappears in the very frame the window
  // closes.
  if (os.app >= 0) {
    Rounded(Rectangle{130, 684, 220, 32}, 0.2f, Color{50, 58, 78, 255});
    OsText(APP_NAMES[os.app], 142, 689, 18, WHITE);
  }

  if (giant && !Has(ItemId::WifiCard)) {
    Color red{255, 90, 80, 255};
    DrawLineEx(Vector2{1122, 690}, Vector2{1138, 706}, 2, red);
    DrawLineEx(Vector2{1138, 690}, Vector2{1122, 706}, 2, red);
  } else {
    for (int i = 1; i <= 3; i++) DrawRing(Vector2{1130, 710}, 6.0f * i - 2, 6.0f * i, 225, 315, 8, WHITE);
  }
  bool battery = Has(ItemId::BiosBattery);
  std::string clock = OsClockText(giant, battery, gTime, LocalClock());
  OsText(clock, 1180, 688, 22, giant && !battery ? Color{255, 120, 100, 255} : WHITE);

  if (os.startOpen) DrawStartMenu(f);
  if (cursor) {
    Vector2 m = os.mouse;
    Vector2 a = m, b{m.x, m.y + 24}, c{m.x + 16, m.y + 18};
    // raylib wants the corners counter-clockwise on screen; in the reverse order the filled
    // triangle would be culled.
    DrawTriangle(a, b, c, WHITE);
    DrawTriangleLines(a, b, c, BLACK);
  }
  rlPopMatrix();
  // Runs after the matrix is restored, because it can switch the screen.
  if (input) ApplyOsAct(f.act, osMachine);
}

// Only the open application advances, so a game left for another one stands still. The Notepad
// returns before the drain because it takes the typed characters itself; in all other cases they
// are discarded here.
void UpdateOS(float dt) {
  if (os.app == AppId::Racing) {
    UpdateRace(dt);
  } else if (os.app == AppId::TypingRace) {
    UpdateTyping(dt);
  } else if (os.app == AppId::Snake) {
    UpdateSnake(dt);
  } else if (os.app == AppId::Notepad) {
    NotepadTyping(os.note);
    return;
  }
  DrainTypedChars();
}
