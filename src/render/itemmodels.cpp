// Procedural models of the 22 items (tools in world units along +z, computer parts in case
// units), the extinguisher model, and the items lying in the workshop.
#include "render/itemmodels.h"
#include <cmath>
#include "core/items.h"
#include "core/screen.h"
#include "raymath.h"
#include "render/labels.h"
#include "render/models.h"
#include "render/prims.h"
#include "rlgl.h"

namespace {
// Builds the item models from boxes, cylinders and labels around a local origin, so that the
// caller's matrix decides where they stand and how big they are. DrawItemModel is the single way
// in for items: it picks the builder by id, starts it with material 0 and restores gMat
// afterwards, so a builder may change gMat freely. DrawWorldItems places the items lying about and
// calls it, as the case and hand drawing do. Four tools try DrawMdlItem first and use their
// builder when that returns false. Fan angles and lights come in as arguments, while the cycling
// colours read gTime.
constexpr int MAT_METAL = 3, MAT_PAINTED = 6;
constexpr Color PIN_GOLD{212, 175, 55, 255};
constexpr Color SLOT_BLACK{25, 25, 28, 255};
constexpr Color FRAME{30, 30, 34, 255};

Vector3 V(float x, float y, float z) { return {x, y, z}; }
Color C(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) { return {r, g, b, a}; }
}  // namespace

// The fmod brings a hue that grows with time back into one circle: 400 becomes 40. It keeps the
// sign, so a negative angle stays negative.
Color Hsv(float deg) { return ColorFromHSV(std::fmod(deg, 360.0f), 0.75f, 1); }

// A tapered cylinder with radius r1 at a and r2 at b. Equal radii make it a plain one, as the
// extinguisher uses it.
void Cone(Vector3 a, Vector3 b, float r1, float r2, int sides, Color c) {
  DrawCylinderEx(a, b, r1, r2, sides, Mul(c, 1));
}

// The colour goes to raylib unchanged, without the Mul that Cone applies, so a caller's special
// alpha arrives as given.
void Wires(Vector3 a, Vector3 b, float r, int sides, Color c) { DrawCylinderWiresEx(a, b, r, r, sides, c); }

// One full circle takes 6 units of gTime, the pace of the case lights. The offset keeps parts
// apart in colour at the same moment, and Hsv does the wrapping.
static float Hue(float offset) { return 60 * (float)gTime + offset; }

