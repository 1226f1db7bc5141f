// The inventory screen, its click rules, the inventory tile and the item icons.
#pragma once
#include <string>
#include "raylib.h"
#include "core/items.h"

// One flat shape of an item icon, in tile units around the tile's centre (s = tile width).
enum class IconShape : int { Rect, Rounded, PixelRect, Disc, Line, LinePx, Ring, Plus };
struct IconPart {
  IconShape shape;
  float a, b, c, d;  // Rect/Rounded/PixelRect: x, y, w, h; Disc/Ring: x, y, radius; Line: from (a, b) to (c, d)
  float t;           // Rounded: roundness; Line: thickness in tile units; LinePx: thickness in pixels
  Color color;
};
constexpr int ICON_MAX_PARTS = 8;
struct ItemIcon {
  int count;
  IconPart parts[ICON_MAX_PARTS];
};
extern const ItemIcon ITEM_ICONS[ITEM_COUNT];  // item 0 has no parts

// A left click on slot s (-1: no slot under the mouse) with the stack on the cursor. Stacks of
// RAM sticks and fans merge up to 4; the rest stays on the cursor.
void ClickSlot(Slot* slots, Slot& cursor, int& from, int s);
// Where a stack still held on the cursor goes when the screen closes: back to the slot it came
// from when that is empty, else into the inventory a unit at a time, the rest dropped at the
// player's feet. The cursor ends empty.
void ReturnCursorStack();

void DrawInventoryScreen();
void DrawSlot(Rectangle r, const Slot& slot, bool highlighted);
void DrawItemIcon(int id, Rectangle r);
