// The thirteen desk stations (the workshop desk showing the giant computer's screen, twelve class
// desks with their towers), the classroom with its school desks and chalkboard, and the board's
// chalk picture, baked into boardRT only when its text or caret changes.
#include "render/station.h"
#include "core/utf8.h"
#include <cmath>
#include "core/actions.h"
#include "core/screen.h"
#include "core/furniture.h"
#include "core/layout.h"
#include "core/sim.h"
#include "render/itemmodels.h"
#include "render/labels.h"
#include "render/lighting.h"
#include "render/models.h"
#include "render/prims.h"
#include "render/targets.h"
#include "rlgl.h"

namespace {
// Draws desks and the classroom from boxes, cylinders, labels and models, and keeps the chalk
// picture in a texture. DrawStation builds each desk in one fixed set of coordinates and shifts
// the matrix to its place, and DrawClassroom works directly in world coordinates. RenderBoard
// fills boardRT, which Chalkboard then shows, so it has to run first for new text to appear. The
// material in gMat is shared state that stays until the next assignment: pieces that don't set it
// take what the piece before them left, and both entry points put it back to 0.
constexpr int MAT_WOOD = 2, MAT_METAL = 3, MAT_FABRIC = 5, MAT_PAINTED = 6;
// The line step is 1.2 times the letter size. In a picture 435 high, lines start at 26, 93.2 and
// so on up to 429.2, so seven fit before the next start, 496.4, falls below the edge.
constexpr float BOARD_PX = 56, BOARD_SPACING = 1, BOARD_LINE = 67.2f, BOARD_X = 40, BOARD_Y = 26;
constexpr Color CHALK{240, 240, 228, 255};

Vector3 V(float x, float y, float z) { return {x, y, z}; }
Color C(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) { return {r, g, b, a}; }
// The subtraction is done in double, so a large time keeps its fraction, and only the small result
// is narrowed to float.
float Fract(double x) { return (float)(x - std::floor(x)); }
float Now() { return (float)gTime; }
}  // namespace

bool StationOn(int i) {
  // Zero and negative numbers all mean the workshop desk. The bound on the next line is tested
  // before smallOn is read, so a number past the last desk is simply off.
  if (i <= 0) return pc == PcState::Running;
  return i < DESKS && smallOn[i];
}

bool StationLedBlue(int i) {
  // This differs from StationOn for the workshop desk: the LED is already blue in a state that is
  // neither Off nor Running, while StationOn still says false.
  if (i <= 0) return pc != PcState::Off;
  return StationOn(i);
}

StationPicture StationScreen(int i) {
  if (i <= 0) return StationPicture::GiantComputer;
  return StationOn(i) ? StationPicture::ClassDesks : StationPicture::DarkPane;
}

float BoardHash(float n) {
  // The same n gives the same value each time, so the smudges keep their places from one redraw to
  // the next. BoardHash(0) is 0, because the sine of 0 is 0.
  float r = Fract(std::sin(12.9898 * n) * 43758.547);
  return r < 1 ? r : 0;  // a value a hair below an integer may round up to 1 in float
}

BoardLayout LayOutBoard(const std::string& text, float w, float h, TextMeasure measure) {
  BoardLayout out{{}, true, 0, 0};
  std::string cur;
  float y = BOARD_Y;
  size_t i = 0;
  // Stores the line built so far, even an empty one, and moves down. False means the new line
  // would start at or below the bottom edge, which ends the walk.
  auto breakLine = [&] {
    out.lines.push_back({cur, y});
    cur.clear();
    y += BOARD_LINE;
    return y < h;
  };
  while (i < text.size()) {
    // The loop has no step of its own: NextChar moves i past the character it returns, so a
    // character of several bytes is never split.
    std::string c = NextChar(text, i);
    if (c == "\n") {
      if (!breakLine()) break;
      continue;
    }
    // The character is measured together with the line so far. At a width of 1280 the limit is
    // 1200. breakLine runs only when the text is too wide, and the character then opens the new
    // line.
    if (measure(cur + c, BOARD_PX) > w - 2 * BOARD_X && !breakLine()) break;
    cur += c;
  }
  // After a failed break y is already past the bottom and cur is empty, so there is no line left
  // to store and no place for the caret.
  if (y >= h) {
    out.caretOnBoard = false;
    return out;
  }
  // The last line is stored even when empty. If empty text measures 0, an empty board gives one
  // line at 26 and a caret at (46, 34).
  out.lines.push_back({cur, y});
  out.caretX = (int)(measure(cur, BOARD_PX) + BOARD_X) + 6;
  out.caretY = (int)y + 8;
  return out;
}