// Stands on base and faces along f, which must be horizontal and of length 1: the offsets are
// multiples of it, and a vertical f would leave no sideways direction. Callers that draw their own
// hose pass false.
void DrawExtinguisherUpright(Vector3 base, Vector3 f, bool hose) {
  int saved = gMat;
  // The sideways direction, square to f: a facing of (1, 0, 0) gives (0, 0, -1).
  Vector3 s{f.z, 0, -f.x};
  auto at = [&](float up) { return Vector3Add(base, V(0, up, 0)); };
  auto along = [&](Vector3 p, Vector3 dir, float k) { return Vector3Add(p, Vector3Scale(dir, k)); };
  // Boxes here are sized along the axes, so the facing chooses which side is long. With f = (1, 0,
  // 0) the label stripe is 0.012 in x and 0.112 in z, thin toward the viewer. The fit is exact for
  // facings along x or z.
  float ax = std::fabs(f.x), az = std::fabs(f.z);
  const Color BODY_RED = C(205, 28, 26), DARK = C(28, 28, 30), STEEL = C(175, 178, 186);
  gMat = MAT_PAINTED;
  Cyl(at(0.02f), at(0.5f), 0.13f, 18, BODY_RED);
  // The dome is a whole sphere whose lower half is hidden in the body. Its top is at 0.63.
  DrawSphereEx(at(0.5f), 0.13f, 10, 18, Mul(BODY_RED, 0.95f));
  Cyl(base, at(0.03f), 0.135f, 18, DARK);
  gMat = 0;
  // The paper label is a sleeve 0.0025 wider than the body, so that it isn't swallowed by it.
  Cone(at(0.2f), at(0.36f), 0.1325f, 0.1325f, 18, Mul(C(235, 232, 222), 0.95f));
  DrawBox(along(at(0.315f), f, 0.133f), V(0.1f * az + 0.012f, 0.025f, 0.1f * ax + 0.012f), BODY_RED);
  DrawBox(along(at(0.26f), f, 0.133f), V(0.08f * az + 0.01f, 0.012f, 0.08f * ax + 0.01f), C(60, 60, 60));
  // Heights from here on are over the body's top.
  const float t = 0.5f;
  gMat = MAT_METAL;
  // The neck starts at 0.6, a little inside the dome, so no gap shows at the joint.
  Cyl(at(t + 0.1f), at(t + 0.17f), 0.035f, 10, STEEL);
  DrawBox(at(t + 0.19f), V(0.07f, 0.05f, 0.07f), DARK);
  // Two levers, long along f and set back from the neck, the lower one dark and the upper one
  // steel.
  DrawBox(along(at(t + 0.22f), f, -0.07f), V(0.16f * ax + 0.03f, 0.018f, 0.16f * az + 0.03f), DARK);
  DrawBox(along(at(t + 0.25f), f, -0.06f), V(0.15f * ax + 0.028f, 0.014f, 0.15f * az + 0.028f), STEEL);
  Cone(along(at(t + 0.25f), s, 0.045f), along(at(t + 0.2f), s, 0.045f), 0.006f, 0.006f, 6, C(230, 200, 40));
  // The dial is stacked outward along f: rim up to 0.02, face up to 0.022, then the needle with
  // its tip at 0.024. Equal depths would make the layers flicker.
  Vector3 g = along(at(t + 0.18f), f, 0.05f);
  Cone(g, along(g, f, 0.02f), 0.03f, 0.03f, 14, STEEL);
  gMat = 0;
  Cone(along(g, f, 0.02f), along(g, f, 0.022f), 0.025f, 0.025f, 14, C(245, 245, 240));
  Vector3 tip = Vector3Add(along(along(g, f, 0.024f), s, 0.008f), V(0, 0.015f, 0));
  Cone(along(g, f, 0.022f), tip, 0.003f, 0.003f, 4, C(30, 140, 40));
  // The hose hangs at the side, up to 0.17 from the axis and so clear of the body's 0.13, and ends
  // in a widening horn.
  if (hose) {
    Cable({along(at(0.67f), s, 0.05f), along(at(0.62f), s, 0.13f), along(at(0.4f), s, 0.17f), along(at(0.15f), s, 0.16f)},
          0.016f, DARK);
    Cone(along(at(0.15f), s, 0.16f), along(at(0.06f), s, 0.16f), 0.022f, 0.04f, 10, DARK);
  }
  gMat = saved;
}

// Tools: world units, lying along +z.

static void Screwdriver1() {
  // The handle ends and the shaft begins at z = 0, and the dark band is 0.003 wider than the
  // handle so that it shows.
  Cyl(V(0, 0, -0.25f), V(0, 0, 0), 0.036f, 10, C(210, 40, 40));
  Cyl(V(0, 0, -0.12f), V(0, 0, -0.09f), 0.039f, 10, C(30, 30, 30));
  Cyl(V(0, 0, 0), V(0, 0, 0.24f), 0.011f, 8, C(200, 200, 205));
  DrawBox(V(0, 0, 0.245f), V(0.03f, 0.006f, 0.02f), C(80, 80, 85));
}

// Sets metal without restoring it, which is left to DrawItemModel. The two jaws stand 0.06 apart
// on the crossbar.
static void Wrench1() {
  const Color K = C(170, 175, 185);
  gMat = MAT_METAL;
  DrawBox(V(0, 0, -0.02f), V(0.05f, 0.02f, 0.34f), K);
  DrawBox(V(0, 0, 0.16f), V(0.12f, 0.022f, 0.035f), K);
  DrawBox(V(-0.045f, 0, 0.2f), V(0.03f, 0.022f, 0.08f), K);
  DrawBox(V(0.045f, 0, 0.2f), V(0.03f, 0.022f, 0.08f), K);
  Cyl(V(0, -0.011f, -0.2f), V(0, 0.011f, -0.2f), 0.045f, 12, K);
}

