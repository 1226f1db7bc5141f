// Main menu over the orbiting workshop, pause menu with its server panel, the overlay and the
// rules of a seated player at a desk computer, and the exit animation's flash and fade.
#include "main/menus.h"
#include <cmath>
#include <string>
#include "core/actions.h"
#include "core/camera.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "core/toast.h"
#include "desk/os.h"
#include "multiplayer/admin.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "net/probe.h"
#include "render/fonts.h"
#include "render/skins.h"
#include "ui/hud.h"
#include "ui/onlinelist.h"
#include "ui/widgets.h"

// Empty until StartUp fills it, once the window exists.
Texture2D logoTex{};

// Clamps before converting, since turning an out-of-range float into a byte is undefined: 300
// gives 255 and -5 gives 0. Fractions are cut off.
static unsigned char A(float v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : (int)v); }

void BeginExitAnimation() {
  exitShotPlayed = false;
  exitTime = 0;
  gMenuHover = 5;
  screen = Screen::MainMenu;
  CaptureCursor(false);
}

// The exit buttons never restart an animation already running.
static void ExitButtonPressed() {
  if (exitTime < 0) BeginExitAnimation();
}

static void StepSkin(int by) {
  // The second modulo handles stepping below zero, as C++ keeps the sign: with 8 skins, -1 % 8 is
  // -1, plus 8 is 7, so the first skin steps back to the last.
  gSkin = ((gSkin + by) % SKIN_COUNT + SKIN_COUNT) % SKIN_COUNT;
  SaveProfile();
}

static void DrawTitle(float x0, float y0, float p) {
  Color halo{0, 190, 255, A(18 + 14 * p)};
  // Eight faint copies in a circle of radius 3 overlap into a glow; the solid title must follow so
  // that it lies on top.
  for (int i = 0; i < 8; i++) {
    float a = i * PI / 4;
    Txt("KELVADRA", x0 + 116 + 3 * std::cos(a), y0 - 4 + 3 * std::sin(a), 54, halo);
  }
  TxtShadow("KELVADRA", x0 + 116, y0 - 4, 54, WHITE);
}

static void DrawPodiumLabels(float h) {
  // A zero time step gives the current menu camera without moving it on; the frame's real step was
  // taken in CameraAndInteraction. The labels therefore line up with the podium in the picture.
  Camera3D cam = MenuCamera(0);
  Vector2 p1 = GetWorldToScreen(Vector3{11, 2.62f, 4}, cam);
  Vector2 p2 = GetWorldToScreen(Vector3{11, 0.1f, 4}, cam);
  const Skin& skin = SkinAt(gSkin);
  Color body = skin.body;

  std::string name = gName.empty() ? std::string(skin.name) : gName;
  float nw = TxtWidth(name, 24);
  Rectangle plate{p1.x - nw / 2 - 18, p1.y - 40, nw + 36, 36};
  DrawRectangleRounded(plate, 1, 8, Color{12, 14, 22, 200});
  DrawRectangleRoundedLinesEx(plate, 1, 8, 1.5f, Color{body.r, body.g, body.b, 220});
  Txt(name, p1.x - nw / 2, p1.y - 35, 24, WHITE);

  // Follows the podium but stays at least 120 above the window's bottom, which leaves room for the
  // description and for the dots at y + 82.
  float y = std::fmin(h - 120, p2.y + 64);
  TxtGlowCenter(std::string("Зуббик ") + skin.name, p2.x, y, 30, WHITE, body);
  float dw = TxtWidth(skin.desc, 18);
  DrawRectangleRounded(Rectangle{p2.x - dw / 2 - 14, y + 38, dw + 28, 28}, 1, 8, Color{12, 14, 22, 190});
  TxtCenter(skin.desc, p2.x, y + 42, 18, Color{200, 206, 222, 255});

  // Called outside the exit check below because Button also draws: the arrows stay visible during
  // the exit and just lose their effect.
  bool left = Button(Rectangle{p2.x - 226, y - 4, 52, 46}, "←");
  bool right = Button(Rectangle{p2.x + 174, y - 4, 52, 46}, "→");
  // The skin stays as it is while the exit animation runs.
  if (exitTime < 0) {
    if (left || KeyPressed(KEY_LEFT)) StepSkin(-1);
    if (right || KeyPressed(KEY_RIGHT)) StepSkin(1);
  }
  for (int i = 0; i < SKIN_COUNT; i++) {
    // 3.5 is the middle of the indices 0 to 7, so a row of eight dots is centred, from -56 to 56.
    Vector2 at{p2.x + 16 * (i - 3.5f), y + 82};
    if (i == gSkin)
      DrawCircleV(at, 5, UI_ACC1);
    else
      DrawCircleV(at, 3.5f, Color{255, 255, 255, 70});
  }
}