// Uses the font and spacing that RenderBoard draws with. If the two differed, lines would break in
// the wrong place and the caret would drift from the text.
static float ChalkWidth(const std::string& t, float size) {
  return MeasureTextEx(fontChalk, t.c_str(), size, BOARD_SPACING).x;
}

void RenderBoard(bool caret) {
  static bool lastCaret = false;
  if (!boardDirty && caret == lastCaret) return;
  // Leaving before boardDirty is cleared keeps the redraw pending until the target exists.
  if (boardRT.id == 0) return;  // no target: drawing would land on the screen
  boardDirty = false;
  lastCaret = caret;
  const float W = (float)boardRT.texture.width, H = (float)boardRT.texture.height;
  BoardLayout lay = LayOutBoard(boardText, W, H, ChalkWidth);
  BeginTextureMode(boardRT);
  ClearBackground(C(34, 72, 54));
  // Coverage adds to the alpha instead of squaring it, so the board stays opaque.
  rlSetBlendFactorsSeparate(RL_SRC_ALPHA, RL_ONE_MINUS_SRC_ALPHA, RL_ONE, RL_ONE_MINUS_SRC_ALPHA, RL_FUNC_ADD,
                            RL_FUNC_ADD);
  // The factors have to be set before this mode is chosen. Over an opaque board, a half-covered
  // pixel gets alpha 0.5 + 0.5 = 1, where plain alpha blending would give 0.25 + 0.5 = 0.75.
  BeginBlendMode(BLEND_CUSTOM_SEPARATE);
  for (int k = 0; k < 40; k++) {
    // Smudges 0 and 1 share a height, since both hash 16; smudge 2 hashes 29, and each later one
    // adds 13.
    Vector2 at{W * BoardHash(7.0f * k), H * BoardHash(16.0f + 13.0f * (k > 1 ? k - 1 : 0))};
    DrawCircleV(at, 20 + 60 * BoardHash((float)k), C(255, 255, 255, 7));
  }
  for (const WrapLine& l : lay.lines) DrawTextEx(fontChalk, l.text.c_str(), {BOARD_X, l.y}, BOARD_PX, BOARD_SPACING, CHALK);
  if (caret && lay.caretOnBoard) DrawRectangle(lay.caretX, lay.caretY, 4, 50, C(240, 240, 228, 200));
  EndBlendMode();
  EndTextureMode();
}

// ---- Desk stations, drawn in the workshop desk's coordinates ----

static void Desk() {
  gMat = MAT_PAINTED;
  DrawBox(V(10, 0.76f, -22), V(2.4f, 0.04f, 1), C(200, 200, 205));
  gMat = MAT_METAL;
  for (float x : {8.9f, 11.1f})
    for (float z : {-22.4f, -21.6f}) DrawBox(V(x, 0.37f, z), V(0.05f, 0.74f, 0.05f), C(50, 52, 58));
}

static void Monitor(int i) {
  gMat = 0;
  DrawBox(V(10, 0.79f, -22.25f), V(0.35f, 0.02f, 0.25f), C(30, 30, 34));
  DrawBox(V(10, 1, -22.32f), V(0.06f, 0.4f, 0.05f), C(40, 40, 45));
  DrawBox(V(10, 1.27f, -22.25f), V(1.1f, 0.66f, 0.05f), C(20, 20, 24));
  DrawBox(V(10, 1.27f, -22.31f), V(0.6f, 0.4f, 0.08f), C(28, 28, 32));
  // The casing's front is at z -22.225, so the picture sits 0.001 before it and the two surfaces
  // don't flicker. The size 1.04 x 0.585 keeps the 16:9 shape of the 640x360 targets.
  const Vector3 screen = V(10, 1.28f, -22.224f);
  switch (StationScreen(i)) {
    case StationPicture::GiantComputer: DrawLabel(screenRT, screen, V(0, 0, 1), 1.04f, 0.585f, true); break;
    case StationPicture::ClassDesks: DrawLabel(smallRT, screen, V(0, 0, 1), 1.04f, 0.585f, true); break;
    case StationPicture::DarkPane: DrawBox(screen, V(1.04f, 0.585f, 0.002f), C(8, 8, 10), true); break;
  }
  DrawBox(V(10.48f, 0.96f, -22.224f), V(0.02f, 0.01f, 0.01f), StationLedBlue(i) ? C(80, 200, 255) : C(200, 120, 40),
          true);
}