static void HexKey1() {
  gMat = MAT_METAL;
  // Six sides make the hexagonal bar. The short arm lies at z = -0.15 and its radius overlaps the
  // end of the long one, which closes the corner.
  Cyl(V(0, 0, -0.14f), V(0, 0, 0.17f), 0.013f, 6, C(60, 60, 70));
  Cyl(V(0, 0, -0.15f), V(0.13f, 0, -0.15f), 0.013f, 6, C(60, 60, 70));
}

// Lies with its display toward +y; HeldItemFrame tilts it to face the eye. The probes trail off
// toward -z.
static void Multimeter1() {
  DrawBox(V(0, 0, 0), V(0.2f, 0.06f, 0.32f), C(240, 190, 30));
  DrawBox(V(0, 0.031f, 0.07f), V(0.15f, 0.006f, 0.1f), C(140, 180, 140));
  Cyl(V(0, 0.03f, -0.06f), V(0, 0.045f, -0.06f), 0.045f, 12, C(30, 30, 30));
  Cyl(V(-0.05f, 0, -0.16f), V(-0.07f, -0.02f, -0.3f), 0.008f, 6, C(200, 30, 30));
  Cyl(V(0.05f, 0, -0.16f), V(0.07f, -0.02f, -0.3f), 0.008f, 6, C(30, 30, 30));
}

static void Tazler1() {
  DrawBox(V(0, 0, 0), V(0.14f, 0.05f, 0.18f), C(60, 64, 80));
  DrawBox(V(0, 0.027f, 0.01f), V(0.11f, 0.005f, 0.12f), C(90, 220, 255), true);
  DrawBox(V(0, 0.03f, -0.07f), V(0.06f, 0.01f, 0.02f), C(255, 200, 60), true);
  Cyl(V(0.05f, 0.02f, 0.09f), V(0.05f, 0.02f, 0.16f), 0.008f, 6, C(200, 200, 210));
  Cyl(V(-0.05f, 0.02f, 0.09f), V(-0.05f, 0.02f, 0.14f), 0.008f, 6, C(200, 200, 210));
}

static void Tweezers1() {
  const Color K = C(200, 200, 210);
  // The arms are 0.024 apart between centres, and the block at the back bridges them.
  DrawBox(V(0.012f, 0, 0), V(0.006f, 0.012f, 0.22f), K);
  DrawBox(V(-0.012f, 0, 0), V(0.006f, 0.012f, 0.22f), K);
  DrawBox(V(0, 0, -0.1f), V(0.03f, 0.014f, 0.03f), K);
}

static void Brush1() {
  Cyl(V(0, 0, -0.18f), V(0, 0, 0.08f), 0.014f, 8, C(160, 110, 60));
  DrawBox(V(0, 0, 0.1f), V(0.05f, 0.02f, 0.04f), C(190, 190, 200));
  DrawBox(V(0, 0, 0.16f), V(0.055f, 0.016f, 0.09f), C(240, 220, 170));
}

static void Paste1() {
  Cone(V(0, 0, -0.1f), V(0, 0, 0.06f), 0.03f, 0.022f, 12, C(200, 200, 210));
  DrawBox(V(0, 0, -0.105f), V(0.066f, 0.01f, 0.012f), C(170, 170, 180));
  Cyl(V(0, 0, 0.06f), V(0, 0, 0.1f), 0.012f, 8, C(230, 110, 30));
}

// lit changes just the lens: on, it gets a bright colour that skips Mul; off, a grey one that goes
// through it.
static void Flashlight1(bool lit) {
  Cyl(V(0, 0, -0.15f), V(0, 0, 0.08f), 0.025f, 12, C(40, 40, 50));
  Cone(V(0, 0, 0.08f), V(0, 0, 0.15f), 0.025f, 0.04f, 12, C(60, 60, 70));
  Color lens = lit ? C(255, 250, 200) : Mul(C(180, 190, 200), 1);
  // The lens disc sticks out 0.002 beyond the rim of the head, so it isn't hidden by the head's
  // end.
  DrawCylinderEx(V(0, 0, 0.149f), V(0, 0, 0.152f), 0.036f, 0.036f, 12, lens);
  DrawBox(V(0, 0.027f, -0.02f), V(0.015f, 0.01f, 0.03f), C(220, 60, 50));
}