static void DrawRedEdge(float w, float h) {
  if (gMenuExitAim <= 0.02f) return;
  // At full aim the opacity swings between 50 and 130 and it shrinks with the aim, so the edge
  // fades in as the creature turns to the viewer.
  Color c{255, 21, 20, A(gMenuExitAim * (40 * std::sin(6 * (float)gTime) + 90))};
  Color c0{255, 21, 20, 0};
  DrawRectangleGradientV(0, 0, (int)w, (int)(0.18f * h), c, c0);
  // The extra pixel makes up for both products being cut to whole numbers: at height 725 the strip
  // starts at 594 and is 130 high, which would stop at 724.
  DrawRectangleGradientV(0, (int)(0.82f * h), (int)w, (int)(0.18f * h) + 1, c0, c);
  DrawRectangleGradientH(0, 0, (int)(0.12f * w), (int)h, c, c0);
  DrawRectangleGradientH((int)(0.88f * w), 0, (int)(0.12f * w) + 1, (int)h, c0, c);
}

void DrawMainMenu() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  float x0 = std::fmax(0.07f * w, 40), y0 = 0.11f * h;
  // A slow pulse between 0 and 1, shared by the logo's halo and the title's glow so that they
  // breathe together.
  float p = 0.5f * std::sin(1.6f * (float)gTime) + 0.5f;
  DrawRectangleGradientH(0, 0, (int)(0.62f * w), (int)h, Color{6, 8, 14, 235}, Color{6, 8, 14, 0});
  DrawRectangleGradientV(0, (int)(0.6f * h), (int)w, (int)(0.4f * h) + 1, Color{0, 0, 0, 0}, Color{0, 0, 0, 170});

  DrawCircleV(Vector2{x0 + 46, y0 + 46}, 60 + 6 * p, Color{0, 190, 255, A(26 + 20 * p)});
  DrawTexturePro(logoTex, {0, 0, (float)logoTex.width, (float)logoTex.height}, {x0, y0, 92, 92}, {0, 0}, 0, WHITE);
  DrawTitle(x0, y0, p);
  DrawRectangleGradientH((int)x0, (int)(y0 + 118), 420, 2, UI_ACC1, Color{150, 95, 255, 0});
  Txt("Разберите огромный компьютер, зайдите внутрь", x0, y0 + 132, 22, UI_DIM);
  Txt("и соберите его обратно — один или с друзьями", x0, y0 + 158, 22, UI_DIM);

  static const char* const ITEMS[6] = {"Играть одному", "Создать сервер", "Присоединиться",
                                       "Настройки",     "Управление",     "Выход"};
  // While the creature takes aim at the viewer it keeps aiming: the hover stays on "Выход".
  if (exitTime < 0) gMenuHover = -1;
  Rectangle hovered{};
  for (int i = 0; i < 6; i++) {
    // The last three items stand 18 lower as a group: item 3 starts at y0 + 214 + 192 + 18.
    float y = y0 + 214 + 64 * i + (i >= 3 ? 18 : 0);
    Rectangle r{x0, y, 360, 54};
    // Ignored during the exit, so the mouse cannot pull the creature's aim away from "Выход".
    if (exitTime < 0 && CheckCollisionPointRec(GetMousePosition(), r)) {
      gMenuHover = i;
      gMenuHoverPt = Vector2{x0 + 326, y + 27};
      hovered = r;
    }
    if (!Button(r, ITEMS[i])) continue;
    // The three ways to play first pass through the skin screen; pendingMode carries the choice
    // across it, and skinFromPause tells that screen where it was opened from.
    if (i <= 2) {
      pendingMode = i;
      skinFromPause = false;
      screen = Screen::SkinSelect;
    } else if (i == 3 || i == 4) {
      screen = i == 3 ? Screen::Settings : Screen::Controls;
      backScreen = Screen::MainMenu;
    } else {
      ExitButtonPressed();
    }
  }
  Txt("Зуббики • до 12 игроков по сети", x0, h - 40, 17, Color{120, 127, 150, 255});

  // The red dot marks the first five items; "Выход" is left out, as the red edge stands for it. A
  // hover in this range was set by the loop above in this same call, so hovered holds that
  // button's rectangle.
  if (gMenuHover >= 0 && gMenuHover <= 4) {
    float q = 0.2f * std::sin(30 * (float)gTime) + 0.8f;
    DrawCircleV(gMenuHoverPt, 16 * q, Color{255, 40, 40, 40});
    DrawCircleV(gMenuHoverPt, 8 * q, Color{255, 40, 40, 110});
    DrawCircleV(gMenuHoverPt, 3.5f, Color{255, 220, 210, 255});
    DrawRectangleRoundedLinesEx(hovered, 0.5f, 8, 1.5f, Color{255, 60, 50, A(120 * q)});
  }
  DrawRedEdge(w, h);
  DrawPodiumLabels(h);
}

