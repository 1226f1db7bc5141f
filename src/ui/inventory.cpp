// The inventory screen: the 27 tiles, moving stacks with the mouse, the pocket and the info
// lines; the one inventory tile the HUD's hotbar shares; and the flat icon of every item.
#include "ui/inventory.h"
#include <algorithm>
#include <cmath>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/player.h"
#include "render/fonts.h"
#include "ui/widgets.h"

using S = IconShape;
// The casts are needed because brace initialisation rejects narrowing a non-constant int to
// unsigned char. Every colour made here is opaque.
static constexpr Color C(int r, int g, int b) {
  return Color{(unsigned char)r, (unsigned char)g, (unsigned char)b, 255};
}

// The shapes of each icon, drawn in order.
const ItemIcon ITEM_ICONS[ITEM_COUNT] = {
    {0, {}},
    // Screwdriver
    {2,
     {{S::Line, 0.05f, -0.05f, 0.32f, -0.32f, 0.05f, C(200, 200, 205)},
      {S::Line, -0.3f, 0.3f, 0.05f, -0.05f, 0.16f, C(210, 40, 40)}}},
    // Wrench
    {5,
     {{S::Line, -0.25f, 0.25f, 0.22f, -0.22f, 0.1f, C(170, 175, 185)},
      {S::Disc, 0.22f, -0.22f, 0.14f, 0, 0, C(170, 175, 185)},
      {S::Disc, 0.29f, -0.29f, 0.07f, 0, 0, C(35, 38, 48)},
      {S::Disc, -0.25f, 0.25f, 0.1f, 0, 0, C(170, 175, 185)},
      {S::Disc, -0.25f, 0.25f, 0.045f, 0, 0, C(35, 38, 48)}}},
    // Hex key
    {2,
     {{S::Line, -0.2f, -0.32f, -0.2f, 0.25f, 0.08f, C(150, 150, 165)},
      {S::Line, -0.24f, 0.25f, 0.28f, 0.25f, 0.08f, C(150, 150, 165)}}},
    // Multimeter
    {3,
     {{S::Rounded, -0.22f, -0.32f, 0.44f, 0.64f, 0.2f, C(240, 190, 30)},
      {S::Rect, -0.16f, -0.25f, 0.32f, 0.18f, 0, C(140, 180, 140)},
      {S::Disc, 0, 0.12f, 0.1f, 0, 0, C(30, 30, 30)}}},
    // Tazler
    {4,
     {{S::Rounded, -0.3f, -0.24f, 0.6f, 0.48f, 0.25f, C(60, 64, 80)},
      {S::Rect, -0.22f, -0.16f, 0.44f, 0.24f, 0, C(90, 220, 255)},
      {S::Rect, -0.08f, 0.12f, 0.16f, 0.06f, 0, C(255, 200, 60)},
      {S::LinePx, 0.18f, -0.24f, 0.24f, -0.4f, 3, C(200, 200, 210)}}},
    // Tweezers
    {2,
     {{S::Line, -0.05f, -0.34f, -0.12f, 0.34f, 0.05f, C(200, 200, 210)},
      {S::Line, 0.05f, -0.34f, 0.12f, 0.34f, 0.05f, C(200, 200, 210)}}},
    // Brush
    {2,
     {{S::Line, -0.3f, 0.3f, 0.05f, -0.05f, 0.07f, C(160, 110, 60)},
      {S::Line, 0.05f, -0.05f, 0.3f, -0.3f, 0.16f, C(240, 220, 170)}}},
    // Thermal paste
    {2,
     {{S::Line, -0.3f, 0.3f, 0.15f, -0.15f, 0.16f, C(200, 200, 210)},
      {S::Line, 0.15f, -0.15f, 0.3f, -0.3f, 0.07f, C(230, 110, 30)}}},
    // Flashlight
    {2,
     {{S::Line, -0.3f, 0.3f, 0.12f, -0.12f, 0.13f, C(50, 50, 60)},
      {S::Disc, 0.2f, -0.2f, 0.12f, 0, 0, C(255, 240, 170)}}},
    // Side cover
    {2,
     {{S::Rect, -0.32f, -0.32f, 0.64f, 0.64f, 0, C(70, 76, 88)},
      {S::Rect, -0.22f, -0.22f, 0.44f, 0.44f, 0, C(120, 170, 220)}}},
    // Motherboard
    {6,
     {{S::Rect, -0.34f, -0.3f, 0.68f, 0.6f, 0, C(28, 90, 55)},
      {S::Rect, -0.05f, -0.22f, 0.2f, 0.2f, 0, C(175, 175, 180)},
      {S::Rect, 0.2f, -0.24f, 0.04f, 0.3f, 0, C(20, 20, 20)},
      {S::Rect, 0.27f, -0.24f, 0.04f, 0.3f, 0, C(20, 20, 20)},
      {S::Rect, -0.28f, 0.08f, 0.44f, 0.05f, 0, C(20, 20, 20)},
      {S::Rect, -0.28f, 0.18f, 0.3f, 0.04f, 0, C(20, 20, 20)}}},
    // Processor
    {2,
     {{S::Rect, -0.28f, -0.28f, 0.56f, 0.56f, 0, C(30, 110, 60)},
      {S::Rect, -0.2f, -0.2f, 0.4f, 0.4f, 0, C(200, 200, 205)}}},
    // Processor cooler
    {3,
     {{S::Rect, -0.32f, -0.32f, 0.64f, 0.64f, 0, C(30, 30, 34)},
      {S::Disc, 0, 0, 0.27f, 0, 0, C(60, 130, 220)},
      {S::Disc, 0, 0, 0.09f, 0, 0, C(25, 25, 28)}}},
    // RAM stick
    {6,
     {{S::Rect, -0.38f, -0.14f, 0.76f, 0.28f, 0, C(20, 110, 50)},
      {S::Rect, -0.33f, -0.1f, 0.13f, 0.12f, 0, C(25, 25, 25)},
      {S::Rect, -0.15f, -0.1f, 0.13f, 0.12f, 0, C(25, 25, 25)},
      {S::Rect, 0.03f, -0.1f, 0.13f, 0.12f, 0, C(25, 25, 25)},
      {S::Rect, 0.21f, -0.1f, 0.13f, 0.12f, 0, C(25, 25, 25)},
      {S::Rect, -0.35f, 0.08f, 0.7f, 0.05f, 0, C(212, 175, 55)}}},
    // Graphics card
    {4,
     {{S::Rect, -0.4f, -0.18f, 0.8f, 0.36f, 0, C(55, 58, 66)},
      {S::Disc, -0.18f, 0, 0.13f, 0, 0, C(20, 20, 24)},
      {S::Disc, 0.18f, 0, 0.13f, 0, 0, C(20, 20, 24)},
      {S::Rect, -0.4f, -0.18f, 0.8f, 0.04f, 0, C(220, 40, 40)}}},
    // Power supply
    {5,
     {{S::Rect, -0.32f, -0.3f, 0.64f, 0.6f, 0, C(40, 40, 45)},
      {S::Disc, 0, 0, 0.22f, 0, 0, C(70, 70, 76)},
      {S::Rect, -0.18f, -0.09f - 0.015f, 0.36f, 0.03f, 0, C(25, 25, 28)},
      {S::Rect, -0.18f, -0.015f, 0.36f, 0.03f, 0, C(25, 25, 28)},
      {S::Rect, -0.18f, 0.09f - 0.015f, 0.36f, 0.03f, 0, C(25, 25, 28)}}},
    // Hard disk
    {3,
     {{S::Rounded, -0.3f, -0.36f, 0.6f, 0.72f, 0.1f, C(160, 165, 172)},
      {S::Disc, 0, -0.05f, 0.2f, 0, 0, C(200, 205, 210)},
      {S::LinePx, 0.2f, 0.25f, 0.02f, -0.03f, 3, C(60, 60, 65)}}},
    // SSD
    {4,
     {{S::Rect, -0.38f, -0.1f, 0.76f, 0.2f, 0, C(25, 25, 30)},
      {S::Rect, -0.2f, -0.07f, 0.2f, 0.14f, 0, C(70, 70, 80)},
      {S::Rect, 0.05f, -0.07f, 0.2f, 0.14f, 0, C(70, 70, 80)},
      {S::Rect, 0.33f, -0.08f, 0.05f, 0.16f, 0, C(212, 175, 55)}}},
    // Fan
    {4,
     {{S::Rect, -0.32f, -0.32f, 0.64f, 0.64f, 0, C(30, 30, 34)},
      {S::Disc, 0, 0, 0.28f, 0, 0, C(200, 200, 215)},
      {S::Ring, 0, 0, 0.29f, 0, 0, C(120, 200, 255)},
      {S::Disc, 0, 0, 0.08f, 0, 0, C(25, 25, 28)}}},
    // Wi-Fi card
    {3,
     {{S::Rect, -0.3f, -0.12f, 0.5f, 0.3f, 0, C(20, 60, 120)},
      {S::Rect, 0.2f, -0.2f, 0.06f, 0.4f, 0, C(170, 170, 175)},
      {S::LinePx, 0.3f, -0.15f, 0.3f, -0.4f, 3, C(30, 30, 30)}}},
    // BIOS battery
    {3,
     {{S::Disc, 0, 0, 0.25f, 0, 0, C(205, 205, 212)},
      {S::Ring, 0, 0, 0.25f, 0, 0, C(120, 120, 130)},
      {S::Plus, 0, -0.16f, 0.3f, 0, 0, C(80, 80, 90)}}},
    // Extinguisher
    {6,
     {{S::Rounded, -0.15f, -0.2f, 0.3f, 0.5f, 0.45f, C(205, 28, 26)},
      {S::PixelRect, -0.15f, 0, 0.3f, 0.12f, 0, C(235, 232, 222)},
      {S::PixelRect, -0.04f, -0.32f, 0.08f, 0.13f, 0, C(40, 40, 45)},
      {S::PixelRect, -0.2f, -0.33f, 0.3f, 0.04f, 0, C(40, 40, 45)},
      {S::Line, 0.04f, -0.27f, 0.24f, -0.05f, 0.04f, C(28, 28, 30)},
      {S::Line, 0.24f, -0.05f, 0.24f, 0.2f, 0.04f, C(28, 28, 30)}}},
};