// The quarter turn about x lays the upright model along +z like the other tools, and its facing of
// -z becomes up. Base at -0.36 puts the middle of its length near the origin.
static void Extinguisher1() {
  rlPushMatrix();
  rlRotatef(90, 1, 0, 0);
  DrawExtinguisherUpright(V(0, -0.36f, 0), V(0, 0, -1), true);
  rlPopMatrix();
}

// Computer parts: case units, x out of the motherboard toward the open side.

static void SideCover1(bool loose) {
  const Color BAR = C(70, 76, 88), TRIM = C(50, 55, 65);
  gMat = MAT_PAINTED;
  DrawBox(V(0, 3.4f, 0), V(0.1f, 1, 7.8f), BAR);
  DrawBox(V(0, -3.4f, 0), V(0.1f, 1, 7.8f), BAR);
  DrawBox(V(0, 0, -3.4f), V(0.1f, 5.8f, 1), BAR);
  DrawBox(V(0, 0, 3.4f), V(0.1f, 5.8f, 1), BAR);
  DrawBox(V(0.055f, 3, 0), V(0.01f, 0.06f, 7), TRIM);
  DrawBox(V(0.055f, -3, 0), V(0.01f, 0.06f, 7), TRIM);
  // Only a loose cover draws its pane here, last so that it blends over the frame. For an
  // installed one CaseOverlays draws a pane of the same size.
  if (loose) DrawBox(V(0, 0, 0), V(0.04f, 5.8f, 5.8f), C(150, 200, 255, 60));
}

// Layers are told apart by x: the board's face is at 0.05, the traces end at 0.053 and components
// rise from there. New details need an x of their own to stay visible.
static void Motherboard1() {
  DrawBox(V(0, 0, 0), V(0.1f, 5, 6), C(28, 75, 48));
  for (int l = 0; l < 8; l++) DrawBox(V(0.051f, 0.58f * l - 2.05f, 0), V(0.004f, 0.015f, 5.4f), C(60, 125, 85));
  for (int m = 0; m < 6; m++) DrawBox(V(0.051f, 0, 0.9f * m - 2.4f), V(0.004f, 4.6f, 0.012f), C(55, 115, 80));
  DrawBox(V(0.06f, 0.9f, 0.6f), V(0.03f, 0.8f, 0.8f), C(175, 175, 180));
  // A grid of 7 by 7 contacts with a pitch of 0.09, centred on the socket at y = 0.9, z = 0.6:
  // 0.63 + 3 x 0.09 = 0.9.
  for (int k = 0; k < 7; k++)
    for (int m = 0; m < 7; m++) DrawBox(V(0.076f, 0.63f + 0.09f * k, 0.33f + 0.09f * m), V(0.004f, 0.03f, 0.03f), PIN_GOLD);
  for (int m = 0; m < 4; m++) {
    // The slots follow the shared RAM_SLOT_Z table, shifted by 0.2, so slot and clips move
    // together if the table changes.
    float z = RAM_SLOT_Z[m] - 0.2f;
    DrawBox(V(0.08f, 0.9f, z), V(0.06f, 1.7f, 0.1f), SLOT_BLACK);
    // The clips sit on the two ends of the slot, which runs from y = 0.05 to 1.75.
    DrawBox(V(0.1f, 1.77f, z), V(0.08f, 0.06f, 0.11f), C(230, 230, 235));
    DrawBox(V(0.1f, 0.03f, z), V(0.08f, 0.06f, 0.11f), C(230, 230, 235));
  }
  DrawBox(V(0.08f, -1.4f, 0.7f), V(0.06f, 0.15f, 3), SLOT_BLACK);
  // The inner strip is 0.002 higher than the slot around it, just enough to be seen.
  DrawBox(V(0.081f, -1.4f, 0.7f), V(0.062f, 0.03f, 2.9f), C(150, 150, 158));
  DrawBox(V(0.08f, -2.1f, 1.7f), V(0.06f, 0.12f, 1), SLOT_BLACK);
  DrawBox(V(0.06f, -0.4f, -1.32f), V(0.03f, 0.3f, 0.1f), SLOT_BLACK);
  Cyl(V(0.05f, -0.4f, -2.2f), V(0.065f, -0.4f, -2.2f), 0.05f, 8, C(200, 180, 60));
  Cyl(V(0.05f, -2.2f, -1), V(0.065f, -2.2f, -1), 0.13f, 20, C(150, 150, 155));
  DrawBox(V(0.08f, -1.8f, -2), V(0.15f, 0.6f, 0.6f), C(130, 135, 145));
  for (int m = 0; m < 5; m++) DrawBox(V(0.16f, 0.12f * m - 2.04f, -2), V(0.02f, 0.05f, 0.6f), C(90, 95, 105));
  DrawBox(V(0.15f, 2.05f, 0.6f), V(0.2f, 0.35f, 1.4f), C(70, 72, 82));
  DrawBox(V(0.15f, 0.9f, 1.65f), V(0.2f, 1.2f, 0.3f), C(70, 72, 82));
  // Ribs from x = 0.25, the top of the block beneath them, to 0.26.
  for (int m = 0; m < 5; m++) DrawBox(V(0.255f, 1.9f + 0.075f * m, 0.6f), V(0.01f, 0.03f, 1.4f), C(45, 47, 55));
  for (int m = 0; m < 5; m++) {
    float z = -0.5f - 0.25f * m;
    Cyl(V(0.05f, 2.32f, z), V(0.2f, 2.32f, z), 0.06f, 10, C(40, 40, 60));
  }
  DrawBox(V(0.1f, 2.2f, 1.7f), V(0.12f, 0.15f, 0.35f), SLOT_BLACK);
  DrawBox(V(0.1f, 0.9f, -2.6f), V(0.12f, 0.9f, 0.2f), SLOT_BLACK);
  DrawBox(V(0.08f, -1.9f, -2.75f), V(0.06f, 0.12f, 0.14f), C(30, 30, 90));
  DrawBox(V(0.08f, -1.68f, -2.75f), V(0.06f, 0.12f, 0.14f), C(30, 30, 90));
  DrawBox(V(0.18f, 1.4f, 2.92f), V(0.26f, 1.6f, 0.12f), C(150, 150, 158));
  for (int m = 0; m < 4; m++)
    DrawBox(V(0.18f, 0.8f + 0.35f * m, 2.99f), V(0.14f, 0.16f, 0.02f), (m % 2) ? C(40, 90, 200) : SLOT_BLACK);
  // Drawn at 0.0555, just over the traces.
  DrawLabel(lblMb, V(0.0555f, -0.85f, -1.1f), V(1, 0, 0), 1.6f, 0.2f, false);
}

