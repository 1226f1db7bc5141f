// The HUD drawn over play. It only reads the game state; its own state is the crosshair's lock
// and the eased highlights of the hotbar tiles.
#include "ui/hud.h"
#include <algorithm>
#include <cmath>
#include "core/camera.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "core/target.h"
#include "render/fonts.h"
#include "render/skins.h"
#include "ui/inventory.h"
#include "ui/objectives.h"
#include "ui/onlinelist.h"
#include "ui/widgets.h"

// Paints the play HUD anew each frame: DrawHud measures the window and passes the size to its
// helpers, and since later calls paint over earlier ones, their order is the layering. The helpers
// read shared game state such as P, inv, target and hint; the crosshair eases its own aim from
// frame to frame, and the admin button can also take a click. The player card is laid out before
// the online list is drawn, because the list hangs from the card's bottom edge. Energy colours,
// energy label and card layout are computed by functions that draw nothing themselves.
float aim = 0;

// Clamps before narrowing, so a value that strays outside 0..255 sticks at the end of the range
// instead of wrapping: 256 would otherwise become 0.
static unsigned char A(float v) { return (unsigned char)std::clamp((int)v, 0, 255); }

// Endless energy wins over the level. The comparisons are strict, so exactly 0.2 is already amber
// and exactly 0.5 is already green to cyan.
EnergyFill EnergyColors(float e, bool endless) {
  if (endless) return {Color{255, 90, 70, 255}, Color{255, 170, 60, 255}};
  if (e < 0.2f) return {Color{240, 70, 60, 255}, Color{255, 120, 80, 255}};
  if (e < 0.5f) return {Color{255, 190, 60, 255}, Color{255, 230, 120, 255}};
  return {Color{60, 225, 140, 255}, Color{0, 200, 255, 255}};
}

std::string EnergyLabel(float e, bool endless) {
  if (endless) return "Энергия: без лимита";
  e = std::clamp(e, 0.0f, 1.0f);
  // Float on purpose: 0.575 rounds half up to 58.
  return TextFormat("Энергия %d%%", (int)(100.0f * e + 0.5f));
}

// x, y anchor the 240 px track, not the frame: the frame starts 44 px further left to hold the cup
// and ends 14 px past the track.
void DrawEnergyBar(float x, float y) {
  bool endless = InfEnergy();
  Rectangle frame{x - 44, y - 8, 298, 32};
  DrawRectangleRounded(frame, 1, 8, Color{12, 15, 22, 190});
  DrawRectangleRoundedLinesEx(frame, 1, 8, 1.2f, UI_LINE);
  Color cup{240, 240, 245, 255};
  DrawRectangleRounded(Rectangle{x - 33, y, 15, 15}, 0.3f, 4, cup);
  DrawRectangle((int)x - 31, (int)y + 2, 11, 5, Color{120, 66, 32, 255});
  DrawRing(Vector2{x - 17, y + 7}, 3, 5, -90, 90, 8, cup);
  // Two wisps of steam; the k inside the sine puts the second one radian ahead, so their tips sway
  // out of step by up to 2 px.
  for (int k = 0; k < 2; k++)
    DrawLineBezier(Vector2{x - 29 + 6 * k, y - 2}, Vector2{x - 27 + 6 * k + 2 * std::sin(3 * (float)gTime + k), y - 8},
                   1.5f, Color{255, 255, 255, 90});
  float e = std::clamp(P.energy, 0.0f, 1.0f);
  float L = 240 * e;
  DrawRectangleRounded(Rectangle{x, y + 2, 240, 12}, 1, 6, Color{255, 255, 255, 22});
  EnergyFill f = EnergyColors(e, endless);
  if (L > 6) {
    DrawRectangleRounded(Rectangle{x, y + 2, L, 12}, 1, 6, f.left);
    // The gradient has square ends, so it is inset 6 px and leaves the rounded caps of the fill
    // beneath visible: at energy 0.5 the fill is 120 px and the gradient 108.
    DrawRectangleGradientH((int)x + 6, (int)y + 2, (int)L - 12, 12, f.left, f.right);
    DrawRectangleRounded(Rectangle{x + 3, y + 3, L - 6, 4}, 1, 4, Color{255, 255, 255, 50});
  }
  TxtShadowCenter(EnergyLabel(e, endless), x + 120, y - 1, 16, WHITE);
}

