// The racing window's contents: info line, the 3D view, the race HUD with minimap and
// speedometer, the wrong-way warning, the start lamps, the title screen and the results.
#include <cmath>
#include "core/screen.h"
#include "desk/race.h"
#include "render/fonts.h"
#include "render/targets.h"
#include "rlgl.h"

namespace {

// Where the content area starts on the desktop canvas (below the window's title bar).
constexpr float CONTENT_X = 170, CONTENT_Y = 82;

// The format must take exactly one int. Output is cut at 95 bytes, and a Cyrillic letter uses two
// of them in UTF-8.
std::string Fmt(const char* f, int a) {
  char buf[96];
  snprintf(buf, sizeof buf, f, a);
  return buf;
}

void Small(const std::string& s, float x, float y, float size, Color c) {
  DrawTextEx(fontSmall, s.c_str(), Vector2{x, y}, size, 0.5f, c);
}

// Screen y points down, so angles grow clockwise: 0 is right, 90 is down, 135 is lower left.
Vector2 Polar(Vector2 c, float r, float deg) {
  float a = deg * DEG2RAD;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// Takes km/h. The dial sweeps 270 degrees from lower left (135) to lower right (405) for 0 to 240,
// so 120 points straight up at 270.
void DrawSpeedometer(float v) {
  const Vector2 c{856, 510};
  DrawCircleV(c, 66, Color{0, 0, 0, 140});
  DrawRing(c, 54, 60, 135, 405, 40, Color{80, 85, 100, 255});
  Color val = v > 180 ? Color{255, 90, 60, 255} : Color{90, 200, 255, 255};
  DrawRing(c, 54, 60, 135, 135 + 270 * std::fmin(v / 240, 1), 40, val);
  for (int k = 0; k <= 12; k++) {
    // Ticks are 22.5 degrees apart, which is 20 km/h; the longer even ones mark every 40.
    float a = 135 + 22.5f * k;
    DrawLineEx(Polar(c, k % 2 == 0 ? 43 : 47, a), Polar(c, 52, a), 2, WHITE);
  }
  // The needle may overshoot the scale by 5%, so it stops at 252 km/h, while the arc stops at 240
  // and the number below has no cap.
  DrawLineEx(c, Polar(c, 48, 135 + 270 * std::fmin(v / 240, 1.05f)), 3, Color{255, 80, 60, 255});
  DrawCircleV(c, 6, Color{40, 40, 48, 255});
  TxtCenter(Fmt("%d", (int)v), 856, 522, 28, WHITE);
  TxtCenter("км/ч", 856, 550, 14, Color{200, 205, 215, 255});
}

void DrawHud() {
  const Racer& me = race.cars[0];
  DrawRectangleRounded({216, 146, 190, 104}, 0.15f, 4, Color{0, 0, 0, 140});
  std::string place = Fmt("%d", race.place);
  Txt(place, 228, 144, 64, race.place == 1 ? Color{255, 210, 60, 255} : WHITE);
  // Placed by the measured width of the big digit, so the two texts stay together whatever the
  // place is.
  Txt(Fmt("/%d  место", 4), 228 + TxtWidth(place, 64), 180, 20, WHITE);
  // The lap counter can lie outside 1 to 3, before the first lap or after the last, and the
  // display holds at the nearer end.
  int lap = me.lap < 1 ? 1 : me.lap > 3 ? 3 : me.lap;
  char buf[64];
  snprintf(buf, sizeof buf, "Круг %d/%d", lap, 3);
  Txt(buf, 228, 218, 20, Color{200, 220, 255, 255});
  // Once the player finishes, the clock stays at the finish time instead of following race.time.
  Txt(RaceTimeText(me.finished ? me.finishTime : race.time), 322, 218, 20, WHITE);
  if (race.state == RaceState::Racing && race.lapT > 0)
    TxtCenter("Круг: " + RaceTimeText(race.lastLap), 570, 206, 30, Color{255, 230, 120, 255});
  DrawRaceMinimap(race, {748, 146, 176, 150});
  // Converts units per second to km/h, taking a unit as a metre: 30 shows as 108. The absolute
  // value makes reversing read as a positive speed.
  DrawSpeedometer(std::fabs(me.speed) * 3.6f);
}

void DrawStartLamps() {
  bool going = race.state == RaceState::Racing;
  DrawRectangleRounded({492, 248, 156, 50}, 0.3f, 4, Color{20, 20, 24, 230});
  // Rounding up pairs lamps with the digit shown: 2.5 s left shows 3 with one lamp, 1.5 s shows 2
  // with two, 0.4 s shows 1 with three. Once racing, all three turn green.
  int lit = going ? 3 : 4 - (int)std::ceil(race.countdown);
  for (int i = 0; i < 3; i++) {
    Color c = i < lit ? (going ? Color{60, 230, 90, 255} : Color{240, 50, 40, 255}) : Color{60, 30, 30, 255};
    DrawCircleV({524.0f + 46 * i, 273}, 17, c);
  }
  std::string s = going ? "ПОЕХАЛИ!" : Fmt("%d", (int)std::ceil(race.countdown));
  TxtShadow(s, 570 - TxtWidth(s, 44) / 2, 300, 44, going ? Color{120, 255, 140, 255} : WHITE);
}

void DrawTitle() {
  // The veil covers exactly the rectangle that DrawRaceWindow gives the 3D picture; the two must
  // change together.
  DrawRectangle(206, 136, 728, 448, Color{0, 0, 0, 110});
  const Color keys{220, 230, 240, 255};
  TxtCenter("ГОНКИ 3D", 570, 206, 56, Color{255, 220, 100, 255});
  char buf[160];
  snprintf(buf, sizeof buf, "%d круга, %d машины. Приедьте первым!", 3, 4);
  TxtCenter(buf, 570, 276, 24, WHITE);
  TxtCenter("W — газ      S — тормоз и задний ход      A / D — руль", 570, 332, 22, keys);
  TxtCenter("Пробел — ручник (занос).  Стрелки тоже работают", 570, 364, 22, keys);
  snprintf(buf, sizeof buf, "Карта:  <  %s  >      (стрелки влево / вправо)", RACE_MAPS[gMap].name);
  TxtCenter(buf, 570, 398, 22, Color{255, 220, 120, 255});
  TxtCenter("Нажмите Enter, чтобы начать", 570, 436, 28, Color{150, 255, 160, 255});
}

void DrawResults() {
  DrawRectangle(206, 136, 728, 448, Color{0, 0, 0, 130});
  TxtCenter("ФИНИШ!", 570, 166, 54, Color{255, 220, 100, 255});
  TxtCenter(race.place == 1 ? std::string("Победа! Вы первый!") : Fmt("Вы приехали %d-м", race.place), 570, 232, 28,
            WHITE);
  RaceResultRow rows[4];
  RaceResults(rows);
  for (int r = 0; r < 4; r++) {
    // Rows are in finishing order, so the car index stored in the row, not r, selects the racer
    // and its colour.
    const Racer& c = race.cars[rows[r].car];
    float y = 286.0f + 40 * r;
    DrawRectangleRounded({370, y, 400, 34}, 0.3f, 4, rows[r].car == 0 ? Color{80, 60, 20, 200} : Color{30, 34, 44, 200});
    DrawCircleV({394, y + 17}, 9, c.color);
    Small(rows[r].name, 414, y + 5, 22, WHITE);
    Small(rows[r].time, 660, y + 5, 22, c.finished ? WHITE : Color{170, 175, 185, 255});
  }
  TxtCenter("Enter — ещё раз      Стрелки — другая карта", 570, 466, 24, Color{150, 255, 160, 255});
}

}  // namespace

// RaceStandings yields car indices by place, so order[0] is the leader. A car still on the track
// gets a text in place of a time, as its finishTime is not set yet.
void RaceResults(RaceResultRow rows[4]) {
  int order[4];
  RaceStandings(order);
  for (int r = 0; r < 4; r++) {
    const Racer& c = race.cars[order[r]];
    char buf[96];
    snprintf(buf, sizeof buf, "%d. %s", r + 1, RACER_NAMES[order[r]]);
    rows[r] = RaceResultRow{order[r], buf, c.finished ? RaceTimeText(c.finishTime) : "ещё едет"};
  }
}

void DrawRaceWindow(Rectangle content) {
  rlPushMatrix();
  // Everything below uses fixed canvas coordinates for a window in its default place, and this
  // shift moves it all with the window: content.x = 200 draws everything 30 to the right.
  rlTranslatef(content.x - CONTENT_X, content.y - CONTENT_Y, 0);
  std::string info = "Карта: " + std::string(RACE_MAPS[gMap].name) + "    Рекорд: " +
                     RaceRecordText(gRaceBest[gMap]) + "    Круг: " + RaceRecordText(gRaceBestLap[gMap]);
  Small(info, 194, 96, 20, Color{30, 30, 40, 255});
  Small("Пробел — ручник", 790, 98, 18, Color{110, 115, 130, 255});
  const Texture2D& tex = snake3dRT.texture;
  // OpenGL render textures are stored bottom row first, so the negative source height turns the
  // picture upright.
  DrawTexturePro(tex, {0, 0, (float)tex.width, -(float)tex.height}, {206, 136, 728, 448}, {0, 0}, 0, WHITE);
  // The overlays need a built track; without one only the picture with its sky is shown.
  if (!trk.pts.empty()) {
    if (race.state != RaceState::Menu) DrawHud();
    // Blinks on a 0.8 s cycle, visible for 0.55 s and hidden for 0.25 s.
    if (RaceWrongWay() && std::fmod(gTime, 0.8) < 0.55)
      TxtCenter("НЕ ТУДА! РАЗВЕРНИТЕСЬ", 570, 266, 36, Color{255, 90, 70, 255});
    // goT keeps the green lamps up for a moment after the race has begun.
    if (race.state == RaceState::Countdown || (race.state == RaceState::Racing && race.goT > 0)) DrawStartLamps();
    if (race.state == RaceState::Menu) DrawTitle();
    if (race.state == RaceState::Finished) DrawResults();
  }
  rlPopMatrix();
}