// The contacts are on the -x side toward the board. The lid ends at x = 0.04, and the label floats
// 0.0005 above it.
static void Cpu1() {
  DrawBox(V(0, 0, 0), V(0.03f, 0.6f, 0.6f), C(30, 110, 60));
  DrawBox(V(-0.016f, 0, 0), V(0.002f, 0.56f, 0.56f), PIN_GOLD);
  DrawBox(V(0.025f, 0, 0), V(0.03f, 0.46f, 0.46f), C(200, 200, 205));
  DrawLabel(lblCpu, V(0.0405f, 0, 0), V(1, 0, 0), 0.42f, 0.42f, false);
}

// From the board outward: base plate, fins crossed by the pipes, then the fan. Its blades turn
// about x by angle, in degrees.
static void Cooler1(float angle, bool powered) {
  const Color COPPER = C(184, 115, 51);
  gMat = MAT_METAL;
  DrawBox(V(-0.45f, 0, 0), V(0.1f, 1.3f, 1.3f), COPPER);
  // Nine fins from y = -0.6 to 0.6, each 0.05 thick, with gaps of 0.1 between them.
  for (int j = 0; j < 9; j++) DrawBox(V(-0.05f, 0.15f * j - 0.6f, 0), V(0.7f, 0.05f, 1.3f), C(190, 195, 200));
  static const float PIPE_Z[4] = {-0.45f, -0.15f, 0.15f, 0.45f};
  for (float z : PIPE_Z) Cyl(V(-0.2f, -0.65f, z), V(-0.2f, 0.65f, z), 0.045f, 8, COPPER);
  DrawBox(V(0.45f, 0.62f, 0), V(0.1f, 0.16f, 1.4f), FRAME);
  DrawBox(V(0.45f, -0.62f, 0), V(0.1f, 0.16f, 1.4f), FRAME);
  DrawBox(V(0.45f, 0, 0.62f), V(0.1f, 1.08f, 0.16f), FRAME);
  DrawBox(V(0.45f, 0, -0.62f), V(0.1f, 1.08f, 0.16f), FRAME);
  for (int k = 0; k < 7; k++) {
    rlPushMatrix();
    rlTranslatef(0.45f, 0, 0);
    // Seven blades at 360 / 7 degrees. The push and pop for each one keep the turns from adding
    // up.
    rlRotatef(angle + 51.42857f * k, 1, 0, 0);
    // The blade runs from 0.09 to 0.51 out from the axis: its root is hidden in the hub of radius
    // 0.14 and its tip clears the frame at 0.54.
    DrawBox(V(0, 0.3f, 0.04f), V(0.03f, 0.42f, 0.16f), C(60, 130, 220));
    rlPopMatrix();
  }
  Cyl(V(0.4f, 0, 0), V(0.52f, 0, 0), 0.14f, 16, SLOT_BLACK);
  // The light ring exists only while powered, unlike that of the case fan, which turns grey.
  if (powered) Wires(V(0.5f, 0, 0), V(0.51f, 0, 0), 0.53f, 24, Hsv(Hue(0)));
}