void DrawAdminButton(bool clickable) {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  // 624 is the width of the hotbar's tiles in DrawHotbar, so the panel starts 20 px right of them:
  // at w = 1280 that is x = 972. The two places must change together.
  float bx = (w + 624) / 2 + 20, by = h - 92;
  Rectangle panel{bx, by, 260, 76};
  // With clickable false, hot stays false, which switches off the hover colour, the press and the
  // click below in one go.
  bool hot = clickable && CheckCollisionPointRec(GetMousePosition(), panel);
  bool client = netMode == NetMode::Client;
  GlassPanel(panel, 0.12f, false);
  if (superOn)
    DrawRectangleRoundedLinesEx(panel, 0.3f, 8, 2, Color{255, 90, 70, A(80 * std::sin(4 * (float)gTime) + 170)});
  else
    DrawRectangleRoundedLinesEx(panel, 0.3f, 8, 1.2f, Color{150, 60, 60, 160});
  float cx = bx + 38, cy = by + 36;
  float d = hot && MouseDown(MOUSE_BUTTON_LEFT) ? 3.0f : 0.0f;
  Color body = client ? Color{90, 70, 70, 255}
               : hot  ? (superOn ? Color{255, 80, 70, 255} : Color{180, 40, 35, 255})
                      : (superOn ? Color{235, 35, 30, 255} : Color{140, 25, 25, 255});
  // The base stays 5 px below the cap's rest position while the cap sinks 3 px when held, so 2 px
  // of the rim remain visible.
  DrawCircleV(Vector2{cx, cy + 5}, 28, Color{70, 10, 10, 255});
  DrawCircleV(Vector2{cx, cy + d}, 28, body);
  DrawCircleV(Vector2{cx - 9, cy - 10 + d}, 8, Color{255, 255, 255, (unsigned char)(superOn ? 110 : 40)});
  TxtCenter(superOn ? "ВКЛ" : "ВЫКЛ", cx, cy - 10 + d, 18, WHITE);
  Color grey{200, 200, 210, 255};
  if (superOn)
    Txt("Суперсилы: ВКЛ", bx + 76, by + 10, 20, Color{255, 120, 100, 255});
  else
    Txt("Суперсилы: ВЫКЛ", bx + 76, by + 10, 20, grey);
  Txt(client ? "Только у админа" : clickable ? "Нажмите кнопку или B" : "Клавиша B", bx + 76, by + 36, 16, grey);
  if (superOn) Txt("2× пробел — полёт", bx + 76, by + 54, 15, Color{255, 170, 150, 255});
  // The click is read after the button is painted, so a switched state shows in the next frame at
  // the earliest.
  if (hot && MousePressed(MOUSE_BUTTON_LEFT)) ToggleSuper();
}

static void DrawTiredness(float w, float h, float cx, float cy) {
  // The same 0.2 limit as the red fill in EnergyColors, so the darkened edges and the red bar
  // appear together.
  if (P.energy >= 0.2f || InfEnergy()) return;
  unsigned char a = A(40 * std::sin(2 * (float)gTime) + 150);
  DrawRectangleGradientV(0, 0, (int)w, (int)(0.25f * h), Color{0, 0, 0, a}, Color{0, 0, 0, 0});
  // One pixel taller than the top band because start and height are both truncated: at h = 1079
  // they give 809 + 269 = 1078 and would leave the last row bright.
  DrawRectangleGradientV(0, (int)(0.75f * h), (int)w, (int)(0.25f * h) + 1, Color{0, 0, 0, 0}, Color{0, 0, 0, a});
  if (std::fmod(gTime, 2.0) < 1.4)
    TxtShadowCenter("Вы устали... Выпейте кофе на столе у компьютера!", cx, cy - 90, 24, Color{255, 200, 120, 255});
}

