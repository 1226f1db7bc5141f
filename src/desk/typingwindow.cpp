// The typing race's window: header, 3D view, speed panel, text panel with cursor, layout hint,
// start lights, menu and results.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include "desk/typing.h"
#include "render/fonts.h"
#include "render/targets.h"
#include "rlgl.h"

namespace {

const Color DARK{30, 30, 40, 255};
const Color GREY{110, 115, 130, 255};
// The 3D view is drawn from x 206 with width 728, so its centre is 206 + 364 = 570, in the same
// canvas units as the rest of this window.
const float MID = 570;  // the window's middle

// The encoded bytes are copied by their length n, since raylib returns a shared buffer that the
// next call overwrites.
std::string Utf8(int cp) {
  int n = 0;
  const char* u = CodepointToUTF8(cp, &n);
  return std::string(u, n);
}

// Matches TypeMeasure so that TypeLayout can use it; its size must stay the size TextPanel draws
// with, or letters and wrapping drift apart.
float Width24(const std::string& s) { return TxtWidth(s, 24); }

float BigWidth(const std::string& s, float size) { return MeasureTextEx(fontBig, s.c_str(), size, 0.5f).x; }

// f must hold exactly one int conversion. Longer results are cut at 95 bytes.
std::string Fmt(const char* f, int v) {
  char b[96];
  snprintf(b, sizeof b, f, v);
  return b;
}

// Needs a non-empty text and one layout entry per codepoint: n is a divisor below, and n - 1 an
// index. DrawTypingWindow checks for the empty text before calling.
void TextPanel(const std::vector<TypeGlyph>& lay) {
  const TypingGame& t = typing;
  const int n = (int)t.text.size();
  DrawRectangleRounded({216, 452, 708, 122}, 0.08f, 6, Color{250, 250, 245, 235});
  // Multiplying before the integer division keeps the bar's precision: 50 of 200 typed gives 50 *
  // 708 / 200 = 177 units.
  DrawRectangle(216, 568, t.typed * 708 / n, 6, Color{60, 180, 90, 255});
  const int first = std::max(lay[std::min(t.typed, n - 1)].line - 1, 0);
  const bool racing = t.race.state == RaceState::Racing;
  for (int k = 0; k < n; k++) {
    const int j = lay[k].line - first;
    if (j < 0 || j > 2) continue;
    const float x = 228 + lay[k].x, y = 462 + 30.0f * j;
    if (racing && k == t.typed) {
      const bool err = t.errT > 0;
      const int bx = (int)(x - 1), bw = (int)(lay[k].w + 2);
      DrawRectangle(bx, (int)y, bw, 28, err ? Color{255, 120, 110, 255} : Color{255, 225, 110, 255});
      DrawRectangle(bx, (int)y + 26, bw, 3, err ? Color{200, 40, 30, 255} : Color{40, 40, 50, 255});
    }
    // Skipped after the cursor is drawn, so a space that is due next still gets its highlight.
    if (t.text[k] == ' ') continue;
    Txt(Utf8(t.text[k]), x, y, 24, k < t.typed ? Color{40, 150, 60, 255} : Color{45, 45, 55, 255});
  }
}

// Compares the expected codepoint with the wrong one while the error lasts. Expecting "ф" (1092)
// and getting "a" (97) means a Latin layout, so the Russian one is suggested; the reverse case
// suggests the English one.
void LayoutHint() {
  const TypingGame& t = typing;
  if (t.race.state != RaceState::Racing || t.errT <= 0 || t.typed >= (int)t.text.size()) return;
  const int e = t.text[t.typed], w = t.wrongCp;
  const char* hint = nullptr;
  // The range tests come before isalpha, which is defined just for character-sized values.
  // Requiring a letter keeps digits and punctuation from triggering the hint.
  if (w < 128 && e > 1023 && isalpha(w)) hint = "Включите русскую раскладку (Alt+Shift)";
  if (w > 1023 && e < 128 && isalpha(e)) hint = "Включите английскую раскладку (Alt+Shift)";
  if (!hint) return;
  DrawRectangleRounded({340, 406, 460, 38}, 0.3f, 6, Color{200, 40, 30, 230});
  TxtCenter(hint, MID, 411, 22, WHITE);
}

void StartLights() {
  const RaceGame& g = typing.race;
  const bool count = g.state == RaceState::Countdown;
  if (!count && !(g.state == RaceState::Racing && g.goT > 0)) return;
  // The lamps fill as the countdown falls: at 2.4 the ceiling is 3 and one is lit, at 0.5 it is 1
  // and three are lit. After the start all three turn green until goT runs out.
  const int lit = count ? 4 - (int)ceilf(g.countdown) : 3;
  DrawRectangleRounded({492, 248, 156, 50}, 0.3f, 6, Color{20, 20, 24, 230});
  for (int j = 0; j < 3; j++) {
    Color on = count ? Color{240, 50, 40, 255} : Color{60, 230, 90, 255};
    DrawCircle(524 + 46 * j, 273, 17, j < lit ? on : Color{60, 30, 30, 255});
  }
  const std::string word = count ? Fmt("%d", (int)ceilf(g.countdown)) : "ПЕЧАТАЙТЕ!";
  TxtShadow(word, MID - BigWidth(word, 44) / 2, 300, 44, count ? WHITE : Color{120, 255, 140, 255});
}

void Menu() {
  DrawRectangle(206, 136, 728, 308, Color{0, 0, 0, 120});
  TxtCenter("КЛАВОГОНКИ 3D", MID, 166, 52, Color{255, 220, 100, 255});
  TxtCenter("Печатайте текст внизу — ваша машина едет.", MID, 236, 22, WHITE);
  TxtCenter("Печатаете медленно — едет медленно, быстро — мчится!", MID, 264, 22, WHITE);
  TxtCenter("Ошибка — буква краснеет, машина стоит, пока не нажмёте верную.", MID, 292, 20,
            Color{220, 230, 240, 255});
  TxtCenter(std::string("Карта:  <  ") + RACE_MAPS[gMap].name + "  >      (стрелки влево / вправо)", MID, 322,
            22, Color{255, 220, 120, 255});
  TxtCenter("Tab — сменить язык текста      Enter — старт", MID, 354, 24, Color{150, 255, 160, 255});
}

void Results() {
  const TypingGame& t = typing;
  const RaceGame& g = t.race;
  const int n = (int)t.text.size();
  DrawRectangle(206, 136, 728, 308, Color{0, 0, 0, 150});
  TxtCenter(g.place == 1 ? std::string("ПОБЕДА!") : Fmt("ФИНИШ! %d-е место", g.place), MID, 142, 40,
            Color{255, 220, 100, 255});
  // Accuracy is the share of correct presses among all presses: 200 characters with 10 errors give
  // 200 / 210, shown as 95%.
  char b[160];
  snprintf(b, sizeof b, "Скорость: %d зн/мин    Точность: %d%%    Ошибок: %d", (int)t.cpm,
           (int)lroundf(100.0f * n / (n + t.errors)), t.errors);
  TxtCenter(b, MID, 190, 22, WHITE);
  int order[4];
  TypeStandings(order);
  for (int k = 0; k < 4; k++) {
    // k is the row and i the car in that place. Car 0 is the player, whose speed comes from t.cpm
    // and whose row is tinted; the others read aiCpm.
    const int i = order[k];
    const Racer& c = g.cars[i];
    const float y = 224 + 34.0f * k;
    DrawRectangleRounded({350, y, 440, 30}, 0.3f, 6, i == 0 ? Color{80, 60, 20, 210} : Color{30, 34, 44, 210});
    DrawCircle(372, (int)(y + 15), 8, c.color);
    snprintf(b, sizeof b, "%d. %s", k + 1, RACER_NAMES[i]);
    Txt(b, 390, y + 4, 20, WHITE);
    Txt(Fmt("%d зн/мин", i == 0 ? (int)t.cpm : t.aiCpm[i]), 550, y + 4, 20, Color{150, 230, 255, 255});
    if (c.finished) {
      // Minutes and padded seconds: 75.5 becomes 1:15.5, and 65 becomes 1:05.0.
      snprintf(b, sizeof b, "%d:%04.1f", (int)(c.finishTime / 60), fmodf(c.finishTime, 60));
      Txt(b, 670, y + 4, 20, WHITE);
    } else {
      Txt("ещё печатает", 670, y + 4, 20, Color{170, 175, 185, 255});
    }
  }
  TxtCenter("Enter — новый текст    Tab — другой язык    Стрелки — карта", MID, 368, 22,
            Color{150, 255, 160, 255});
}

void SpeedPanel() {
  const TypingGame& t = typing;
  const RaceGame& g = t.race;
  if (g.state != RaceState::Countdown && g.state != RaceState::Racing) return;
  DrawRectangleRounded({216, 146, 220, 104}, 0.15f, 6, Color{0, 0, 0, 140});
  const std::string place = Fmt("%d", g.place);
  Txt(place, 228, 144, 64, g.place == 1 ? Color{255, 210, 60, 255} : WHITE);
  Txt(Fmt("/%d  место", 4), 228 + BigWidth(place, 64), 180, 20, WHITE);
  Txt(Fmt("%d зн/мин", (int)t.cpm), 228, 218, 20, Color{150, 230, 255, 255});
  // 3.6 turns metres per second into km/h, so a speed of 10 shows as 36.
  Txt(Fmt("%d км/ч", (int)(3.6f * g.cars[0].speed)), 346, 218, 20, WHITE);
  DrawRaceMinimap(g, {748, 146, 176, 150});
}

}  // namespace