// Works only on the array, cursor and origin it is given. The invariant to keep is that from names
// the slot the cursor's present stack was picked up from, because ReturnCursorStack tries that
// slot first; it changes only when the cursor takes over a tile's contents.
void ClickSlot(Slot* slots, Slot& cursor, int& from, int s) {
  if (s < 0 || s >= INV_SLOTS) return;
  Slot& t = slots[s];
  if (cursor.id == 0) {
    if (t.id == 0) return;
    cursor = t;
    from = s;
    t = EMPTY_SLOT;
  } else if (cursor.id == t.id && Stacks(t.id)) {
    // With a limit of 4, a tile of 3 and a cursor of 2 make 5: the tile gets 4 and 1 stays on the
    // cursor. On a full tile the counts come out unchanged. The origin is kept, since the rest
    // still comes from the old slot.
    int total = t.count + cursor.count;
    t.count = std::min(total, STACK_MAX);
    cursor.count = total - t.count;
    if (cursor.count <= 0) cursor = EMPTY_SLOT;
  } else if (cursor.id == t.id) {
    // Two units of one kind that doesn't stack trade places. The ids are equal, so count and
    // charge are what is exchanged: a half-empty extinguisher on the cursor swaps its charge with
    // the one in the tile.
    std::swap(cursor.count, t.count);
    std::swap(cursor.charge, t.charge);
    from = s;
  } else {
    // Read before the swap, because afterwards t holds what was on the cursor. Putting a stack
    // into an empty tile leaves the cursor empty, and no new origin is recorded.
    bool held = t.id != 0;
    std::swap(cursor, t);
    if (held) from = s;
  }
}