static void DrawCrosshair(float cx, float cy) {
  float goal = target.kind != TargetKind::None ? 1.0f : 0.0f;
  // Covers a share of the remaining distance that grows with the frame time, about 0.23 at 60 fps.
  // The cap at 1 makes a frame longer than 1/14 s land on the goal instead of overshooting it.
  aim += (goal - aim) * std::fmin(1.0f, 14 * GetFrameTime());
  Color c{A(255 - 255 * aim), A(255 - 65 * aim), 255, 235};
  // As aim goes from 0 to 1 the ticks move inward and grow: from 9..15 px off the centre to 5..13
  // px.
  float g = 9 - 4 * aim, o = g + 6 + 2 * aim;
  const Vector2 DIRS[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (Vector2 d : DIRS) {
    Vector2 a{cx + d.x * g, cy + d.y * g}, b{cx + d.x * o, cy + d.y * o};
    DrawLineEx(Vector2{a.x + 1, a.y + 1}, Vector2{b.x + 1, b.y + 1}, 2.5f, Color{0, 0, 0, 120});
    DrawLineEx(a, b, 2, c);
  }
  DrawCircleV(Vector2{cx, cy}, 2.2f, c);
  // The sweep follows aim, so the ring closes as the lock completes. Easing only creeps towards 0,
  // and the 0.05 limit drops the last faint sliver.
  if (aim > 0.05f) DrawRing(Vector2{cx, cy}, 16, 17.5f, 0, aim * 360, 32, Color{0, 190, 255, A(180 * aim)});
}

static void DrawHints(float cx, float cy) {
  Color pill{10, 12, 18, 170};
  if (!hint.empty()) {
    float tw = TxtWidth(hint, 23);
    DrawRectangleRounded(Rectangle{cx - tw / 2 - 16, cy + 29, tw + 32, 33}, 1, 8, pill);
    Txt(hint, cx - tw / 2, cy + 34, 23, WHITE);
  }
  if (!hint2.empty()) {
    float tw = TxtWidth(hint2, 19);
    DrawRectangleRounded(Rectangle{cx - tw / 2 - 16, cy + 65, tw + 32, 29}, 1, 8, pill);
    Txt(hint2, cx - tw / 2, cy + 70, 19, Color{170, 220, 255, 255});
  }
  // Progress is taken as 0..1 and is not clamped here; 0.5 fills 100 of the 200 px, with a 4 px
  // margin at each end of the track.
  if (workProgress > 0) {
    DrawRectangleRounded(Rectangle{cx - 104, cy + 104, 208, 12}, 1, 6, Color{10, 12, 18, 190});
    DrawRectangleGradientH((int)cx - 100, (int)cy + 107, (int)(workProgress * 200), 6, UI_ACC1, UI_ACC2);
  }
}

static void DrawHotbar(float w, float h, float cx) {
  // 624 is nine 64 px tiles at a pitch of 70: 8 * 70 + 64. It is a literal, so it has to follow
  // any change of tile size or slot count.
  float hy = h - 82, x0 = (w - 624) / 2;
  GlassPanel(Rectangle{x0 - 10, hy - 10, 644, 84}, 0.12f, false);
  for (int j = 0; j < HOTBAR_SLOTS; j++) {
    float tx = x0 + 70 * j;
    DrawSlot(Rectangle{tx, hy, 64, 64}, inv[j], j == sel);
    Txt(std::string(1, (char)('1' + j)), tx + 6, hy + 3, 15, j == sel ? UI_ACC1 : Color{200, 205, 220, 170});
  }
  if (heldNameT > 0) {
    // A selection outside the hotbar counts as id 0 and shows the empty hand, which also keeps the
    // index into inv in range.
    int id = sel >= 0 && sel < HOTBAR_SLOTS ? inv[sel].id : 0;
    std::string name = id > 0 && id < ITEM_COUNT ? ITEMS[id].name : "Пустая рука";
    TxtShadowCenter(name, cx, hy - 76, 22, Color{255, 255, 255, A(std::fmin(heldNameT, 1.0f) * 255)});
  }
  DrawEnergyBar(cx - 110, hy - 38);
}

std::string PlayerCardLine(int skin, bool third) {
  return std::string("Зуббик ") + SkinAt(skin).name + (third ? "  •  вид со спины (V)" : "  •  от первого лица (V)");
}

PlayerCard PlayerCardLayout(float w, const std::string& name, const std::string& second) {
  PlayerCard c;
  const float tx = w - 238, room = (w - 12) - tx - 8;
  // PlaceWrapped's result is the extra height, so a wrapped name pushes the second line down, and
  // both extras add to the card's height. The name therefore has to be placed first. The text room
  // is always 218 px, whatever w is.
  float dy = PlaceWrapped(c.texts, name, tx, 17, room, 22, WHITE);
  dy += PlaceWrapped(c.texts, second, tx, 44 + dy, room, 16, Color{190, 195, 210, 255});
  c.rect = Rectangle{w - 292, 12, 280, 56 + dy};
  return c;
}

static void DrawPlayerCard(const PlayerCard& card) {
  const Skin& skin = SkinAt(gSkin);
  DrawRectangleRounded(card.rect, 0.2f, 6, Color{0, 0, 0, 120});
  // Only x follows the card; the figure's heights are fixed, so it stays beside the first line
  // when the card grows.
  float x = (float)((int)card.rect.x + 28);
  DrawCircleV(Vector2{x, 46}, 16, skin.body);
  DrawCircleV(Vector2{x, 32}, 11, Color{255, 214, 180, 255});
  DrawCircleV(Vector2{x, 23}, 7, skin.hair);
  DrawPlaced(card.texts);
}

static void DrawWinBanner(float w, float h, float cx) {
  if (winBanner <= 0) return;
  int a = (int)(std::fmin(winBanner, 1.0f) * 255);
  float yb = 0.28f * h;
  DrawRectangle(0, (int)yb, (int)w, 110, Color{0, 0, 0, A(0.6f * a)});
  TxtShadowCenter("ПОБЕДА! Компьютер собран и работает!", cx, yb + 14, 44, Color{255, 220, 90, A(a)});
  TxtShadowCenter("Теперь сядьте за монитор и зайдите в систему", cx, yb + 68, 24, Color{255, 255, 255, A(a)});
}

void DrawHud() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  float cx = w / 2, cy = h / 2;
  DrawTiredness(w, h, cx, cy);
  DrawCrosshair(cx, cy);
  DrawHints(cx, cy);
  DrawHotbar(w, h, cx);
  DrawAdminButton(false);
  if (P.flying)
    TxtShadowCenter("ПОЛЁТ  •  Пробел — вверх, Ctrl — вниз, двойной пробел — выключить", cx, h - 196, 20,
                    Color{255, 140, 120, 255});
  DrawObjectives();
  // A card grown for a long name or line pushes the list down with it.
  PlayerCard card = PlayerCardLayout(w, gName, PlayerCardLine(gSkin, thirdPerson));
  DrawOnlineList(w - 292, card.rect.y + card.rect.height + 8);
  DrawPlayerCard(card);
  DrawWinBanner(w, h, cx);
}