// Greedy wrapping in one pass: x is the pen position on the current line, and the break is decided
// at a word's first letter, so words stay in one piece.
std::vector<TypeGlyph> TypeLayout(const std::vector<int>& text, TypeMeasure measure) {
  std::vector<TypeGlyph> out(text.size());
  float x = 0;
  int line = 0;
  for (size_t k = 0; k < text.size(); k++) {
    // Testing x > 0 leaves a word wider than the whole line where it is instead of opening an
    // empty line before it.
    if (text[k] != ' ' && (k == 0 || text[k - 1] == ' ') && x > 0) {
      // Measured whole, as it is drawn: the spacing between its letters counts too.
      std::string word;
      for (size_t m = k; m < text.size() && text[m] != ' '; m++) word += Utf8(text[m]);
      // With the pen at 650, a word 50 wide would end at 700, so it starts the next line at 0.
      if (x + measure(word) > 684) {
        line++;
        x = 0;
      }
    }
    // Spaces have a fixed width and do not wrap themselves, so one may sit past the right limit.
    const float w = text[k] == ' ' ? 7.2f : measure(Utf8(text[k]));
    out[k] = {x, w, line};
    x += w;
  }
  return out;
}

void DrawTypingWindow(Rectangle area) {
  const TypingGame& t = typing;
  const float k = area.width / 800;
  rlPushMatrix();
  // Maps canvas point (170, 82) onto the area's corner. At width 1200 the scale is 1.5 and the
  // shift is -255, which the scaled 170 cancels exactly.
  rlTranslatef(area.x - 170 * k, area.y - 82 * k, 0);
  rlScalef(k, k, 1);
  char b[160];
  const std::string best = gTypeBest[gMap] > 0 ? Fmt("%d зн/мин", (int)gTypeBest[gMap]) : "—";
  snprintf(b, sizeof b, "Карта: %s    Рекорд: %s", RACE_MAPS[gMap].name, best.c_str());
  Txt(b, 194, 96, 20, DARK);
  Txt(t.english ? "Текст: английский" : "Текст: русский", 770, 98, 18, GREY);
  const Texture2D& tex = snake3dRT.texture;
  // The negative source height flips the picture, because OpenGL render textures are stored bottom
  // up.
  DrawTexturePro(tex, {0, 0, (float)tex.width, -(float)tex.height}, {206, 136, 728, 448}, {0, 0}, 0, WHITE);
  // An empty text would make the panels divide by zero. Menu and Results come last so that their
  // dark sheet covers the view and the panels on it.
  if (!trk.pts.empty() && !t.text.empty()) {
    SpeedPanel();
    TextPanel(TypeLayout(t.text, Width24));
    LayoutHint();
    StartLights();
    if (t.race.state == RaceState::Menu) Menu();
    if (t.race.state == RaceState::Finished) Results();
  }
  rlPopMatrix();
}