// These texts are also the keys that PauseItemChosen compares, so a label changed here must be
// changed there as well. The returned pointers are to string literals and stay valid.
std::vector<const char*> PauseItems(int mode) {
  if (mode == NetMode::Host)
    return {"Продолжить", "Панель админа (P)", "Сменить зуббика", "Настройки", "Управление",
            "Начать заново (для всех)", "Закрыть сервер", "Выход из игры"};
  if (mode == NetMode::Client)
    return {"Продолжить", "Сменить зуббика", "Настройки", "Управление", "Отключиться", "Выход из игры"};
  return {"Продолжить", "Сменить зуббика", "Настройки", "Управление", "Начать заново", "В главное меню",
          "Выход из игры"};
}

void PauseItemChosen(const std::string& item) {
  if (item == "Продолжить") {
    SetScreen(Screen::Playing);
  } else if (item == "Сменить зуббика") {
    skinFromPause = true;
    screen = Screen::SkinSelect;
  } else if (item == "Панель админа (P)") {
    screen = Screen::AdminPanel;
    CaptureCursor(false);
  } else if (item == "Настройки" || item == "Управление") {
    backScreen = Screen::Pause;
    screen = item == "Настройки" ? Screen::Settings : Screen::Controls;
  } else if (item == "Начать заново" || item == "Начать заново (для всех)") {
    Act(ActionOf(ActionKind::Restart));
    SetScreen(Screen::Playing);
  } else if (item == "Выход из игры") {
    ExitButtonPressed();
  } else {
    // Reached by each label not matched above: "Закрыть сервер", "Отключиться" and "В главное
    // меню". A new menu item without its own branch would land here and end the game in progress.
    // The session is left first, so the resets happen offline.
    LeaveOnline();
    ResetWorld();
    ResetLocal();
    screen = Screen::MainMenu;
    CaptureCursor(false);
  }
}

static constexpr float SERVER_PANEL_WIDTH = 420;
static const Color SERVER_LABEL{170, 175, 190, 255};
static const Color SERVER_ADMIN{255, 104, 130, 255};