static void Ram1(bool powered) {
  DrawBox(V(0, 0, 0), V(0.4f, 1.6f, 0.04f), C(20, 110, 50));
  DrawBox(V(0.04f, 0, 0), V(0.32f, 1.5f, 0.1f), C(45, 45, 52));
  DrawBox(V(0.04f, 0.2f, 0.051f), V(0.2f, 0.9f, 0.004f), C(150, 150, 160));
  // The gold edge is on the -x side, toward the board, and the light strip on the opposite one.
  DrawBox(V(-0.17f, 0, 0), V(0.06f, 1.5f, 0.045f), PIN_GOLD);
  if (powered)
    DrawBox(V(0.17f, 0, 0), V(0.06f, 1.5f, 0.06f), Hsv(Hue(90)), true);
  else
    DrawBox(V(0.17f, 0, 0), V(0.06f, 1.5f, 0.06f), C(200, 200, 210));
}

// The side seen through the open case is +x, so fans, light strip and label are there.
static void Gpu1(float angle, bool powered) {
  DrawBox(V(-0.1f, 0, 0), V(1.2f, 0.4f, 3.9f), C(35, 38, 45));
  DrawBox(V(0.65f, 0, 0), V(0.1f, 0.45f, 4), C(55, 58, 66));
  // Powered, the strip glows and cycles; otherwise it is plain red.
  if (powered)
    DrawBox(V(0.71f, 0.17f, 0), V(0.02f, 0.05f, 3.8f), Hsv(Hue(200)), true);
  else
    DrawBox(V(0.71f, 0.17f, 0), V(0.02f, 0.05f, 3.8f), C(220, 40, 40));
  for (float z : {-0.9f, 0.9f}) {
    Cyl(V(0.7f, 0, z), V(0.72f, 0, z), 0.19f, 20, C(20, 20, 24));
    for (int k = 0; k < 5; k++) {
      rlPushMatrix();
      rlTranslatef(0.73f, 0, z);
      // These fans turn 1.3 times as fast as the others: an angle of 100 gives 130. Five blades
      // stand 72 degrees apart.
      rlRotatef(1.3f * angle + 72.0f * k, 1, 0, 0);
      DrawBox(V(0, 0.09f, 0), V(0.01f, 0.16f, 0.05f), C(110, 110, 120));
      rlPopMatrix();
    }
  }
  for (int i = 0; i < 10; i++) DrawBox(V(-0.1f, 0.201f, 0.4f * i - 1.8f), V(1.1f, 0.004f, 0.05f), C(70, 72, 80));
  DrawLabel(lblGpu, V(0.7005f, -0.1f, 0), V(1, 0, 0), 2.2f, 0.16f, false);
  DrawBox(V(-0.05f, 0, 2.02f), V(1.3f, 0.5f, 0.04f), C(170, 170, 175));
  DrawBox(V(-0.72f, 0, 0.2f), V(0.05f, 0.3f, 2), PIN_GOLD);
  DrawBox(V(-0.3f, 0.22f, 1.6f), V(0.3f, 0.06f, 0.25f), C(25, 25, 25));
}