static void KeyboardAndMouse(bool on) {
  DrawBox(V(10, 0.79f, -21.72f), V(0.9f, 0.03f, 0.3f), C(35, 35, 40));
  const Color KEY = C(70, 70, 78);
  for (int r = 0; r < 5; r++)
    for (int c = 0; c < 15; c++) {
      Vector3 at = V(9.6f + 0.057f * c, 0.81f, -21.84f + 0.057f * r);
      // The hue moves by 20 for each column and 10 for each row, so the colours run diagonally,
      // and the time term carries them across the keys.
      if (on)
        DrawBox(at, V(0.045f, 0.015f, 0.045f), Hsv(20.0f * c + 10.0f * r + 60 * Now()), true);
      else
        DrawBox(at, V(0.045f, 0.015f, 0.045f), KEY);
    }
  DrawBox(V(10.4f, 0.81f, -21.6f), V(0.3f, 0.015f, 0.045f), KEY);
  DrawBox(V(10.85f, 0.782f, -21.72f), V(0.35f, 0.005f, 0.3f), C(30, 30, 60));
  DrawBox(V(10.85f, 0.8f, -21.72f), V(0.07f, 0.035f, 0.11f), C(45, 45, 50));
}

static void SpeakersAndLamp() {
  for (float x : {9.25f, 10.75f}) {
    DrawBox(V(x, 0.93f, -22.3f), V(0.18f, 0.3f, 0.18f), C(30, 30, 34));
    Cyl(V(x, 0.95f, -22.2f), V(x, 0.95f, -22.205f), 0.06f, 12, C(70, 70, 80));
  }
  // When the model is drawn the lamp is done; otherwise it is built below from a foot, two arm
  // pieces and a cone for the shade.
  if (DrawMdl(Mdl::DeskLamp, V(11, 0.78f, -22.3f), 0.55f, 210)) return;
  const Color LAMP = C(40, 40, 45);
  Cyl(V(11, 0.78f, -22.3f), V(11, 0.8f, -22.3f), 0.1f, 12, LAMP);
  Cyl(V(11, 0.8f, -22.3f), V(10.95f, 1.3f, -22.2f), 0.015f, 6, LAMP);
  Cyl(V(10.95f, 1.3f, -22.2f), V(10.75f, 1.35f, -21.95f), 0.015f, 6, LAMP);
  DrawCylinderEx(V(10.75f, 1.35f, -21.95f), V(10.72f, 1.25f, -21.9f), 0.02f, 0.08f, 12, Mul(LAMP, 1));
}

static void Chair() {
  gMat = MAT_FABRIC;
  if (!DrawMdl(Mdl::Chair, V(10, 0, -20.75f), 1.1f, 180)) {
    DrawBox(V(10, 0.5f, -20.8f), V(0.55f, 0.08f, 0.55f), C(30, 60, 120));
    DrawBox(V(10, 0.95f, -20.55f), V(0.55f, 0.7f, 0.07f), C(30, 60, 120));
    gMat = MAT_METAL;
    const Color STEEL = C(60, 60, 65);
    Cyl(V(10, 0.12f, -20.8f), V(10, 0.46f, -20.8f), 0.03f, 8, STEEL);
    for (int k = 0; k < 5; k++) {
      // Each of the five feet gets its own matrix, turned a further 72 degrees. Without the push
      // and pop the turns would add up.
      rlPushMatrix();
      rlTranslatef(10, 0.1f, -20.8f);
      rlRotatef(72.0f * k, 0, 1, 0);
      DrawBox(V(0, 0, 0.18f), V(0.05f, 0.04f, 0.36f), STEEL);
      DrawSphereEx(V(0, -0.05f, 0.34f), 0.04f, 6, 6, Mul(C(20, 20, 20), 1));
      rlPopMatrix();
    }
  }
  // Station 0 draws its cable straight after the chair and sets no material itself, so fabric or
  // metal would carry over.
  gMat = 0;
}