// Each text that could pass the panel's edge wraps inside it, and whatever stands below moves
// down by its extra lines; the panel grows by as much.
ServerPanel HostPanelLayout(const net::InternetInfo& info, float px, float y) {
  // Just computes positions; DrawPauseMenu does the drawing. dy gathers the extra height of the
  // wrapped texts so far, and each later item adds it to its fixed offset, so with no wrapping dy
  // stays 0 and the panel is 330 high.
  ServerPanel p;
  std::vector<PlacedText>& t = p.texts;
  const float tx = px + 16, room = SERVER_PANEL_WIDTH - 32;
  t.push_back({"Ваш сервер", tx, y + 12, 26, UI_ACC1});
  float dy = PlaceWrapped(t, "Пароль для входа: " + serverPassword, tx, y + 50, room, 19, WHITE);
  t.push_back({"Друзьям через интернет:", tx, y + dy + 84, 18, SERVER_LABEL});
  bool known = !info.externalIp.empty();
  // Until the external address is known, dots stand in for it and copy keeps no width, which
  // DrawPauseMenu takes as no button.
  p.address = known ? info.externalIp + ":" + std::to_string(serverPort) : "...";
  // The address has 270 - 8 - 16 = 246 units beside the button, against the full 388 without it.
  if (known) p.copy = Rectangle{px + 270, y + dy + 104, 134, 38};
  // Beside the copy button the address keeps clear of it.
  dy += PlaceWrapped(t, p.address, tx, y + dy + 106, known ? p.copy.x - 8 - tx : room, 30, Color{140, 220, 255, 255});
  std::string line1, line2;
  Color col = WHITE;
  InternetStatus(info, line1, line2, col);
  // The status has the room of two lines; only more move what follows.
  const float top = y + dy + 152;
  float last = top + PlaceWrapped(t, line1, tx, top, room, 17, col);
  if (!line2.empty()) last += 22 + PlaceWrapped(t, line2, tx, last + 22, room, 17, col);
  // Measured against the two-line room: one short line, or two, gives no extra. If the first wraps
  // by 20 and a second follows, last is top + 42 and what follows moves down by 20.
  dy += std::fmax(0.0f, last - (top + 22));
  t.push_back({"Друзьям в той же Wi-Fi сети:", tx, y + dy + 214, 18, SERVER_LABEL});
  dy += PlaceWrapped(t, hostIps + ":" + std::to_string(serverPort), tx, y + dy + 236, room, 22, WHITE);
  t.push_back({"Вы — админ", tx, y + dy + 290, 18, SERVER_ADMIN});
  p.rect = Rectangle{px, y, SERVER_PANEL_WIDTH, 330 + dy};
  return p;
}

// Same scheme as the host's panel with fewer texts. copy is left empty, so a client gets no copy
// button.
ServerPanel ClientPanelLayout(float px, float y) {
  ServerPanel p;
  std::vector<PlacedText>& t = p.texts;
  const float tx = px + 16, room = SERVER_PANEL_WIDTH - 32;
  t.push_back({"Сервер", tx, y + 12, 26, UI_ACC1});
  float dy = PlaceWrapped(t, "Адрес: " + lastIp + ":" + fJoinPort.text, tx, y + 52, room, 19, WHITE);
  t.push_back({"Админ — создатель сервера", tx, y + dy + 90, 18, SERVER_ADMIN});
  p.rect = Rectangle{px, y, SERVER_PANEL_WIDTH, 150 + dy};
  return p;
}