void ReturnCursorStack() {
  if (cursorSlot.id != 0) {
    // The origin may be -1 or may have been filled meanwhile: after a swap in ClickSlot, slot s
    // holds the item that was put down. Both the range and the emptiness are therefore checked
    // before writing, or that item would be overwritten.
    if (cursorFrom >= 0 && cursorFrom < INV_SLOTS && inv[cursorFrom].id == 0) {
      inv[cursorFrom] = cursorSlot;
    } else {
      // One unit per call lets a stack split: if two of three units find room, the third is
      // dropped at the player's position.
      for (int u = 0; u < cursorSlot.count; u++)
        if (!AddItem(cursorSlot.id)) DropItemNet(cursorSlot.id, P.pos.x, P.pos.z);
    }
  }
  // The reset lies outside the branch, so the origin is forgotten even when the cursor was already
  // empty.
  cursorSlot = EMPTY_SLOT;
  cursorFrom = -1;
}

// Scales by the width of r alone and centres on its middle, so the same table serves the 64 px
// hotbar tiles and the 68 px inventory tiles. Parts are painted in table order and later ones
// cover earlier ones: the wrench's dark discs have to follow the metal ones to look like holes. An
// id of 0 or out of range draws nothing, which protects the table index.
void DrawItemIcon(int id, Rectangle r) {
  if (id <= 0 || id >= ITEM_COUNT) return;
  float s = r.width, cx = r.x + r.width / 2, cy = r.y + r.height / 2;
  int seg = id == Extinguisher ? 8 : 6;
  const ItemIcon& icon = ITEM_ICONS[id];
  for (int k = 0; k < icon.count; k++) {
    const IconPart& p = icon.parts[k];
    // c and d are a size for boxes but an end point for lines, so both readings are computed and
    // the switch takes the one that fits the shape. On a 64 px tile a box with a = -0.32 and c =
    // 0.64 starts 20.48 px left of the centre and is 40.96 px wide, so it is centred.
    Rectangle box{cx + p.a * s, cy + p.b * s, p.c * s, p.d * s};
    Vector2 at{cx + p.a * s, cy + p.b * s}, to{cx + p.c * s, cy + p.d * s};
    switch (p.shape) {
      case S::Rect: DrawRectangleRec(box, p.color); break;
      case S::Rounded: DrawRectangleRounded(box, p.t, seg, p.color); break;
      // Truncates to whole pixels, unlike Rect, which keeps fractional positions and sizes.
      case S::PixelRect: DrawRectangle((int)box.x, (int)box.y, (int)box.width, (int)box.height, p.color); break;
      case S::Disc: DrawCircleV(at, p.c * s, p.color); break;
      case S::Ring: DrawCircleLinesV(at, p.c * s, p.color); break;
      case S::Line: DrawLineEx(at, to, p.t * s, p.color); break;
      // The thickness is in pixels and stays the same at every tile size, while Line's scales:
      // 0.05 is 3.2 px on a 64 px tile.
      case S::LinePx: DrawLineEx(at, to, p.t, p.color); break;
      // Horizontally the sign is always centred and p.a is ignored; p.b gives the text's y and p.c
      // the font size, so 0.3 on a 64 px tile is 19.2.
      case S::Plus: TxtCenter("+", cx, at.y, p.c * s, p.color); break;
    }
  }
}