static void Tower(int i, bool on) {
  gMat = MAT_PAINTED;
  DrawBox(V(11.55f, 0.45f, -22.1f), V(0.35f, 0.9f, 0.8f), C(45, 48, 56));
  gMat = 0;
  for (int k = 0; k < 6; k++) DrawBox(V(11.55f, 0.15f + 0.08f * k, -21.699f), V(0.25f, 0.025f, 0.005f), C(28, 30, 36));
  Cyl(V(11.55f, 0.72f, -21.7f), V(11.55f, 0.72f, -21.67f), 0.05f, 16, C(190, 190, 200));
  DrawBox(V(11.55f, 0.63f, -21.698f), V(0.08f, 0.015f, 0.005f), on ? C(60, 255, 90) : C(40, 40, 40), true);
  // The side panel's hue starts 30 further on for each desk, so the twelve towers show different
  // colours at the same moment.
  if (on)
    DrawBox(V(11.7253f, 0.45f, -22.1f), V(0.004f, 0.8f, 0.7f), Hsv(30.0f * i + 60 * Now()), true);
  else
    DrawBox(V(11.7253f, 0.45f, -22.1f), V(0.004f, 0.8f, 0.7f), C(60, 62, 70));
  DrawLabel(lblCase, V(11.55f, 0.81f, -21.698f), V(0, 0, 1), 0.28f, 0.07f, false);
  Cable({V(11.4f, 0.6f, -22.45f), V(10.2f, 0.78f, -22.4f)}, 0.012f, C(20, 20, 22));
  DrawBox(V(10, 1.7f, -22.26f), V(0.34f, 0.15f, 0.02f), C(30, 30, 36));
  DrawLabel(lblNum[i], V(10, 1.7f, -22.248f), V(0, 0, 1), 0.3f, 0.12f, false);
}

static void Mug(int i, Vector2 at) {
  // Works from the station's centre in world coordinates, which is why DrawStation calls it after
  // popping its matrix.
  float X = at.x - 1.05f, Z = at.y + 0.2f;
  const Color CHINA = C(230, 230, 235);
  Cyl(V(X, 0.78f, Z), V(X, 0.92f, Z), 0.05f, 12, CHINA);
  DrawBox(V(X - 0.06f, 0.85f, Z), V(0.03f, 0.08f, 0.02f), CHINA);
  bool full = i >= 0 && i < DESKS && cupFull[i];
  DrawCylinderEx(V(X, 0.921f, Z), V(X, 0.923f, Z), 0.044f, 0.044f, 12, Mul(full ? C(105, 60, 30) : C(60, 60, 64), 1));
  if (!full) return;
  for (int k = 0; k < 3; k++) {
    // Each puff's w runs from 0 to 1 and starts again, a third apart from the next. Meanwhile the
    // puff rises 0.25, grows from 0.02 to 0.05 and fades from alpha 90 to 0.
    float w = Fract(0.6 * gTime + 0.33 * k);
    DrawSphereEx(V(X + 0.02f * std::sin(6 * w + k), 0.95f + 0.25f * w, Z), 0.02f + 0.03f * w, 6, 6,
                 C(255, 255, 255, (unsigned char)(int)((1 - w) * 90)));
  }
}

void DrawStation(int i) {
  // Monitor and Tower index by i further down, so the range is settled here, before the matrix is
  // pushed.
  if (i < 0 || i >= DESKS) return;
  Vector2 c = StationCentre(i);
  bool on = StationOn(i);
  rlPushMatrix();
  // The parts are written round (10, -22), so this shift brings that point to the station's
  // centre.
  rlTranslatef(c.x - 10, 0, c.y + 22);
  Desk();
  Monitor(i);
  KeyboardAndMouse(on);
  SpeakersAndLamp();
  Chair();
  if (i >= 1)
    Tower(i, on);
  else
    Cable({V(9.8f, 0.78f, -22.4f), V(9.8f, 0.03f, -22.6f), V(3, 0.03f, -12), V(2.6f, 0.03f, -8.4f),
           V(2.6f, 1.6f, -8.05f)},
          0.03f, C(20, 20, 22));
  rlPopMatrix();
  Mug(i, c);
  gMat = 0;
}

// ---- The classroom ----

static void Chalkboard(bool shadowPass) {
  gMat = MAT_WOOD;
  const Color FRAME = C(105, 72, 44);
  DrawBox(V(0, 2.9f, 29.91f), V(10.4f, 3.8f, 0.12f), FRAME);
  DrawBox(V(0, 1.03f, 29.75f), V(8, 0.05f, 0.22f), FRAME);
  gMat = 0;
  // The shadow pass needs only the frame and the ledge; the picture, chalk and eraser are left
  // out.
  if (shadowPass) return;
  DrawLabel(boardRT, V(0, 2.9f, 29.845f), V(0, 0, -1), 10, 3.4f, false);
  for (int k = 0; k < 3; k++) DrawBox(V(-2 + 0.25f * k, 1.07f, 29.73f), V(0.12f, 0.03f, 0.03f), C(245, 245, 240));
  DrawBox(V(-1.25f, 1.07f, 29.73f), V(0.12f, 0.03f, 0.03f), C(240, 200, 200));
  DrawBox(V(1.5f, 1.09f, 29.73f), V(0.3f, 0.07f, 0.12f), C(60, 60, 70));
}

