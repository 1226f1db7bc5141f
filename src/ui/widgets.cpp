// Widgets hit-test the mouse, draw themselves and return what happened in one call a frame; the
// only state between frames is one eased hover value per widget and the dragged slider.
#include "ui/widgets.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include "core/input.h"
#include "core/screen.h"
#include "core/sound.h"
#include "render/fonts.h"

// A rectangle doubles as a widget's identity: WidgetId hashes it with a salt, UiHover moves the
// value stored under that id one step per call, and the widget blends its colours and offsets from
// the result. A widget that moves or changes width therefore starts easing afresh, and drawing one
// twice a frame eases it twice. Sliders also hold the mouse through activeSlider, under the id
// their caller gives. Panels and the backdrop keep no state and have to be drawn before whatever
// lies on them.
std::unordered_map<int, float> uiAnim;
int activeSlider = -1;

static void Chirp(Sound s, const char* name) {
  if (uiSoundsOk) PlayNamed(s, name);
}

static unsigned char A(float v) { return (unsigned char)std::clamp((int)v, 0, 255); }

// Positions count in sevenths of a pixel and the width in whole pixels: x = 10.5 gives 73. The
// cast goes through int because converting a negative float straight to unsigned is undefined.
int WidgetId(Rectangle r, int salt) {
  // Unsigned so that the products wrap instead of overflowing.
  uint32_t x = (uint32_t)(int)(7 * r.x), y = (uint32_t)(int)(7 * r.y), w = (uint32_t)(int)r.width;
  return (int)((x * 73856093u) ^ (y * 19349663u) ^ (w * 83492791u) ^ (uint32_t)salt);
}

float UiHover(int id, bool hot, bool* started) {
  // A new id is inserted with 0, so a widget starts out unhovered.
  float& v = uiAnim[id];
  // Tested before the step below. At 60 frames a second that step lifts v from 0 to about 0.23, so
  // the start is reported once; coming back before v has faded below 0.05 reports nothing.
  if (started) *started = hot && v < 0.05f;
  float target = hot ? 1.0f : 0.0f;
  // The cap makes a frame longer than 1/14 second land on the target instead of overshooting it.
  v += (target - v) * std::fmin(1.0f, 14 * GetFrameTime());
  return v;
}

bool Button(Rectangle r, const std::string& label) {
  Vector2 m = GetMousePosition();
  bool hot = CheckCollisionPointRec(m, r);
  bool started = false;
  float h = UiHover(WidgetId(r, WidgetSalt::Button), hot, &started);
  if (started) Chirp(sUiHover, "ui-hover");
  Rectangle d = r;
  // Only the drawn rectangle shrinks while pressed; the hit test stays on r, so the edge cannot
  // flicker in and out of hover.
  if (hot && MouseDown(MOUSE_BUTTON_LEFT)) d = Rectangle{r.x + 2, r.y + 2, r.width - 4, r.height - 4};
  // raylib scales roundness by half the shorter side, so this keeps a corner radius of 14 pixels:
  // a side of 56 gives 0.5. Sides under 28 become fully round.
  float rd = std::clamp(28 / std::fmin(d.width, d.height), 0.1f, 1.0f);
  if (h > 0.01f) {
    // At full hover the outlines have alpha 13, 20 and 40 from the widest to the tightest, which
    // fades the glow outward.
    for (int n = 3; n >= 1; n--) {
      Rectangle g{d.x - 2 * n, d.y - 2 * n, d.width + 4 * n, d.height + 4 * n};
      DrawRectangleRoundedLinesEx(g, rd, 8, 2, Color{0, 190, 255, A(40 * h / n)});
    }
  }
  DrawRectangleRounded(d, rd, 8, Color{A(26 - 6 * h), A(30 + 66 * h), A(44 + 126 * h), 240});
  DrawRectangleRounded(Rectangle{d.x + 2, d.y + 2, d.width - 4, 0.45f * d.height}, rd, 8,
                       Color{255, 255, 255, A(10 + 18 * h)});
  DrawRectangleRoundedLinesEx(d, rd, 8, 1.5f, Color{A(255 - 255 * h), A(255 - 65 * h), 255, A(34 + 200 * h)});
  float l = (d.height - 18) * h;
  // The check also keeps out the negative length that a button lower than 18 pixels would give.
  if (l > 1) DrawRectangleRounded(Rectangle{d.x + 8, d.y + (d.height - l) / 2, 4, l}, 1, 4, UI_ACC1);
  float s = std::fmin(0.48f * d.height, 26.0f);
  TxtShadow(label, d.x + d.width / 2 + 4 * h - TxtWidth(label, s) / 2, d.y + (d.height - s) / 2 - 1, s, WHITE);
  // Once exitTime is 0 or more, the button still draws and glows but reports no click.
  if (exitTime < 0 && hot && MousePressed(MOUSE_BUTTON_LEFT)) {
    Chirp(sUiClick, "ui-click");
    return true;
  }
  return false;
}