static void Psu1() {
  gMat = MAT_PAINTED;
  DrawBox(V(0, 0, 0), V(2, 1.6f, 2.4f), C(32, 32, 36));
  Cyl(V(1, 0, 0), V(1.03f, 0, 0), 0.62f, 24, C(60, 60, 66));
  // Five grille bars from y = -0.44 to 0.44, lying on the round plate that ends at x = 1.03.
  for (int m = -2; m <= 2; m++) DrawBox(V(1.035f, 0.22f * m, 0), V(0.01f, 0.03f, 1.2f), C(20, 20, 22));
  Cyl(V(1.03f, 0, 0), V(1.045f, 0, 0), 0.12f, 12, C(40, 40, 44));
  // The label faces up, 0.001 above the top of the box.
  DrawLabel(lblPsu, V(0.3f, 0.801f, 0), V(0, 1, 0), 1, 0.5f, false);
  DrawBox(V(-0.2f, 0.81f, -0.8f), V(0.5f, 0.02f, 0.5f), C(20, 20, 20));
}

static void Hdd1() {
  gMat = MAT_METAL;
  DrawBox(V(0, 0, 0), V(1.6f, 0.6f, 1.6f), C(160, 165, 172));
  DrawBox(V(0, 0.31f, 0), V(1.2f, 0.02f, 1.2f), C(130, 135, 140));
  DrawLabel(lblHdd, V(0.8005f, 0, 0), V(1, 0, 0), 0.9f, 0.45f, false);
  DrawBox(V(-0.81f, -0.1f, 0), V(0.02f, 0.2f, 0.9f), C(30, 90, 40));
  DrawBox(V(-0.82f, 0.1f, 0.3f), V(0.02f, 0.1f, 0.25f), C(20, 20, 20));
}

static void Ssd1() {
  DrawBox(V(0, 0, 0), V(0.02f, 0.25f, 0.9f), C(25, 25, 30));
  DrawBox(V(0.014f, 0, 0.2f), V(0.012f, 0.2f, 0.3f), C(60, 60, 70));
  DrawBox(V(0.014f, 0, -0.15f), V(0.012f, 0.18f, 0.22f), C(60, 60, 70));
  DrawLabel(lblSsd, V(0.0205f, 0, -0.05f), V(1, 0, 0), 0.6f, 0.2f, false);
  DrawBox(V(0, 0, 0.44f), V(0.022f, 0.2f, 0.03f), PIN_GOLD);
}

// This fan faces along z, so its blades turn about z, where those of the cooler turn about x.
static void Fan1(float angle, bool powered) {
  DrawBox(V(0, 0.55f, 0), V(1.2f, 0.1f, 0.25f), FRAME);
  DrawBox(V(0, -0.55f, 0), V(1.2f, 0.1f, 0.25f), FRAME);
  DrawBox(V(0.55f, 0, 0), V(0.1f, 1, 0.25f), FRAME);
  DrawBox(V(-0.55f, 0, 0), V(0.1f, 1, 0.25f), FRAME);
  Wires(V(0, 0, -0.13f), V(0, 0, 0.13f), 0.5f, 28, powered ? Hsv(Hue(120)) : C(80, 80, 90));
  for (int k = 0; k < 7; k++) {
    rlPushMatrix();
    rlRotatef(angle + 51.42857f * k, 0, 0, 1);
    // Blades reach from 0.12 to 0.48, between the hub of radius 0.16 and the ring at 0.5.
    DrawBox(V(0.3f, 0, 0), V(0.36f, 0.15f, 0.03f), C(200, 200, 215));
    rlPopMatrix();
  }
  Cyl(V(0, 0, -0.1f), V(0, 0, 0.1f), 0.16f, 16, SLOT_BLACK);
}