static void TeachersCorner() {
  gMat = MAT_WOOD;
  DrawBox(V(4, 0.77f, 27.6f), V(2, 0.06f, 0.8f), C(140, 98, 60));
  const Color SIDE = C(120, 84, 52);
  DrawBox(V(4, 0.4f, 27.95f), V(1.9f, 0.7f, 0.04f), SIDE);
  for (float x : {3.08f, 4.92f}) DrawBox(V(x, 0.37f, 27.6f), V(0.08f, 0.74f, 0.74f), SIDE);
  gMat = 0;
  Cyl(V(4.6f, 0.8f, 27.6f), V(4.6f, 0.86f, 27.6f), 0.09f, 12, C(60, 50, 40));
  DrawSphereEx(V(4.6f, 1.08f, 27.6f), 0.2f, 16, 16, Mul(C(60, 120, 200), 1));
  DrawBox(V(3.4f, 0.84f, 27.5f), V(0.4f, 0.08f, 0.3f), C(160, 40, 40));
  DrawBox(V(3.42f, 0.92f, 27.5f), V(0.36f, 0.07f, 0.28f), C(40, 100, 60));
  if (!DrawMdl(Mdl::SchoolChair, V(4, 0, 28.5f), 0.85f, 180)) DrawBox(V(4, 0.45f, 28.5f), V(0.45f, 0.06f, 0.45f), SIDE);
}

static void NotebookAndPen(float x, float z) {
  // The layers rest on each other: desk top at 0.78, cover up to 0.792, pages up to 0.796, ruled
  // lines up to 0.797. Moving one means moving those above it.
  DrawBox(V(x - 0.12f, 0.786f, z + 0.02f), V(0.4f, 0.012f, 0.28f), C(40, 80, 170));
  for (float px : {x - 0.12f - 0.095f, x - 0.12f + 0.095f}) {
    DrawBox(V(px, 0.794f, z + 0.02f), V(0.18f, 0.004f, 0.26f), C(248, 246, 238));
    for (int j = 0; j < 7; j++) DrawBox(V(px, 0.7965f, z - 0.08f + 0.032f * j), V(0.16f, 0.001f, 0.003f), C(150, 170, 220));
  }
  Cyl(V(x + 0.16f, 0.792f, z - 0.08f), V(x + 0.3f, 0.792f, z + 0.06f), 0.008f, 8, C(30, 70, 200));
  Cyl(V(x + 0.3f, 0.792f, z + 0.06f), V(x + 0.315f, 0.792f, z + 0.075f), 0.004f, 6, C(200, 200, 205));
  Cyl(V(x + 0.15f, 0.792f, z - 0.09f), V(x + 0.19f, 0.792f, z - 0.05f), 0.0095f, 8, C(20, 20, 30));
}

static void SchoolDesk(int k, bool shadowPass) {
  Vector2 c = SchoolDeskCentre(k);
  float x = c.x, z = c.y;
  const Color PINE = C(180, 140, 90);
  // Desk and chair fall back separately, so a missing chair model still leaves the desk model in
  // use.
  if (!DrawMdl(Mdl::SchoolDesk, V(x, 0, z), 0.78f, 0)) {
    gMat = MAT_WOOD;
    DrawBox(V(x, 0.76f, z), V(1.2f, 0.04f, 0.6f), PINE);
    gMat = MAT_METAL;
    for (float dx : {-0.55f, 0.55f}) DrawBox(V(x + dx, 0.37f, z), V(0.05f, 0.74f, 0.5f), C(70, 74, 84));
  }
  if (!DrawMdl(Mdl::SchoolChair, V(x, 0, z - 0.62f), 0.85f, 0)) {
    gMat = MAT_WOOD;
    DrawBox(V(x, 0.45f, z - 0.62f), V(0.42f, 0.04f, 0.4f), PINE);
    DrawBox(V(x, 0.68f, z - 0.84f), V(0.42f, 0.4f, 0.04f), PINE);
  }
  gMat = 0;
  if (!shadowPass) NotebookAndPen(x, z);
}

void DrawClassroom(bool shadowPass) {
  Chalkboard(shadowPass);
  TeachersCorner();
  for (int k = 0; k < 12; k++) SchoolDesk(k, shadowPass);
  // Flat shadows stand in only when real ones are off. They sit 0.2 towards the chair, so one
  // patch covers both desk and chair.
  if (!gRealShadows && !shadowPass)
    for (int k = 0; k < 12; k++) {
      Vector2 c = SchoolDeskCentre(k);
      DrawShadow(c.x, c.y - 0.2f, 1.3f, 1.3f, 60);
    }
  gMat = 0;
}