static unsigned char A(float v) { return (unsigned char)std::clamp((int)v, 0, 255); }

// Shared by the hotbar and the inventory screen. The eased highlight comes from UiHover under an
// id made from the tile's rectangle, so a caller has to pass the same rectangle each frame for the
// easing to carry on.
void DrawSlot(Rectangle r, const Slot& slot, bool highlighted) {
  float h = UiHover(WidgetId(r, WidgetSalt::InventoryTile), highlighted);
  if (h > 0.02f) {
    // From the outermost ring inwards; dividing by n makes the glow fade outwards: at full
    // highlight the alphas are 15, 22 and 45 at 6, 4 and 2 px from the tile.
    for (int n = 3; n >= 1; n--) {
      Rectangle g{r.x - 2 * n, r.y - 2 * n, r.width + 4 * n, r.height + 4 * n};
      DrawRectangleRoundedLinesEx(g, 0.22f, 6, 2, Color{0, 190, 255, A(45 * h / n)});
    }
  }
  DrawRectangleRounded(r, 0.2f, 6, Color{A(24 - 2 * h), A(27 + 33 * h), A(38 + 58 * h), 225});
  DrawRectangleRounded(Rectangle{r.x + 2, r.y + 2, r.width - 4, 0.42f * r.height}, 0.25f, 6, Color{255, 255, 255, 12});
  // The outline switches at once with the flag, while glow and fill follow the eased h.
  if (highlighted)
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 2.5f, UI_ACC1);
  else
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 1.2f, Color{255, 255, 255, 36});
  // Comes after the tile itself is painted, so an empty slot still shows its background and
  // outline.
  if (slot.id == 0) return;
  DrawItemIcon(slot.id, r);
  if (slot.count > 1) {
    std::string c = std::to_string(slot.count);
    // The 10 px are padding, 5 on each side of the number; the badge grows leftwards from a right
    // edge 3 px inside the tile.
    float tw = TxtWidth(c, 17) + 10;
    DrawRectangleRounded(Rectangle{r.x + r.width - tw - 3, r.y + r.height - 23, tw, 20}, 0.6f, 6, Color{0, 0, 0, 150});
    Txt(c, r.x + r.width - tw + 2, r.y + r.height - 23, 17, WHITE);
  }
  // A charge of almost 1 counts as full and shows no bar, so float residue can't bring one up.
  if (slot.id == Extinguisher && slot.charge < 0.999f) {
    DrawRectangle((int)r.x + 6, (int)(r.y + r.height - 6), (int)(r.width - 12), 3, Color{0, 0, 0, 160});
    // On a 68 px tile the track is 56 px, so a charge of 0.5 fills 28. The clamp keeps the fill
    // within the track.
    int fill = (int)((r.width - 12) * std::clamp(slot.charge, 0.0f, 1.0f));
    DrawRectangle((int)r.x + 6, (int)(r.y + r.height - 6), fill, 3, UI_ACC1);
  }
}

