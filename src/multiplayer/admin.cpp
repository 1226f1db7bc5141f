// The admin's screens drawn over the game: the admin panel with every player's powers, the bans
// screen and one player's panel with its preview and actions. What a click does is in
// moderation.cpp.
#include "multiplayer/admin.h"
#include <cmath>
#include <string>
#include <vector>
#include "raylib.h"
#include "raymath.h"
#include "core/input.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "multiplayer/moderation.h"
#include "render/fonts.h"
#include "render/skins.h"
#include "render/targets.h"
#include "ui/skin.h"
#include "ui/widgets.h"

// Draws the player list, the ban list and one player's panel over the dimmed game, rebuilding each
// layout from current data on every call. Clicks are handled during drawing and passed to the
// moderation functions. The list hands a player's id to OpenPlayerPanel, and the player panel
// looks its target up again each frame, since that player may have left. Handlers that switch
// screens before the end of a draw function return at once, so no later button or key in that
// frame can override the switch.
static const Color COL_ROW{35, 38, 50, 255};
static const Color COL_HOT{255, 220, 120, 255};
static const Color COL_GREY{170, 175, 190, 255};

static void Veil() { DrawRectangle(0, 0, GetScreenWidth(), GetScreenHeight(), Color{0, 0, 0, 150}); }

static void BackToPlay() { SetScreen(Screen::Playing); }

static void BackToList() { SetScreen(Screen::AdminPanel); }

// A panel's own closing keys: only when the frame began on it, so the key that opened it does
// not close it again in the same frame.
static bool ClosingKey(Screen self, int key) { return frameScreen == self && KeyPressed(key); }

static std::string Fit(const std::string& text, float width, float size) { return FitText(text, width, size, TxtWidth); }

// Hosting and offline have their own lines; any other mode, a client included, gets the last one.
const char* NoPlayersLine(int mode) {
  if (mode == NetMode::Host) return "На сервере пока никого нет — позовите друзей!";
  if (mode == NetMode::Offline) return "Создайте сервер — и здесь появятся ваши друзья";
  return "Управлять игроками может только админ сервера";
}

void DrawAdminPanel() {
  Veil();
  std::vector<NetPlayer*> list = ListedPlayers();
  int k = (int)list.size();
  // Up to six rows are 58 pixels apart, more are 44. Six players make the panel 588 high, seven
  // only 548.
  float pitch = k <= 6 ? 58.0f : 44.0f;
  // 298 is 240 plus one 58 pixel row, so the empty panel has room for its message too.
  Rectangle r = Panel(940, k <= 1 ? 298 : 240 + pitch * k, "Панель админа");
  float px = r.x, py = r.y, pw = r.width, ph = r.height;
  Txt("Нажмите на имя игрока, чтобы открыть его личную панель. Или включайте силы прямо здесь.", px + 30, py + 72, 18,
      Color{200, 210, 230, 255});
  Color head{150, 155, 170, 255};
  Txt("Игрок", px + 36, py + 112, 18, head);
  // Each heading is centred over its chips: 395 is the chips' left edge at 330 plus half their
  // width of 130. The 140 step must match the one in the rows below.
  for (int j = 0; j < 4; j++) TxtCenter(POWER_NAMES[j], px + 395 + 140.0f * j, py + 112, 18, head);
  Vector2 m = GetMousePosition();
  bool click = MousePressed(MOUSE_BUTTON_LEFT);

  if (k == 0) TxtCenter(NoPlayersLine(netMode), px + pw / 2, py + 156, 22, Color{255, 200, 120, 255});
  // Holds the clicked player's id, or -1 for none, until every row is drawn.
  int open = -1;
  for (int i = 0; i < k; i++) {
    NetPlayer& p = *list[i];
    float y = py + 142 + pitch * i;
    DrawRectangleRounded(Rectangle{px + 20, y, pw - 40, pitch - 6}, 0.2f, 6, COL_ROW);
    Rectangle nameArea{px + 26, y + 2, 280, pitch - 10};
    bool hot = CheckCollisionPointRec(m, nameArea);
    if (hot) DrawRectangleRounded(nameArea, 0.3f, 6, Color{70, 80, 110, 255});
    float c = y + (pitch - 6) / 2;
    const Skin& skin = SkinAt(p.skin);
    DrawCircle((int)(px + 44), (int)c, 12, skin.body);
    DrawCircle((int)(px + 44), (int)(c - 8), 6, skin.hair);
    // Hovering shortens the name from 236 to 158 pixels: it then ends by 66 + 158 = 224, clear of
    // the hint that starts at 230.
    Txt(Fit(p.name, hot ? 158 : 236, 22), px + 66, c - 12, 22, hot ? COL_HOT : WHITE);
    if (hot) {
      Txt("панель >", px + 230, c - 9, 16, COL_HOT);
      if (click) open = p.id;
    }
    for (int j = 0; j < 4; j++) {
      // Read before the chip handles its click, so the colour and label show a toggle from the
      // next frame on.
      bool on = (p.powers & POWER_BITS[j]) != 0;
      if (PowerChip(Rectangle{px + 330 + 140.0f * j, c - 16, 130, 32}, on, POWER_COLS[j], on ? "ВКЛ" : "выкл"))
        TogglePower(p, j);
    }
  }
  // Returning here keeps Esc or P pressed in the same frame from closing the panel that was just
  // opened.
  if (open >= 0) {
    OpenPlayerPanel(open);
    return;
  }

  float y = py + ph - 72;
  if (Button(Rectangle{px + 30, y, 250, 52}, "Дать всё всем")) SetPowersAll(15);
  if (Button(Rectangle{px + 300, y, 250, 52}, "Забрать у всех")) SetPowersAll(0);
  if (Button(Rectangle{px + 570, y, 140, 52}, "Баны (" + std::to_string(bans.size()) + ")")) {
    SetScreen(Screen::Bans);
    return;
  }
  if (Button(Rectangle{px + pw - 210, y, 180, 52}, "Закрыть") || ClosingKey(Screen::AdminPanel, KEY_ESCAPE) ||
      ClosingKey(Screen::AdminPanel, KEY_P))
    BackToPlay();
}