void DrawPauseMenu() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  DrawRectangleGradientV(0, 0, (int)w, (int)h, Color{4, 10, 12, 150}, Color{4, 10, 12, 210});
  // Kept for the whole call, since choosing an item may leave the session while the menu is still
  // being drawn; the rest of the frame then still matches the items and width it began with.
  int mode = netMode;
  bool online = mode != NetMode::Offline;
  std::vector<const char*> items = PauseItems(mode);
  // 62 per item plus 110 for title and margins: seven items give 544, which starts at y 88 in a
  // 720-high window.
  float ph = 62.0f * items.size() + 110;
  // Online the menu and the server panel are centred as a pair: 440 + 20 + 420 = 880.
  float x = online ? (w - 880) / 2 : (w - 440) / 2, y = (h - ph) / 2;
  GlassPanel(Rectangle{x, y, 440, ph}, 0.06f, true);
  TxtGlowCenter("Пауза", x + 220, y + 16, 40, WHITE, UI_ACC1);
  DrawRectangleGradientH((int)(x + 160), (int)y + 62, 120, 2, UI_ACC1, UI_ACC2);
  for (size_t i = 0; i < items.size(); i++)
    if (Button(Rectangle{x + 50, y + 90 + 62.0f * i, 340, 52}, items[i])) PauseItemChosen(items[i]);

  if (online) {
    float px = x + 460;
    ServerPanel sp = mode == NetMode::Host ? HostPanelLayout(net::GetInternetInfo(), px, y) : ClientPanelLayout(px, y);
    GlassPanel(sp.rect, 0.06f, true);
    DrawPlaced(sp.texts);
    if (sp.copy.width > 0 && Button(sp.copy, "Скопировать")) {
      SetClipboardText(sp.address.c_str());
      Toast("Адрес скопирован — отправьте его друзьям вместе с паролем", Color{140, 220, 255, 255});
    }
    DrawOnlineList(px, y + sp.rect.height + 16);
  }
  DrawAdminButton(true);
}

// Power lost or energy spent stands the player up; a seated player tires meanwhile.
void DeskRules(float dt) {
  // Machine 0 is the giant computer and has power in the Running state alone, so booting counts as
  // off. The range test comes before smallOn is indexed, and a machine outside the range counts as
  // having no power.
  bool power = osMachine == 0 ? pc == PcState::Running
                              : osMachine >= 1 && osMachine < DESKS && smallOn[osMachine];
  if (!power) {
    SetScreen(Screen::Playing);
    Toast("Экран погас — компьютер больше не работает", Color{255, 180, 80, 255});
    // Leaves here so that the player is not stood up a second time for tiredness, with a second
    // toast.
    return;
  }
  if (InfEnergy()) return;
  // A full bar of 1 lasts about 33 seconds at the desk.
  P.energy -= 0.03f * dt;
  if (P.energy <= 0) {
    P.energy = 0;
    SetScreen(Screen::Playing);
    Toast("Вы очень устали и встали из-за компьютера. Выпейте кофе!", Color{255, 180, 80, 255});
  }
}

// Shared by the click test and the drawing, so the two cannot drift apart. In a 1280-wide window
// it spans x 790 to 990.
Rectangle DeskCoffeeRect(float w) { return Rectangle{w / 2 + 150, 6, 200, 40}; }

// The button keeps its window-pixel place while the desktop scales with the window, so in a
// smaller window it comes to lie over the open window's close button, which keeps its own part.
bool CoffeeTakesClick(Vector2 p, float w, Rectangle area, bool windowOpen) {
  if (!CheckCollisionPointRec(p, DeskCoffeeRect(w))) return false;
  return !(windowOpen && CheckCollisionPointRec(p, OsToWindow(area, OS_CLOSE_RECT)));
}