// Slot i's tile: the hotbar along the bottom, the backpack's two rows above it.
static Rectangle SlotRect(int i, float x0, float y0) {
  // Nine tiles of 68 px at a pitch of 76 span 676 px, which with 30 px on each side makes the 736
  // px panel. The backpack rows end at y0 + 144, which leaves room for the hotbar's caption at y0
  // + 150.
  if (i < HOTBAR_SLOTS) return Rectangle{x0 + 76.0f * i, y0 + 176, 68, 68};
  // Slot 9 is column 0 of the upper row; slot 26 gives column 17 % 9 = 8 and row 26 / 9 - 1 = 1,
  // the last tile of the lower row.
  return Rectangle{x0 + 76.0f * ((i - 9) % 9), y0 + 76.0f * (i / 9 - 1), 68, 68};
}

void DrawInventoryScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  DrawRectangle(0, 0, (int)w, (int)h, Color{0, 0, 0, 150});
  Rectangle panel = Panel(736, 520, "Инвентарь");
  float x0 = panel.x + 30, y0 = panel.y + 90;
  Color caption{170, 175, 190, 255};
  Txt("Рюкзак", x0, y0 - 28, 20, caption);
  Txt("Быстрый доступ (1–9)", x0, y0 + 150, 20, caption);

  Vector2 m = GetMousePosition();
  // Stays -1 when the mouse is in the gaps between tiles or outside them, and then a click moves
  // nothing.
  int hover = -1;
  for (int i = 0; i < INV_SLOTS; i++)
    if (hover < 0 && CheckCollisionPointRec(m, SlotRect(i, x0, y0))) hover = i;
  for (int i = 0; i < INV_SLOTS; i++) DrawSlot(SlotRect(i, x0, y0), inv[i], i == hover || i == sel);
  // Runs after the tiles are drawn, so they show the move from the next frame on, while the info
  // lines and the icon at the mouse below already use the new cursor stack.
  if (hover >= 0 && MousePressed(MOUSE_BUTTON_LEFT)) ClickSlot(inv, cursorSlot, cursorFrom, hover);

  Txt("Крепёж в кармане:", x0, y0 + 272, 22, Color{220, 225, 235, 255});
  for (int k = 0; k < 3; k++)
    Txt(std::string(FAST_PLURAL[k]) + ": " + std::to_string(fastCount[k]), x0 + 200 + 150 * k, y0 + 272, 22,
        Color{255, 220, 120, 255});

  float y1 = y0 + 316;
  // The stack in hand takes precedence over the tile under the mouse. An empty tile gives id 0,
  // which falls through to the help lines.
  int shown = cursorSlot.id != 0 ? cursorSlot.id : hover >= 0 ? inv[hover].id : 0;
  if (shown > 0 && shown < ITEM_COUNT) {
    Txt(ITEMS[shown].name, x0, y1, 26, WHITE);
    Txt(ITEMS[shown].desc, x0, y1 + 34, 20, Color{190, 195, 210, 255});
  } else {
    Txt("Перетаскивайте предметы мышью.", x0, y1, 20, caption);
    Txt("Инструменты и детали из нижнего ряда можно взять в руку клавишами 1–9.", x0, y1 + 28, 20, caption);
  }

  // Drawn last so that the carried icon lies over tiles and text. The 68 px box is offset by half
  // its size to centre on the mouse.
  if (cursorSlot.id != 0) {
    DrawItemIcon(cursorSlot.id, Rectangle{m.x - 34, m.y - 34, 68, 68});
    if (cursorSlot.count >= 2) TxtShadow(std::to_string(cursorSlot.count), m.x + 14, m.y + 8, 20, WHITE);
  }
}