static void Wifi1() {
  DrawBox(V(0, 0, 0), V(0.7f, 0.04f, 1.1f), C(20, 60, 120));
  DrawBox(V(0.05f, 0.04f, -0.1f), V(0.3f, 0.04f, 0.3f), C(30, 30, 34));
  DrawBox(V(0.05f, 0.08f, -0.1f), V(0.26f, 0.05f, 0.26f), C(150, 150, 160));
  DrawBox(V(0, 0, 0.58f), V(0.7f, 0.3f, 0.03f), C(170, 170, 175));
  Cyl(V(0.15f, 0, 0.6f), V(0.15f, 0, 0.75f), 0.04f, 8, PIN_GOLD);
  Cyl(V(-0.15f, 0, 0.6f), V(-0.15f, 0, 0.75f), 0.04f, 8, PIN_GOLD);
  DrawBox(V(-0.33f, 0, -0.1f), V(0.04f, 0.05f, 0.6f), PIN_GOLD);
}

static void Battery1() {
  Cyl(V(-0.02f, 0, 0), V(0.02f, 0, 0), 0.11f, 24, C(205, 205, 212));
  // Two crossed bars form the plus sign on the side away from the board.
  DrawBox(V(0.021f, 0, 0), V(0.002f, 0.1f, 0.02f), C(80, 80, 90));
  DrawBox(V(0.021f, 0, 0), V(0.002f, 0.02f, 0.1f), C(80, 80, 90));
}

// Draws nothing for the bare hand or an id outside the table. Angle is in degrees and matters to
// the three models with fans; loose adds the side cover's pane; powered switches the lights.
void DrawItemModel(int id, float angle, bool loose, bool powered) {
  if (id <= Hand || id >= ITEM_COUNT) return;
  int saved = gMat;
  // Builders that set no material count on this 0.
  gMat = 0;
  switch (id) {
    // The procedural builder is the fallback for when DrawMdlItem reports that it drew nothing.
    case Screwdriver: if (!DrawMdlItem(Mdl::Screwdriver, 0.5f)) Screwdriver1(); break;
    case Wrench: if (!DrawMdlItem(Mdl::Wrench, 0.46f)) Wrench1(); break;
    case HexKey: HexKey1(); break;
    case Multimeter: if (!DrawMdlItem(Mdl::Multimeter, 0.32f)) Multimeter1(); break;
    case Tazler: Tazler1(); break;
    case Tweezers: Tweezers1(); break;
    case Brush: Brush1(); break;
    case ThermalPaste: Paste1(); break;
    case Flashlight: if (!DrawMdlItem(Mdl::Flashlight, 0.3f)) Flashlight1(powered); break;
    case SideCover: SideCover1(loose); break;
    case Motherboard: Motherboard1(); break;
    case Cpu: Cpu1(); break;
    case CpuCooler: Cooler1(angle, powered); break;
    case Ram: Ram1(powered); break;
    case Gpu: Gpu1(angle, powered); break;
    case Psu: Psu1(); break;
    case Hdd: Hdd1(); break;
    case Ssd: Ssd1(); break;
    case Fan: Fan1(angle, powered); break;
    case WifiCard: Wifi1(); break;
    case BiosBattery: Battery1(); break;
    case Extinguisher: Extinguisher1(); break;
    default: break;
  }
  gMat = saved;
}

// Items lying about are drawn loose, unpowered and with still fans.
void DrawWorldItems() {
  for (const WorldItem& w : worldItems) {
    if (w.id <= Hand || w.id >= ITEM_COUNT) continue;
    rlPushMatrix();
    rlTranslatef(w.pos.x, w.pos.y, w.pos.z);
    // Tools are already in world units and lie flat along z, so they need neither the scale nor a
    // turn.
    if (!ITEMS[w.id].tool) {
      // A loose part lies on its thinnest side, doubled from case units.
      Vector3 s = ITEMS[w.id].size;
      rlScalef(2, 2, 2);
      // No turn if y is already the thinnest, ties included. Otherwise the smaller of x and z is
      // the thinnest and is turned upright. A size of 0.1 x 5 x 6 turns about z, which brings its
      // +x face up and makes it 0.2 high after doubling; 1.2 x 1.2 x 0.25 turns about x.
      if (!(s.x >= s.y && s.z >= s.y)) {
        if (s.z >= s.x)
          rlRotatef(90, 0, 0, 1);
        else
          rlRotatef(90, 1, 0, 0);
      }
    }
    DrawItemModel(w.id, 0, true, false);
    rlPopMatrix();
  }
}