// The hint and the toast keep their place at the bottom left unless the taskbar or the open
// start menu lies there; then both move up just above it, keeping their spacing.
DeskLines PlaceDeskLines(Rectangle area, float h, bool startOpen, float toastWidth, float hintWidth) {
  DeskLines d{h - 100, h - 70};
  Rectangle below[2] = {OsToWindow(area, OS_TASKBAR_RECT), OsToWindow(area, OS_MENU_RECT)};
  // The taskbar is tested first, then the menu against the already lifted lines, so an open menu
  // can raise them further. With an obstacle's top at 650 the lines move to 590 and 620, keeping
  // their 30 units apart.
  for (int i = 0; i < (startOpen ? 2 : 1); i++) {
    Rectangle o = below[i];
    bool hintIn = CheckCollisionRecs(Rectangle{DESK_LINE_X, d.hintY, hintWidth, 18}, o);
    // Width 0 stands for no toast, which then cannot push the hint up.
    bool toastIn = toastWidth > 0 && CheckCollisionRecs(Rectangle{DESK_LINE_X, d.toastY, toastWidth, 20}, o);
    if (hintIn || toastIn) d = DeskLines{o.y - 60, o.y - 30};
  }
  return d;
}

void DrawDeskOverlay(bool coffeeHot) {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  Rectangle area = DeskArea(w, h);
  const char* hintText = "Esc — встать из-за стола";
  const ToastEntry* newest = toasts.empty() ? nullptr : &toasts.back();
  DeskLines lines = PlaceDeskLines(area, h, os.startOpen, newest ? TxtWidth(newest->text, 20) : 0,
                                   TxtWidth(hintText, 18));
  TxtShadow(hintText, DESK_LINE_X, lines.hintY, 18, Color{255, 255, 255, 150});
  DrawEnergyBar(w / 2 - 120, 14);
  Rectangle cup = DeskCoffeeRect(w);
  DrawRectangleRounded(cup, 0.4f, 6, coffeeHot ? Color{150, 95, 55, 255} : Color{110, 70, 40, 240});
  bool full = osMachine >= 0 && osMachine < DESKS && cupFull[osMachine];
  TxtCenter(full ? "Выпить кофе" : "Кружка пустая", w / 2 + 250, 15, 20, WHITE);
  Rectangle close = OsToWindow(area, OS_CLOSE_RECT);
  // The cup has just been painted over the desktop, so where the two overlap the close button is
  // drawn again on top; CoffeeTakesClick gives it the clicks there as well.
  if (os.app >= 0 && CheckCollisionRecs(cup, close))
    DrawOsCloseButton(area, CheckCollisionPointRec(GetMousePosition(), close));
  // Relies on the decision made before the desktop was drawn instead of testing the pointer again,
  // so one click cannot both pour coffee and press something beneath it.
  if (coffeeHot && MousePressed(MOUSE_BUTTON_LEFT)) ActOn(ActionKind::Coffee, osMachine);
  // Shown for one second out of every 1.5, which makes the warning blink.
  if (P.energy < 0.2f && !InfEnergy() && std::fmod(gTime, 1.5) < 1)
    TxtShadowCenter("Вы устаёте... выпейте кофе!", w / 2, 54, 22, Color{255, 200, 120, 255});
  if (newest) TxtShadow(newest->text, DESK_LINE_X, lines.toastY, 20, newest->color);
}

void DrawExitFade() {
  if (exitTime < 0) return;
  float t = exitTime;
  int w = GetScreenWidth(), h = GetScreenHeight();
  if (t >= 0.65f) {
    // The flash falls from full to nothing in 0.14 seconds: at 0.72 it is half gone, with opacity
    // about 65.
    float a = 1 - (t - 0.65f) / 0.14f;
    if (a > 0) DrawRectangle(0, 0, w, h, Color{255, 225, 180, A(130 * a)});
  }
  // The fade runs from 0.85 to 3.45 seconds. The smoothstep curve starts and ends gently: at 2.15
  // k is 0.5 and the black is half opaque.
  float k = std::fmin(std::fmax((t - 0.85f) / 2.6f, 0.0f), 1.0f);
  DrawRectangle(0, 0, w, h, Color{0, 0, 0, A(255 * k * k * (3 - 2 * k))});
  // Black has been complete for 0.2 seconds by now; main sees the flag after this frame and shuts
  // down.
  if (t >= 3.65f) quitGame = true;
}