bool Toggle(Rectangle r, const std::string& label, bool* value) {
  bool hot = CheckCollisionPointRec(GetMousePosition(), r);
  // The salt is XORed in last by WidgetId, so id ^ salt below equals WidgetId(r, salt), and the
  // row and the knob ease apart.
  int id = WidgetId(r, 0);
  bool started = false;
  float h = UiHover(id ^ WidgetSalt::ToggleRow, hot, &started);
  if (started) Chirp(sUiHover, "ui-hover");
  if (h > 0.01f) DrawRectangleRounded(r, 0.3f, 6, Color{255, 255, 255, A(16 * h)});
  Txt(label, r.x + 10, r.y + 9, 22, UI_TEXT);
  // The knob eases toward the value as it was before this frame's click, so it starts to slide on
  // the next call.
  float k = UiHover(id ^ WidgetSalt::ToggleKnob, *value);
  float px = r.x + r.width - 64, py = r.y + 6;
  if (k > 0.05f) DrawRectangleRounded(Rectangle{px - 3, py - 3, 62, 34}, 1, 8, Color{0, 190, 255, A(50 * k)});
  DrawRectangleRounded(Rectangle{px, py, 56, 28}, 1, 8, Color{A(60 - 60 * k), A(66 + 124 * k), A(84 + 171 * k), 255});
  // The centre runs from 14 to 42 pixels along the 56-pixel track, equally far from both ends.
  float kx = px + 14 + 28 * k;
  DrawCircleV(Vector2{kx, py + 15}, 11, Color{0, 0, 0, 60});
  DrawCircleV(Vector2{kx, py + 14}, 11, WHITE);
  if (hot && MousePressed(MOUSE_BUTTON_LEFT)) {
    *value = !*value;
    Chirp(sUiClick, "ui-click");
    return true;
  }
  return false;
}