void DrawBansScreen() {
  Veil();
  int n = (int)bans.size();
  // Two bans give 320 and eight give 620, where the height stops; longer lists show the first
  // eight and a count of the rest.
  Rectangle r = Panel(760, n <= 1 ? 270 : n > 8 ? 620 : 220 + 50.0f * n, "Забаненные игроки");
  float px = r.x, py = r.y, pw = r.width, ph = r.height;
  float y0 = py + 84;
  if (n == 0) TxtCenter("Пока никто не забанен", px + pw / 2, y0 + 12, 22, COL_GREY);
  // The chosen index waits until the loop is over, so lifting a ban cannot disturb n or the
  // reference b while rows are still being drawn.
  int lift = -1;
  for (int i = 0; i < n && i < 8; i++) {
    const Ban& b = bans[i];
    float y = y0 + 50.0f * i;
    DrawRectangleRounded(Rectangle{px + 20, y, pw - 40, 44}, 0.2f, 6, COL_ROW);
    Txt(Fit(b.name, 255, 22), px + 36, y + 6, 22, WHITE);
    Txt(Fit("IP: " + (b.ip.empty() ? std::string("—") : b.ip), 250, 18), px + 300, y + 10, 18, COL_GREY);
    if (Button(Rectangle{px + pw - 200, y + 4, 170, 36}, "Разбанить")) lift = i;
  }
  // The eight rows end 478 below the panel's top; this line stands at 488, above the buttons at
  // 550.
  if (n > 8) Txt("...и ещё " + std::to_string(n - 8), px + 36, y0 + 400 + 4, 18, COL_GREY);
  if (lift >= 0) LiftBan((size_t)lift);
  if (Button(Rectangle{px + 30, py + ph - 70, 260, 50}, "< Панель админа")) {
    SetScreen(Screen::AdminPanel);
    return;
  }
  if (Button(Rectangle{px + pw - 230, py + ph - 70, 200, 50}, "Закрыть") || ClosingKey(Screen::Bans, KEY_ESCAPE))
    BackToPlay();
}

// Draws the player's figure into playerRT, which DrawPlayerInfo then shows as a picture. It runs
// before the veil and the panel, because everything between the begin and end calls goes to the
// texture instead of the window.
static void RenderPreview(const NetPlayer& p) {
  BeginTextureMode(playerRT);
  ClearBackground(Color{28, 32, 44, 255});
  Camera3D cam{};
  cam.position = Vector3{0, 1.5f, 4.6f};
  cam.target = Vector3{0, 1.1f, 0};
  cam.up = Vector3{0, 1, 0};
  cam.fovy = 45;
  cam.projection = CAMERA_PERSPECTIVE;
  // The sine swings the angle between -40 and 40, so the figure turns to and fro rather than all
  // the way round. The last argument is true when the player has at least one power.
  DrawCreatureOnDisc(cam, p.skin, (ItemId)p.held, 40 * std::sin(0.8f * (float)gTime), p.powers != 0);
  EndTextureMode();
}

static void DrawPlayerInfo(const NetPlayer& p, float px, float py) {
  const Skin& skin = SkinAt(p.skin);
  Rectangle pic{px + 30, py + 80, 280, 360};
  // The negative source height flips the picture upright, since raylib's render textures are
  // stored bottom row first.
  DrawTexturePro(playerRT.texture, Rectangle{0, 0, 280, -360}, pic, Vector2{0, 0}, 0, WHITE);
  DrawRectangleRoundedLinesEx(pic, 0.04f, 6, 2, skin.body);
  float cx = px + 170;
  TxtCenter(std::string("Зуббик ") + skin.name, cx, py + 450, 22, WHITE);
  float d = Vector3Distance(P.pos, p.pos);
  TxtCenter(TextFormat("до него %.0f м%s", d, (p.flags & PFlag::Flying) ? "  •  летит" : ""), cx, py + 480, 18,
            COL_GREY);
  // The range check guards the ITEMS lookup, as held comes from the player's record; zero or less
  // draws no line.
  if (p.held > 0 && p.held < ITEM_COUNT) TxtCenter(std::string("в руке: ") + ITEMS[p.held].name, cx, py + 504, 18, COL_GREY);
}

