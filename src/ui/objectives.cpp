// The task panel in the top-left corner and the toasts under it. Nothing is stored: the rows
// follow the world as it is, also after a reset or a snapshot from the host.
#include "ui/objectives.h"
#include <algorithm>
#include <cmath>
#include "core/furniture.h"
#include "core/items.h"
#include "core/sim.h"
#include "core/toast.h"
#include "render/fonts.h"
#include "ui/widgets.h"

// Turns the current game state into five task rows and draws them with the toasts below.
// BuildObjectives counts tools, removed parts and dust afresh on each call, and DrawTaskPanel
// derives the tick marks and the progress line from the rows it returns, so there is no cached
// progress to invalidate. PlaceToast computes position and opacity from the toast's index and
// remaining time without drawing, and DrawToasts applies the result to the shared toast list,
// which this code only reads.
std::vector<ObjectiveRow> BuildObjectives() {
  int tools = (int)gotTool[Screwdriver] + (int)gotTool[Wrench] + (int)gotTool[HexKey];
  int removed = 0;
  float dustSum = 0;
  for (const Component& c : comps) {
    if (c.removedOnce) removed++;
    dustSum += c.dust;
  }
  // With no components the dust is taken as 0 rather than dividing by zero, and the row for taking
  // the computer apart then counts as done at 0/0.
  int parts = (int)comps.size();
  // Float on purpose: a mean dust of 0.005 shows as 1 %.
  int dust = parts > 0 ? (int)(dustSum / parts * 100.0f + 0.5f) : 0;
  std::vector<ObjectiveRow> rows;
  rows.push_back({"Возьмите инструменты со стола (" + std::to_string(tools) + "/3)", tools == 3});
  rows.push_back({"Разберите компьютер (" + std::to_string(removed) + "/" + std::to_string(parts) + ")",
                  removed == parts});
  // Done follows the rounded percentage, not the raw sum: a mean dust of 0.004 rounds to 0 and
  // ticks the row.
  rows.push_back({"Почистите от пыли кисточкой (пыль " + std::to_string(dust) + "%)", dust == 0});
  rows.push_back({"Соберите его и включите", won});
  rows.push_back({"Сядьте за монитор и зайдите в систему", usedDesktop});
  return rows;
}

ToastPlace PlaceToast(int k, float t, float textWidth) {
  float a = std::clamp(t, 0.0f, 1.0f);
  // With 0.2 s left the box has slid 30 * (1 - 0.6) = 12 px to the left, while the fade already
  // runs over the whole last second.
  float slide = 30 * (1 - std::fmin(3 * std::fmax(t, 0.0f), 1.0f));  // the last third of a second
  Rectangle box{14 - slide, 222.0f + 36 * k, textWidth + 34, 30};
  return ToastPlace{box, (unsigned char)(int)(200 * a), (unsigned char)(int)(255 * a)};
}

static void DrawTaskPanel() {
  GlassPanel(Rectangle{14, 14, 480, 196}, 0.1f, false);
  DrawRectangleGradientV(14, 26, 3, 172, UI_ACC1, UI_ACC2);
  Txt("ЗАДАНИЕ", 32, 22, 22, UI_ACC1);
  std::vector<ObjectiveRow> rows = BuildObjectives();
  int done = (int)std::count_if(rows.begin(), rows.end(), [](const ObjectiveRow& r) { return r.done; });
  std::string count = TextFormat("%d / 5", done);
  Txt(count, 478 - TxtWidth(count, 18), 25, 18, UI_DIM);
  DrawRectangleRounded(Rectangle{32, 50, 446, 4}, 1, 4, Color{255, 255, 255, 20});
  // Multiplying before the integer division keeps the precision: two rows done give 892 / 5 = 178
  // px. The 5 here and in the counter must match the number of rows.
  if (done > 0) DrawRectangleGradientH(32, 50, 446 * done / 5, 4, UI_ACC1, UI_ACC2);
  for (int k = 0; k < (int)rows.size(); k++) {
    float y = 64.0f + 28 * k;
    if (rows[k].done) {
      DrawCircleV(Vector2{41, y + 11}, 9, Color{70, 210, 120, 255});
      DrawLineEx(Vector2{37, y + 11}, Vector2{40, y + 14}, 2.5f, WHITE);
      DrawLineEx(Vector2{40, y + 14}, Vector2{46, y + 7}, 2.5f, WHITE);
    } else {
      DrawRing(Vector2{41, y + 11}, 7, 9, 0, 360, 24, Color{255, 255, 255, 110});
    }
    Txt(rows[k].text, 58, y, 20, rows[k].done ? Color{140, 225, 165, 255} : UI_TEXT);
  }
}

void DrawToasts() {
  for (int k = 0; k < (int)toasts.size(); k++) {
    const ToastEntry& e = toasts[k];
    ToastPlace p = PlaceToast(k, e.timeLeft, TxtWidth(e.text, 20));
    Color ink{e.color.r, e.color.g, e.color.b, p.textAlpha};
    DrawRectangleRounded(p.box, 0.5f, 8, Color{12, 15, 22, p.boxAlpha});
    DrawRectangleRounded(Rectangle{p.box.x + 6, p.box.y + 7, 4, 16}, 1, 4, ink);
    Txt(e.text, p.box.x + 20, p.box.y + 4, 20, ink);
  }
}

void DrawObjectives() {
  DrawTaskPanel();
  DrawToasts();
}