void Slider(int id, Rectangle r, const std::string& label, float* value, float min, float max, const char* format) {
  Vector2 m = GetMousePosition();
  Rectangle hit{r.x - 10, r.y - 8, r.width + 20, 36};
  bool inHit = CheckCollisionPointRec(m, hit);
  if (inHit && MousePressed(MOUSE_BUTTON_LEFT)) {
    activeSlider = id;
    Chirp(sUiClick, "ui-click");
  }
  // A drag goes on outside the hit area until the button is released, so ids must differ between
  // sliders shown together, and -1 is taken.
  if (activeSlider == id) {
    if (MouseDown(MOUSE_BUTTON_LEFT)) {
      // With r.x = 100, width 200 and the mouse at 150, t is 0.25; a range of 10 to 50 then gives
      // 20. A zero width gives min.
      float t = r.width > 0 ? std::clamp((m.x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
      *value = min + t * (max - min);
    } else {
      activeSlider = -1;
    }
  }
  Txt(label, r.x, r.y - 30, 22, UI_TEXT);
  // The format needs one floating-point conversion, such as %.1f. The result is copied because
  // TextFormat reuses its buffers.
  std::string vt = TextFormat(format, *value);
  float tw = TxtWidth(vt, 20);
  DrawRectangleRounded(Rectangle{r.x + r.width - tw - 12, r.y - 33, tw + 12, 28}, 0.5f, 6, Color{0, 0, 0, 90});
  Txt(vt, r.x + r.width - tw - 6, r.y - 30, 20, UI_ACC1);
  float h = UiHover(WidgetId(r, WidgetSalt::Slider), inHit || activeSlider == id);
  DrawRectangleRounded(Rectangle{r.x, r.y + 6, r.width, 8}, 1, 6, Color{255, 255, 255, 22});
  float f = max > min ? r.width * (*value - min) / (max - min) : 0;
  if (f > 2) {
    DrawRectangleGradientH((int)r.x + 4, (int)(r.y + 10) - 4, (int)f - 4, 8, UI_ACC1, UI_ACC2);
    DrawCircleV(Vector2{r.x + 4, r.y + 10}, 4, UI_ACC1);
  }
  Vector2 knob{r.x + f, r.y + 10};
  DrawCircleV(knob, 14 + 6 * h, Color{150, 95, 255, A(40 + 50 * h)});
  DrawCircleV(knob, 11, WHITE);
  DrawCircleV(knob, 5, UI_ACC2);
}

// 225 is the last value that can take 30 without wrapping.
static unsigned char Lift(unsigned char c) { return c >= 226 ? 255 : (unsigned char)(c + 30); }

// The chip only reports the press; the caller has to change the state passed as on.
bool PowerChip(Rectangle r, bool on, Color color, const std::string& label) {
  bool hot = CheckCollisionPointRec(GetMousePosition(), r);
  Color fill = on ? color : Color{60, 64, 78, 255};
  if (hot) fill = Color{Lift(fill.r), Lift(fill.g), Lift(fill.b), 255};
  DrawRectangleRounded(r, 0.5f, 6, fill);
  if (on) DrawRectangleRoundedLinesEx(r, 0.5f, 6, 2, Color{255, 255, 255, 120});
  TxtCenter(label, r.x + r.width / 2, r.y + (r.height - 20) / 2 - 1, 20, WHITE);
  return hot && MousePressed(MOUSE_BUTTON_LEFT);
}

void GlassPanel(Rectangle r, float radius, bool accent) {
  // A radius of 0.06 on a shorter side of 240 gives 7.2 / 240 = 0.03; from 360 up the lower clamp
  // of 0.02 holds.
  float rd = radius * 120;
  float side = std::fmin(r.width, r.height);
  if (side > 1) rd /= side;
  rd = std::clamp(rd, 0.02f, 0.5f);
  const unsigned char SHADOW[3] = {26, 52, 78};
  // The widest layer comes first with alpha 26, the tightest last with 78, so the stacked shadow
  // darkens toward the panel.
  for (int n = 3; n >= 1; n--) {
    Rectangle s{r.x - 2 * n, r.y + 3 * n, r.width + 4 * n, r.height + 2 * n};
    DrawRectangleRounded(s, rd, 8, Color{0, 0, 0, SHADOW[3 - n]});
  }
  DrawRectangleRounded(r, rd, 8, Color{16, 19, 28, 228});
  DrawRectangleRounded(Rectangle{r.x + 2, r.y + 2, r.width - 4, std::fmin(0.35f * r.height, 60.0f)}, 1.4f * rd, 8,
                       Color{255, 255, 255, 9});
  DrawRectangleRoundedLinesEx(r, rd, 8, 1.5f, UI_LINE);
  if (accent) {
    float L = std::fmin(r.width - 40, 260.0f);
    // Two halves meet in the middle, since one gradient call blends just two colours: clear to
    // cyan, then violet to clear.
    int half = (int)L / 2;
    DrawRectangleGradientH((int)(r.x + (r.width - L) / 2), (int)r.y, half, 3, Color{0, 190, 255, 0}, UI_ACC1);
    DrawRectangleGradientH((int)(r.x + r.width / 2), (int)r.y, half, 3, UI_ACC2, Color{150, 95, 255, 0});
  }
}

Rectangle PanelRect(float width, float height) {
  return Rectangle{(GetScreenWidth() - width) / 2, (GetScreenHeight() - height) / 2, width, height};
}

// The line under the title ends 64 pixels below the top, so contents belong beneath that.
Rectangle Panel(float width, float height, const std::string& title) {
  float sw = (float)GetScreenWidth();
  Rectangle r = PanelRect(width, height);
  GlassPanel(r, 0.06f, true);
  TxtGlowCenter(title, sw / 2, r.y + 16, 40, WHITE, UI_ACC1);
  float tw = MeasureTextEx(fontBig, title.c_str(), 40, 0.5f).x;
  DrawRectangleGradientH((int)(sw / 2 - tw / 2), (int)(r.y + 62), (int)tw, 2, Color{0, 190, 255, 160},
                         Color{150, 95, 255, 160});
  return r;
}

void DrawUiBackground(float width, float height) {
  int w = (int)width, h = (int)height;
  DrawRectangleGradientV(0, 0, w, h, Color{12, 16, 30, 255}, Color{5, 6, 12, 255});
  float t = (float)gTime;
  Vector2 cyan{width * (0.25f + 0.05f * std::sin(0.3f * t)), height * (0.3f + 0.05f * std::cos(0.25f * t))};
  Vector2 violet{width * (0.78f + 0.05f * std::cos(0.27f * t)), height * (0.72f + 0.04f * std::sin(0.33f * t))};
  // Ten stacked discs, alpha 1 for the largest up to 7 for the smallest, add up to a soft glow.
  for (int k = 10; k >= 1; k--)
    DrawCircleV(cyan, 0.32f * width * k / 10, Color{0, 190, 255, A((1.2f - k / 10.0f) * 7)});
  for (int k = 10; k >= 1; k--)
    DrawCircleV(violet, 0.3f * width * k / 10, Color{150, 95, 255, A((1.2f - k / 10.0f) * 7)});
  Color grid{255, 255, 255, 7};
  // The offset wraps at 48, the line spacing, so the drift repeats without a jump.
  for (float x = std::fmod(6 * t, 48.0f); x < width; x += 48) DrawRectangle((int)x, 0, 1, h, grid);
  for (int y = 0; y < h; y += 48) DrawRectangle(0, y, w, 1, grid);
  // The extra row makes up for truncation: at height 755 the parts are 528 and 226, one short of
  // the bottom.
  DrawRectangleGradientV(0, (int)(0.7f * height), w, (int)(0.3f * height) + 1, Color{0, 0, 0, 0}, Color{0, 0, 0, 120});
}