void DrawPlayerPanel() {
  // Looked up on each call, so a player who leaves while the panel is open leads to a toast and
  // the list, not to a stale pointer.
  NetPlayer* found = AdminTarget(selectedPlayer);
  if (!found) {
    Toast("Этот игрок уже вышел из игры", Color{200, 200, 210, 255});
    BackToList();
    return;
  }
  NetPlayer& p = *found;
  // Kicking and banning take the id, so they do not depend on the reference p staying valid.
  int id = p.id;
  RenderPreview(p);
  Veil();
  Rectangle r = Panel(960, 700, "Игрок: " + p.name);
  float px = r.x, py = r.y, pw = r.width, ph = r.height;
  DrawPlayerInfo(p, px, py);

  float N = px + 340;
  Txt("Суперсилы", N, py + 80, 26, COL_HOT);
  for (int i = 0; i < 4; i++) {
    float yi = py + 120 + 54.0f * i;
    bool on = (p.powers & POWER_BITS[i]) != 0;
    if (PowerChip(Rectangle{N, yi, 190, 44}, on, POWER_COLS[i], std::string(POWER_NAMES[i]) + (on ? ": ВКЛ" : ": выкл")))
      TogglePower(p, i);
    Txt(POWER_DESC[i], N + 206, yi + 12, 18, Color{200, 205, 220, 255});
  }
  // Directly below the four chips: 120 + 54 * 4 = 336.
  float b = py + 336;
  if (Button(Rectangle{N, b + 2, 190, 46}, "Дать все силы")) SetPowers(p, 15);
  if (Button(Rectangle{N + 206, b + 2, 190, 46}, "Забрать все")) SetPowers(p, 0);
  Txt("Действия", N, b + 70, 26, COL_HOT);
  float c = b + 110, d = c + 58;
  if (Button(Rectangle{N, c, 280, 48}, "Позвать ко мне")) CallPlayer(p);
  // Unlike calling the player over, which leaves the panel open, going to them closes it and
  // returns to play.
  if (Button(Rectangle{N + 296, c, 280, 48}, "Перейти к нему")) {
    GoToPlayer(p);
    BackToPlay();
    return;
  }
  if (Button(Rectangle{N, d, 280, 48}, "Налить энергию")) RefillPlayer(p);

  // Game time, capped like every rule's step: a stalled frame does not eat the three seconds.
  float dt = std::fmin(GetFrameTime(), 0.05f);
  // Counted down before the button is drawn, so its label and its click go by the same remaining
  // time.
  TickConfirm(kickConfirm, dt);
  // ConfirmClick runs only when the button was clicked, because && stops early. The kick needs it
  // to return true, and the return afterwards keeps the rest of the panel from using p once the
  // player is gone.
  if (Button(Rectangle{N + 296, d, 280, 48}, kickConfirm > 0 ? "Точно выгнать?" : "Выгнать с сервера") &&
      ConfirmClick(kickConfirm)) {
    KickPlayer(id);
    BackToList();
    return;
  }

  // The ban has its own timer, so a first click on the kick button does not count towards a ban.
  TickConfirm(banConfirm, dt);
  // As wide as the two columns above it: 280 + 16 + 280 = 576.
  Rectangle bar{N, d + 58, 576, 48};
  bool hot = CheckCollisionPointRec(GetMousePosition(), bar);
  DrawRectangleRounded(bar, 0.25f, 8, hot ? Color{220, 60, 50, 255} : Color{160, 35, 30, 255});
  TxtCenter(banConfirm > 0 ? "Точно забанить? Нажмите ещё раз" : "Забанить навсегда", N + 288, d + 69, 24, WHITE);
  // The bar is drawn by hand rather than with Button, so it tests hover and click itself before
  // asking for confirmation.
  if (hot && MousePressed(MOUSE_BUTTON_LEFT) && ConfirmClick(banConfirm)) {
    BanPlayer(id);
    BackToList();
    return;
  }

  if (Button(Rectangle{px + 30, py + ph - 70, 280, 50}, "< Все игроки")) {
    BackToList();
    return;
  }
  // G closes this panel as Esc does, but only in a frame that began on it.
  if (Button(Rectangle{px + pw - 230, py + ph - 70, 200, 50}, "Закрыть") || ClosingKey(Screen::PlayerPanel, KEY_ESCAPE) ||
      ClosingKey(Screen::PlayerPanel, KEY_G))
    BackToPlay();
}
