// The creature model: legs, torso, arms with hands and the held item or the menu nail gun, the
// head with its face and hair, antenna and glasses; its steering statics and pose rules.
#include "render/zubbik.h"
#include <algorithm>
#include <cmath>
#include "core/screen.h"
#include "render/itemmodels.h"
#include "render/prims.h"
#include "render/skins.h"
#include "rlgl.h"

// Builds a standing or seated figure from boxes, cylinders and balls round the origin, with its
// feet near y = 0 and its face towards +z. DrawZubbik gathers the skin's colours in a Look and
// draws legs, torso, arms and head, while LegPoseFor, ArmPoseFor and EyelidAngle turn swing, time
// and mood into angles. The globals here steer every figure drawn until they change, so code that
// alters them for one figure can use CaptureSteer before and RestoreSteer after. Limbs are chains
// of joints on the matrix stack, where each turn carries everything drawn after it.
bool gZubbikFull = true;
int gZubbikSeed = 0;
// A weight from 0, calm, to 1, fully angry. It blends the lids, brows, cheeks and mouth.
float gZubbikAngry = 0;
bool gSitPose = false;
bool gNailGun = false;
// Shoulder and elbow angles in degrees, used only while gNailGun is set. Negative angles swing the
// arm forward.
float gGunArmA = -25;
float gGunElbow = -55;

ZubbikSteer CaptureSteer() {
  // The values fill the struct in order, so a new steering field has to be placed to match, and
  // added to RestoreSteer and SameSteer too. gLimbSlices belongs to the set because it changes how
  // round the limbs are.
  return ZubbikSteer{gZubbikFull, gZubbikSeed, gZubbikAngry, gSitPose, gNailGun, gGunArmA, gGunElbow, gLimbSlices};
}

void RestoreSteer(const ZubbikSteer& s) {
  gZubbikFull = s.full;
  gZubbikSeed = s.seed;
  gZubbikAngry = s.angry;
  gSitPose = s.sit;
  gNailGun = s.nailGun;
  gGunArmA = s.gunArmA;
  gGunElbow = s.gunElbow;
  gLimbSlices = s.limbSlices;
}

bool SameSteer(const ZubbikSteer& a, const ZubbikSteer& b) {
  // Floats are compared exactly, so even the smallest change of an angle or of the anger counts as
  // a different steer.
  return a.full == b.full && a.seed == b.seed && a.angry == b.angry && a.sit == b.sit && a.nailGun == b.nailGun &&
         a.gunArmA == b.gunArmA && a.gunElbow == b.gunElbow && a.limbSlices == b.limbSlices;
}

LegPose LegPoseFor(int side, float swing, bool seated) {
  // The two angles cancel: the thigh points forward and the shin hangs straight down.
  if (seated) return LegPose{-85, 85};
  float g = swing * side;
  // Only the leg that swings back bends its knee further. With swing 30, side 1 gets thigh 30 and
  // knee 39, and side -1 gets thigh -30 and knee 6. The maximum keeps the knee from bending the
  // wrong way.
  return LegPose{g, std::max(g, 0.0f) * 1.1f + 6};
}

ArmPose ArmPoseFor(int side, float swing, bool holding, float workSwing, bool seated, bool nailGun, float gunArmA,
                   float gunElbow) {
  float roll = 7.0f * side;
  // Side -1 is the right arm, the one that carries things. The order of the tests is the priority:
  // nail gun, held item, seat, walk, so a seated figure still holds its item up.
  if (side < 0) {
    if (nailGun) return ArmPose{gunArmA, gunElbow, 0};
    if (holding) return ArmPose{-35 - 0.6f * workSwing, -25 - 0.4f * workSwing, roll};
    if (seated) return ArmPose{-45, -40, roll};
    // The elbow bends more only while the arm is forward: swing -30 gives -8 - 21 = -29, and any
    // swing from 0 up gives -8. Both cases meet at 0, so the arm doesn't jump.
    return ArmPose{swing, swing < 0 ? -8 + 0.7f * swing : -8, roll};
  }
  if (seated) return ArmPose{-45, -40, roll};
  // The left arm mirrors the right one, and so moves against the leg on its own side.
  return ArmPose{-swing, swing > 0 ? -8 - 0.7f * swing : -8, roll};
}

float EyelidAngle(bool full, int seed, double time, int skin, float angry) {
  // A negative angle means no eyelid at all; DrawEye draws one only above 0.
  if (!full) return -1;
  // Seed and skin shift the phase, so figures drawn at the same time don't all blink together.
  double p = seed * 0.37 + 0.9 * time + skin * 0.21;
  double m = std::fmod(p, 4.2);
  // fmod keeps the sign of its input, so a negative seed could give a negative phase, which would
  // wrongly count as a blink.
  if (m < 0) m += 4.2;
  // The lid rests at 0.95 radians from the top of the eye. During the first 0.16 of each 4.2 cycle
  // it sweeps down and back, reaching 0.95 + 1.35 = 2.3 at the middle.
  double L = m < 0.16 ? 0.95 + 1.35 * std::sin(PI * m / 0.16) : 0.95;
  // Anger sets a lowest position, 1.37 at full anger. Taking the larger angle keeps the blink
  // visible on an angry face.
  return (float)std::max(L, 0.95 + 0.42 * (double)angry);
}

// Clamps before the cast, since converting a float outside 0 to 255 to a byte is undefined.
// Fractions are cut off: 81.25 becomes 81.
static unsigned char Chan(float v) { return (unsigned char)std::clamp(v, 0.0f, 255.0f); }
static Color Shade(Color c, float k) { return Color{Chan(c.r * k), Chan(c.g * k), Chan(c.b * k), c.a}; }
// The result is opaque whatever the alpha of the two colours.
static Color Blend(Color a, Color b, float t) {
  return Color{Chan(a.r + (b.r - a.r) * t), Chan(a.g + (b.g - a.g) * t), Chan(a.b + (b.b - a.b) * t), 255};
}
Color DarkBody(Color b) { return Shade(b, 0.72f); }
// Adds a fixed amount, so dark suits change the most in proportion; a channel of 200 stops at 255.
Color LightBody(Color b) { return Color{Chan(b.r + 70.0f), Chan(b.g + 70.0f), Chan(b.b + 70.0f), b.a}; }

namespace {
constexpr Color SKIN_COL{255, 214, 180, 255};
constexpr Color SHOE{55, 55, 65, 255};
constexpr Color SOLE{30, 30, 36, 255};
constexpr Color METAL{200, 200, 210, 255};
constexpr Color SOCK{205, 210, 215, 255};
constexpr Color KNUCKLE{235, 185, 150, 255};
constexpr Color LASH{35, 25, 30, 255};
constexpr Color FRAME{25, 25, 30, 255};

// Everything the pieces of one creature share.
struct Look {
  // Borrowed from the skin table for the length of one draw; the Look doesn't own it.
  const Skin* s;
  Color body, dark, light;
  bool full;
};

// Takes its number of sides from gLimbSlices, so that one global makes all limbs coarser or finer.
// Rod takes the number from its caller instead.
void Limb(Vector3 a, Vector3 b, float r1, float r2, Color c) { DrawCylinderEx(a, b, r1, r2, gLimbSlices, Mul(c, 0.95f)); }
void Rod(Vector3 a, Vector3 b, float r1, float r2, int sides, Color c) {
  DrawCylinderEx(a, b, r1, r2, sides, Mul(c, 0.95f));
}
void HeadBall(Vector3 c, float r, Color col) { DrawSphereEx(c, r, 22, 22, Mul(col, 0.95f)); }
// Self-lit: no brightness scaling, emissive alpha.
void Lamp(Vector3 c, float r, Color col) {
  col.a = 254;
  DrawSphereEx(c, r, 6, 8, col);
}
void Turn(float deg, float x, float y, float z) { rlRotatef(deg, x, y, z); }

void DrawShoe(const Look& k, float knee) {
  gMat = 0;
  rlPushMatrix();
  rlTranslatef(0, -0.3f, 0);
  // Turns the shoe back by half the knee's bend, so the foot follows the shin only partly.
  Turn(-knee / 2, 1, 0, 0);
  DrawBox({0, -0.07f, 0.04f}, {0.2f, 0.12f, 0.3f}, SHOE);
  Rod({0, -0.07f, 0.19f}, {0, -0.07f, 0.12f}, 0.1f, 0.1f, 10, SHOE);
  DrawBox({0, -0.025f, 0.2f}, {0.17f, 0.03f, 0.06f}, Shade(SHOE, 1.25f));
  DrawBox({0, -0.145f, 0.06f}, {0.22f, 0.035f, 0.36f}, SOLE);
  for (int i = 0; i < 4; i++) DrawBox({0, -0.166f, 0.08f * i - 0.07f}, {0.2f, 0.01f, 0.03f}, {20, 20, 24, 255});
  if (k.full) {
    DrawBox({0, -0.004f, 0.05f}, {0.09f, 0.016f, 0.17f}, Shade(SHOE, 1.15f));  // tongue
    for (int i = 0; i < 4; i++)
      for (int sx = -1; sx <= 1; sx += 2) Ball({0.055f * sx, -0.008f, 0.005f + 0.04f * i}, 0.009f, METAL);
    for (int i = 0; i < 3; i++) {
      // Each lace runs from one eyelet row to the next on the other side, and the sign flips each
      // time. Three laces thus join the four rows in one zigzag.
      float z0 = 0.005f + 0.04f * i, z1 = z0 + 0.04f, sx = (i % 2) ? -1.0f : 1.0f;
      Rod({0.055f * sx, 0.002f, z0}, {-0.055f * sx, 0.002f, z1}, 0.006f, 0.006f, 5, {225, 225, 230, 255});
    }
    Rod({0, -0.09f, -0.1f}, {0, -0.09f, -0.12f}, 0.07f, 0.06f, 10, SHOE);  // heel
    DrawBox({0, 0.015f, -0.108f}, {0.05f, 0.05f, 0.012f}, Shade(SHOE, 1.2f));  // heel tab
  } else {
    for (int i = 0; i < 3; i++) DrawBox({0, -0.005f, 0.01f + 0.05f * i}, {0.1f, 0.012f, 0.015f}, {225, 225, 230, 255});
  }
  DrawBox({0, 0, -0.09f}, {0.16f, 0.06f, 0.03f}, Shade(SHOE, 1.2f));
  rlPopMatrix();
}

void DrawLeg(const Look& k, int s, float swing) {
  LegPose lp = LegPoseFor(s, swing, gSitPose);
  gMat = 5;
  rlPushMatrix();
  rlTranslatef(0.13f * s, 0.82f, 0);
  // The order matters: turn at the hip, draw the thigh, move down to the knee, then turn again.
  // Everything after this line, the shoe included, follows the thigh.
  Turn(lp.thigh, 1, 0, 0);
  Limb({0, 0.02f, 0}, {0, -0.36f, 0}, 0.115f, 0.1f, k.body);
  DrawBox({0.1f * s, -0.2f, 0.02f}, {0.03f, 0.12f, 0.1f}, k.dark);
  rlTranslatef(0, -0.36f, 0);
  // The ball fills the gap that opens between thigh and shin when the knee bends.
  Ball({0, 0, 0}, 0.1f, k.body);
  Turn(lp.knee, 1, 0, 0);
  gMat = 6;
  DrawBox({0, -0.01f, 0.085f}, {0.15f, 0.13f, 0.04f}, k.s->second);
  gMat = 5;
  Limb({0, 0, 0}, {0, -0.3f, 0}, 0.098f, 0.085f, k.body);
  if (k.full) {
    Limb({0, -0.14f, 0}, {0, -0.175f, 0}, 0.094f, 0.094f, SOCK);
    for (int i = 0; i < 3; i++)
      Limb({0, -0.235f - 0.022f * i, 0}, {0, -0.25f - 0.022f * i, 0}, 0.092f, 0.092f,
           i == 1 ? Shade(k.s->second, 0.8f) : k.s->second);
  } else {
    DrawBox({0, -0.27f, 0}, {0.2f, 0.04f, 0.2f}, k.s->second);
  }
  DrawShoe(k, lp.knee);
  rlPopMatrix();
}

// A flat gear facing +z: disc, `teeth` teeth and a hub.
void Gear(Vector3 c, float r, int teeth, Color disc, Color tooth, Color hub, float hubR, float facing) {
  // The sign of facing picks the side that the face and hub build towards: 1 for the chest, -1 for
  // the back.
  Vector3 front{c.x, c.y, c.z + 0.008f * facing};
  Rod(c, front, r, r, 16, disc);
  for (int i = 0; i < teeth; i++) {
    // Spreads the teeth evenly, 45 degrees apart for eight. Only their places go round; the small
    // boxes stay upright.
    float a = i * 2 * PI / teeth;
    DrawBox({c.x + (r + 0.01f) * std::cos(a), c.y + (r + 0.01f) * std::sin(a), c.z + 0.004f * facing},
            {0.022f, 0.022f, 0.008f}, tooth);
  }
  Rod(front, {front.x, front.y, front.z + 0.004f * facing}, hubR, hubR, 12, hub);
}

// Four thin strips round a pocket's face.
void Stitching(Vector3 c, Vector3 size, Color col) {
  // The strips float 0.002 before the face and 0.012 inside its edge. On a pocket 0.13 wide they
  // lie 0.053 from the centre.
  float z = c.z + size.z / 2 + 0.002f, hx = size.x / 2 - 0.012f, hy = size.y / 2 - 0.012f;
  DrawBox({c.x, c.y + hy, z}, {2 * hx, 0.005f, 0.003f}, col);
  DrawBox({c.x, c.y - hy, z}, {2 * hx, 0.005f, 0.003f}, col);
  DrawBox({c.x + hx, c.y, z}, {0.005f, 2 * hy, 0.003f}, col);
  DrawBox({c.x - hx, c.y, z}, {0.005f, 2 * hy, 0.003f}, col);
}

void DrawTorso(const Look& k) {
  const Color second = k.s->second;
  gMat = 5;
  rlPushMatrix();
  // Flattens the round body to 0.68 of its depth. The scale is popped before the pockets and belt
  // parts, so their z values are final positions: the belt's radius of 0.285 comes out as about
  // 0.194 at the front.
  rlScalef(1, 1, 0.68f);
  Limb({0, 0.84f, 0}, {0, 1.4f, 0}, 0.27f, 0.29f, k.body);
  Ball({0, 1.4f, 0}, 0.29f, k.body);
  Limb({0, 0.83f, 0}, {0, 0.9f, 0}, 0.285f, 0.285f, Shade(second, 0.85f));
  rlPopMatrix();
  for (int s = -1; s <= 1; s += 2) {
    Vector3 pc{0.14f * s, 1.02f, 0.175f}, ps{0.13f, 0.13f, 0.03f};
    DrawBox(pc, ps, k.dark);
    DrawBox({pc.x, 1.072f, 0.192f}, {0.136f, 0.036f, 0.012f}, second);
    gMat = 0;
    Ball({pc.x, 1.066f, 0.2f}, 0.012f, METAL);
    gMat = 5;
    if (k.full) Stitching(pc, ps, k.light);
    DrawBox({0.28f * s, 1.15f, 0}, {0.012f, 0.5f, 0.012f}, k.dark);
  }
  Vector3 cc{0.15f, 1.3f, 0.172f}, cs{0.11f, 0.11f, 0.025f};
  DrawBox(cc, cs, k.dark);
  if (k.full) Stitching(cc, cs, k.light);
  gMat = 0;
  DrawBox({0.17f, 1.33f, 0.188f}, {0.014f, 0.1f, 0.014f}, RAYWHITE);
  DrawBox({0.17f, 1.375f, 0.188f}, {0.018f, 0.03f, 0.018f}, {40, 90, 200, 255});
  DrawBox({0, 0.865f, 0.195f}, {0.12f, 0.085f, 0.02f}, METAL);
  DrawBox({0, 0.865f, 0.206f}, {0.06f, 0.04f, 0.004f}, {150, 150, 160, 255});
  DrawBox({0.25f, 0.8f, 0.1f}, {0.08f, 0.16f, 0.13f}, {120, 85, 50, 255});
  DrawBox({0.25f, 0.885f, 0.1f}, {0.086f, 0.03f, 0.136f}, {95, 65, 40, 255});
  Rod({0.25f, 0.9f, 0.12f}, {0.25f, 0.99f, 0.12f}, 0.017f, 0.015f, 8, {220, 60, 50, 255});
  gMat = 5;
  DrawBox({0, 1.12f, 0.2f}, {0.025f, 0.5f, 0.012f}, second);
  gMat = 0;
  DrawBox({0, 1.345f, 0.209f}, {0.018f, 0.04f, 0.008f}, METAL);
  gMat = 5;
  Limb({0, 1.48f, 0}, {0, 1.56f, 0}, 0.15f, 0.12f, second);
  if (k.full) {
    // Fifteen teeth climb from 0.89 to 1.324, alternating left and right of the middle.
    for (int i = 0; i < 15; i++)
      DrawBox({(i % 2 ? 0.016f : -0.016f), 0.89f + 0.031f * i, 0.202f}, {0.012f, 0.012f, 0.01f}, METAL);
    // Sets each loop on the flattened belt: at x 0.1 the front is 0.68 x 0.267 + 0.004, about
    // 0.186. An x beyond 0.285 would take the root of a negative number.
    for (float x : {-0.2f, -0.1f, 0.1f})
      DrawBox({x, 0.865f, 0.68f * std::sqrt(0.285f * 0.285f - x * x) + 0.004f}, {0.025f, 0.085f, 0.012f}, k.dark);
    for (int s = -1; s <= 1; s += 2) DrawBox({0.075f * s, 1.5f, 0.11f}, {0.1f, 0.05f, 0.02f}, second);
    DrawBox({0, 1.3f, -0.198f}, {0.42f, 0.01f, 0.008f}, k.light);
    Gear({0, 1.15f, -0.2f}, 0.08f, 6, second, k.body, k.body, 0.03f, -1);
  }
  Gear({-0.15f, 1.28f, 0.168f}, 0.075f, 8, second, second, Shade(k.body, 0.7f), 0.03f, 1);
}

// Four fingers and a thumb; they close round a grip when `grip`.
void DrawHand(const Look& k, int s, bool grip) {
  gMat = 0;
  Limb({0, -0.24f, 0}, {0, -0.29f, 0}, 0.045f, 0.042f, SKIN_COL);
  DrawBox({0, -0.33f, 0}, {0.05f, 0.08f, 0.09f}, SKIN_COL);
  Limb({0, -0.29f, 0.03f}, {0, -0.37f, 0.03f}, 0.03f, 0.03f, SKIN_COL);
  Limb({0, -0.29f, -0.025f}, {0, -0.37f, -0.025f}, 0.03f, 0.03f, SKIN_COL);
  Ball({-0.012f * s, -0.3f, 0}, 0.032f, SKIN_COL);
  static const float LEN[4] = {1, 1.08f, 1, 0.8f};
  static const float SEG[3] = {0.034f, 0.026f, 0.021f};
  static const float RAD[3] = {0.015f, 0.013f, 0.011f};
  // Curling bends toward the palm, which faces the body.
  const float curl[3] = {grip ? 80.0f : 8.0f, grip ? 75.0f : 8.0f, grip ? 50.0f : 6.0f};
  // Each finger starts from the palm's matrix again, 0.028 behind the last one.
  for (int i = 0; i < 4; i++) {
    rlPushMatrix();
    rlTranslatef(0, -0.37f, 0.042f - 0.028f * i);
    Ball({0, 0, 0}, 0.016f, KNUCKLE);
    for (int j = 0; j < 3; j++) {
      // The factor -s mirrors the curl, so both hands close inwards. The turns add up along the
      // finger: 80, 155 and 205 degrees in a grip, 8, 16 and 22 at rest.
      Turn(-s * curl[j], 0, 0, 1);
      float l = SEG[j] * LEN[i];
      // Each piece narrows to the radius of the next joint, so the ball drawn there closes the
      // seam.
      Limb({0, 0, 0}, {0, -l, 0}, RAD[j], j < 2 ? RAD[j + 1] : RAD[j] * 0.9f, SKIN_COL);
      rlTranslatef(0, -l, 0);
      Ball({0, 0, 0}, j < 2 ? RAD[j + 1] : RAD[j] * 0.9f, SKIN_COL);
    }
    // The loop has left the matrix at the fingertip, which is where this light spot lands.
    if (k.full) Ball({-0.006f * s, -0.002f, 0}, 0.0065f, {255, 225, 215, 255});
    rlPopMatrix();
  }
  rlPushMatrix();
  rlTranslatef(-0.02f * s, -0.31f, 0.05f);
  Turn(-30, 1, 0, 0);
  Turn(grip ? -s * 55.0f : -s * 15.0f, 0, 0, 1);
  for (int j = 0; j < 2; j++) {
    Limb({0, 0, 0}, {0, -0.03f, 0}, 0.016f, 0.013f, SKIN_COL);
    rlTranslatef(0, -0.03f, 0);
    Ball({0, 0, 0}, 0.013f, SKIN_COL);
    if (grip) Turn(-s * 45.0f, 0, 0, 1);
  }
  rlPopMatrix();
}

void DrawNailGun() {
  gMat = 0;
  // The gun is modelled with its grip at the origin and its barrel along +z. DrawArm then turns it
  // to run along the forearm.
  DrawBox({0, 0.0f, -0.03f}, {0.045f, 0.13f, 0.05f}, {38, 40, 46, 255});
  for (int i = 0; i < 4; i++) DrawBox({0, -0.04f + 0.027f * i, -0.057f}, {0.047f, 0.008f, 0.006f}, {30, 31, 36, 255});
  DrawBox({0, -0.085f, -0.035f}, {0.06f, 0.05f, 0.08f}, {25, 26, 30, 255});
  Lamp({-0.014f, -0.085f, -0.077f}, 0.006f, {60, 255, 120, 254});
  Lamp({0.014f, -0.085f, -0.077f}, 0.006f, {60, 255, 120, 254});
  gMat = 6;
  DrawBox({0, 0.1f, 0.06f}, {0.075f, 0.09f, 0.26f}, {245, 160, 30, 255});
  gMat = 0;
  for (int sx = -1; sx <= 1; sx += 2) DrawBox({0.04f * sx, 0.1f, 0.06f}, {0.006f, 0.066f, 0.21f}, {70, 72, 80, 255});
  DrawBox({0, 0.04f, 0.02f}, {0.012f, 0.03f, 0.014f}, {220, 40, 40, 255});
  Rod({0, 0.07f, 0.19f}, {0, 0.07f, 0.29f}, 0.024f, 0.02f, 10, {185, 188, 196, 255});
  Rod({0, 0.07f, 0.29f}, {0, 0.07f, 0.294f}, 0.014f, 0.014f, 8, {20, 20, 22, 255});
  DrawBox({0, 0.155f, 0.16f}, {0.018f, 0.02f, 0.04f}, {38, 40, 46, 255});  // laser sight
  rlPushMatrix();
  rlTranslatef(0, 0.04f, 0.13f);
  Turn(-14, 1, 0, 0);
  DrawBox({0, -0.01f, 0}, {0.022f, 0.03f, 0.11f}, {60, 62, 68, 255});
  for (int i = 0; i < 7; i++)
    Rod({0, -0.03f, -0.045f + 0.015f * i}, {0, 0.008f, -0.045f + 0.015f * i}, 0.003f, 0.003f, 4, METAL);
  rlPopMatrix();
  Lamp({0, 0.12f, -0.073f}, 0.01f, {255, 40, 40, 254});
}

void DrawHeld(ItemId held, bool lit) {
  if (held == Extinguisher) {
    // An extinguisher hangs below the hand and keeps its own size, unlike the two cases that
    // follow.
    DrawExtinguisherUpright({0, -0.74f, 0.02f}, {0, 0, 1}, true);
  } else if (ITEMS[held].tool) {
    // This moves and scales the current matrix without saving it; DrawArm wraps the call in a push
    // and pop.
    rlTranslatef(0, 0, 0.08f);
    rlScalef(1.6f, 1.6f, 1.6f);
    DrawItemModel(held, 0, true, held == Flashlight && lit);
  } else {
    Vector3 sz = ITEMS[held].size;
    // Scales the item so that its longest side becomes 0.5: a side of 0.25 gives a factor of 2.
    // The 0.001 keeps the division valid for an item whose size is all zero.
    float big = std::max({sz.x, sz.y, sz.z, 0.001f});
    rlTranslatef(0, 0.05f, 0.25f);
    float f = 0.5f / big;
    rlScalef(f, f, f);
    DrawItemModel(held, 0, true, false);
  }
}

void DrawArm(const Look& k, int s, float swing, ItemId held, float workSwing, bool lit) {
  bool right = s < 0;
  // The nail gun wins over a held item, so the two are never drawn in the hand together.
  bool gun = right && gNailGun;
  bool holding = right && !gun && held != Hand;
  ArmPose a = ArmPoseFor(s, swing, right && held != Hand, workSwing, gSitPose, right && gNailGun, gGunArmA, gGunElbow);
  gMat = 5;
  rlPushMatrix();
  rlTranslatef(0.34f * s, 1.42f, 0);
  // Shoulder first, then the sideways roll, then the elbow further down. Another order would bend
  // the forearm about a different axis.
  Turn(a.shoulder, 1, 0, 0);
  Turn(a.roll, 0, 0, 1);
  Ball({0, 0, 0}, 0.1f, k.body);
  Limb({0, 0, 0}, {0, -0.28f, 0}, 0.085f, 0.075f, k.body);
  DrawBox({0, -0.04f, 0}, {0.17f, 0.04f, 0.17f}, k.s->second);
  if (k.full) Limb({0, -0.13f, 0}, {0, -0.16f, 0}, 0.082f, 0.082f, SOCK);
  rlTranslatef(0, -0.28f, 0);
  Ball({0, 0, 0}, 0.074f, k.body);
  if (k.full) DrawBox({0, -0.01f, -0.068f}, {0.09f, 0.1f, 0.02f}, k.dark);
  Turn(a.elbow, 1, 0, 0);
  Limb({0, 0, 0}, {0, -0.25f, 0}, 0.072f, 0.064f, k.body);
  if (k.full) {
    for (int i = 0; i < 4; i++)
      Limb({0, -0.195f - 0.014f * i, 0}, {0, -0.207f - 0.014f * i, 0}, 0.075f, 0.075f,
           i % 2 ? Shade(k.s->second, 0.8f) : k.s->second);
  } else {
    Limb({0, -0.2f, 0}, {0, -0.25f, 0}, 0.075f, 0.075f, k.s->second);
  }
  DrawHand(k, s, holding || gun);
  if (!right) {
    DrawBox({0, -0.13f, 0}, {0.17f, 0.1f, 0.17f}, {60, 64, 80, 255});
    DrawBox({0.086f, -0.13f, 0}, {0.004f, 0.06f, 0.1f}, {90, 220, 255, 255}, true);
    Lamp({0.087f, -0.095f, 0.055f}, 0.007f, {255, 255, 255, 254});
    Ball({0.087f, -0.165f, 0.055f}, 0.01f, {220, 70, 60, 255});
  } else if (gun) {
    rlPushMatrix();
    rlTranslatef(0, -0.38f, 0);
    // Carries the barrel from +z to straight down the forearm, so the gun aims wherever gGunArmA
    // and gGunElbow point the arm.
    Turn(90, 1, 0, 0);
    rlScalef(1.5f, 1.5f, 1.5f);
    DrawNailGun();
    rlPopMatrix();
  } else if (holding) {
    rlPushMatrix();
    rlTranslatef(0.025f, -0.38f, 0);
    // Undoes the shoulder and elbow turns, so the item stays level while the arm works: -35 and
    // -25 are answered by 60. The small sideways roll remains.
    Turn(-(a.shoulder + a.elbow), 1, 0, 0);
    DrawHeld(held, lit);
    rlPopMatrix();
  }
  rlPopMatrix();
}

// A skin-coloured cap over the eye from its top down to polar angle L, with lashes for the two
// styles that wear them. Drawn in the eye's own frame.
void DrawEyelid(float L, bool lashes, Color skin) {
  const int RINGS = 6, SEGS = 16;
  // Slightly larger than the eyeball's 0.085, so the lid covers it without cutting into it.
  const float R = 0.09f;
  // th runs down from the top of the eye and ph round it, with ph = 0 facing forward.
  auto at = [&](float th, float ph) {
    return Vector3{R * std::sin(th) * std::sin(ph), R * std::cos(th), R * std::sin(th) * std::cos(ph)};
  };
  Color c = Mul(skin, 0.95f);
  // The plain white texture lets the vertex colour through unchanged; a texture left bound by an
  // earlier draw would tint the lid.
  rlSetTexture(rlGetTextureIdDefault());
  rlBegin(RL_TRIANGLES);
  rlColor4ub(c.r, c.g, c.b, c.a);
  auto tri = [&](Vector3 a, Vector3 b, Vector3 d) {
    // Wound to face outward whatever the order of its corners.
    Vector3 n{(b.y - a.y) * (d.z - a.z) - (b.z - a.z) * (d.y - a.y), (b.z - a.z) * (d.x - a.x) - (b.x - a.x) * (d.z - a.z),
              (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)};
    Vector3 m{a.x + b.x + d.x, a.y + b.y + d.y, a.z + b.z + d.z};
    // The eye's centre is the origin, so the sum of the corners points outwards. A normal against
    // it means the winding is reversed, and swapping two corners keeps the triangle from being
    // culled.
    if (n.x * m.x + n.y * m.y + n.z * m.z < 0) std::swap(b, d);
    rlVertex3f(a.x, a.y, a.z);
    rlVertex3f(b.x, b.y, b.z);
    rlVertex3f(d.x, d.y, d.z);
  };
  for (int r = 0; r < RINGS; r++) {
    float t0 = L * r / RINGS, t1 = L * (r + 1) / RINGS;
    for (int g = 0; g < SEGS; g++) {
      float p0 = 2 * PI * g / SEGS, p1 = 2 * PI * (g + 1) / SEGS;
      // In the first ring both upper corners are the same point at the top, so this triangle would
      // have no area and is skipped.
      if (r > 0) tri(at(t0, p0), at(t1, p0), at(t0, p1));
      tri(at(t0, p1), at(t1, p0), at(t1, p1));
    }
  }
  rlEnd();
  if (!lashes) return;
  for (int i = 0; i < 6; i++) {
    // Covers the lid's front edge from -1 to 1 radian in six short pieces, leaving the back bare.
    float p0 = -1.0f + 2.0f * i / 6, p1 = -1.0f + 2.0f * (i + 1) / 6;
    Rod(at(L, p0), at(L, p1), 0.005f, 0.005f, 4, LASH);
  }
}

void DrawEye(const Look& k, int s, int skin) {
  float a = gZubbikAngry;
  Vector3 e{0.12f * s, 1.86f, 0.26f};
  HeadBall(e, 0.085f, RAYWHITE);
  Ball({0.12f * s, 1.86f, 0.325f}, 0.045f, {60, 110, 190, 255});
  Ball({0.12f * s, 1.86f, 0.352f}, 0.024f, {15, 15, 25, 255});
  Ball({0.105f * s, 1.878f, 0.368f}, 0.011f, WHITE);
  float L = EyelidAngle(k.full, gZubbikSeed, gTime, skin, a);
  if (L > 0) {
    bool lashes = k.s->hairStyle == 1 || k.s->hairStyle == 3;
    rlPushMatrix();
    rlTranslatef(e.x, e.y, e.z);
    // Tips the lid by up to 30 degrees towards the nose, mirrored by s, so both eyes scowl.
    Turn(30 * s * a, 0, 0, 1);
    DrawEyelid(L, lashes, SKIN_COL);
    if (lashes) {
      // Three lashes flick out and up from the outer corner.
      for (int i = 0; i < 3; i++) {
        // The lashes sit at 0.55, 0.75 and 0.95 radians round the lid. The sign of s puts them on
        // the outer side of each eye.
        float ph = (0.55f + 0.2f * i) * s;
        float R = 0.09f;
        Vector3 p{R * std::sin(L) * std::sin(ph), R * std::cos(L), R * std::sin(L) * std::cos(ph)};
        Vector3 q{p.x * 1.35f, p.y + 0.025f, p.z * 1.2f};
        Rod(p, q, 0.005f, 0.002f, 4, LASH);
      }
    }
    rlPopMatrix();
  }
  Color brow = Shade(k.s->hair, 0.6f);
  float r = 0.016f + 0.005f * a;
  // Anger pulls the brow's inner end down by 0.04 and lifts the outer end by 0.016. At full anger
  // they stand at 1.935 and 1.986, a frown sloping to the nose.
  Vector3 b0{(0.07f - 0.012f * a) * s, 1.975f - 0.04f * a, 0.302f};
  Vector3 b1{0.13f * s, 1.985f - 0.004f * a, 0.295f};
  Vector3 b2{0.18f * s, 1.97f + 0.016f * a, 0.27f};
  Rod(b0, b1, r, r, 8, brow);
  Rod(b1, b2, r, 0.75f * r, 8, brow);
  HeadBall({0.2f * s, 1.74f, 0.25f}, 0.045f + 0.012f * a, Blend({255, 175, 170, 255}, {255, 95, 85, 255}, a));
}

void DrawMouth(const Look& k) {
  float a = gZubbikAngry;
  Vector3 prev{};
  for (int i = 0; i <= 8; i++) {
    float u = (i / 8.0f - 0.5f) * 2;
    float x = 0.09f * u * (1 - 0.15f * a);
    // The corners bend up when calm and down when angry: at the ends y is 1.73 at anger 0 and
    // 1.664 at anger 1, against a middle of 1.70 and 1.706. The line is flat at about 0.42.
    float y = 1.7f + 0.006f * a + 0.03f * u * u * (1 - 2.4f * a);
    float dy = y - 1.82f;
    // Lays the point on the head's ball of radius 0.33 round y 1.82, a little before the skin.
    // Changing the head's size in DrawHead means changing it here as well.
    float z = std::sqrt(std::max(0.33f * 0.33f - x * x - dy * dy, 0.0f)) + 0.003f;
    Vector3 p{x, y, z};
    if (i > 0) Rod(prev, p, 0.012f, 0.012f, 6, {170, 50, 60, 255});
    prev = p;
  }
  // How far the smiling mouth stands open: 1 when calm, 0 from anger 0.5 on. The cutoff just below
  // avoids drawing a sliver.
  float o = 1 - std::min(2 * a, 1.0f);
  if (k.full && o > 0.02f) {
    float y = 1.684f + 0.01f * (1 - o);
    // The mouth lies on the face, tilted down with the head's surface.
    float tilt = std::atan2(1.82f - y, 0.29f) * RAD2DEG;
    rlPushMatrix();
    rlTranslatef(0, y, 0.29f);
    Turn(tilt, 1, 0, 0);
    // Squeezes the round mouth into an oval that closes as o falls. It comes after the tilt, so
    // the squeeze follows the face's slope.
    rlScalef(1, 0.4f * o, 1);
    Rod({0, 0, 0}, {0, 0, 0.013f}, 0.064f, 0.064f, 16, {105, 28, 38, 255});
    Rod({0, -0.012f, 0}, {0, -0.012f, 0.015f}, 0.036f, 0.036f, 12, {235, 110, 120, 255});
    rlPopMatrix();
    if (o > 0.5f) DrawBox({0, 1.6925f, 0.3075f}, {0.075f, 0.01f, 0.006f}, {250, 250, 248, 255});
  }
  // Gritted teeth grow from anger 0.3 to 1: at 0.65, g is 0.5 and the mouth is 0.055 wide. For a
  // short range they overlap with the closing smile.
  float g = std::clamp((a - 0.3f) / 0.7f, 0.0f, 1.0f);
  if (g > 0.02f) {
    float w = 0.11f * g;
    DrawBox({0, 1.688f, 0.302f}, {w, 0.04f, 0.01f}, {90, 20, 28, 255});
    DrawBox({0, 1.688f, 0.3075f}, {0.88f * w, 0.028f, 0.004f}, {250, 250, 245, 255});
    for (int i = 0; i < 5; i++)
      DrawBox({0.88f * w * ((i + 1) / 6.0f - 0.5f), 1.688f, 0.3098f}, {0.002f, 0.028f, 0.002f}, {150, 140, 140, 255});
    DrawBox({0, 1.688f, 0.3098f}, {0.88f * w, 0.002f, 0.002f}, {150, 140, 140, 255});
  }
  if (k.full && a > 0.5f) {
    // The mark starts with no thickness at anger 0.5 and thickens up to 1, with a pulse of 15
    // percent either way. At 0.75 it swings between 0.425 and 0.575.
    float b = (a - 0.5f) * 2 * (1 + 0.15f * (float)std::sin(12 * gTime));
    Vector3 c{0.2f, 2.06f, 0.27f};
    for (int i = 0; i < 4; i++) {
      float ang = PI / 4 + i * PI / 2;
      Vector3 d{std::cos(ang), std::sin(ang), 0};
      Vector3 p0{c.x + 0.012f * d.x, c.y + 0.012f * d.y, c.z};
      Vector3 p1{c.x + 0.04f * d.x, c.y + 0.04f * d.y, c.z};
      // (-d.y, d.x) is the arm's direction turned by a quarter, so all four hooks bend the same
      // way round.
      Vector3 p2{p1.x - 0.015f * d.y, p1.y + 0.015f * d.x, c.z};  // each arm hooks at its end
      Rod(p0, p1, 0.008f * b, 0.008f * b, 6, {225, 35, 40, 255});
      Rod(p1, p2, 0.008f * b, 0.008f * b, 6, {225, 35, 40, 255});
    }
  }
}

void Fringe(const Look& k) {
  if (!k.full) return;
  for (int l = -2; l <= 2; l++) {
    float x = 0.075f * l;
    // Valid only while x * x stays below 0.0464. The outermost ball, at 0.15, gives 0.0225; one
    // more on each side, at 0.225, would give 0.0506 and the root of a negative number.
    Vector3 p{x, 2.075f - 0.25f * std::fabs(x), std::sqrt(0.0464f - x * x) - 0.01f};
    Ball(p, 0.068f, l % 2 == 0 ? Shade(k.s->hair, 0.6f) : k.s->hair);
  }
}

void Moustache(Color hair) {
  for (int s = -1; s <= 1; s += 2) DrawBox({0.065f * s, 1.745f, 0.33f}, {0.12f, 0.045f, 0.05f}, hair);
}

void DrawHair(const Look& k) {
  const Color hair = k.s->hair, dark = Shade(hair, 0.6f);
  const int style = k.s->hairStyle;
  // Styles 0 to 2 share this cap and, at the end, the fringe. The others build their whole shape
  // in their own branch.
  if (style <= 2) HeadBall({0, 1.93f, -0.06f}, 0.3f, hair);
  if (style == 0) {
    if (k.full) {
      for (int l = 0; l <= 4; l++) {
        float x = 0.055f * (l - 2);
        Color c = l % 2 ? dark : hair;
        // Each tuft is two pieces that meet at 1.6 x and end at 2.2 x, so the tufts fan out as
        // they rise and lean forward.
        Limb({x, 2.12f, 0.03f}, {1.6f * x, 2.27f, 0.1f}, 0.055f, 0.035f, c);
        Limb({1.6f * x, 2.27f, 0.1f}, {2.2f * x, 2.36f, 0.2f}, 0.035f, 0, c);
      }
    } else {
      for (int l = -1; l <= 1; l++) Rod({0.08f * l, 2.12f, 0.05f}, {0.15f * l, 2.34f, 0.18f}, 0.07f, 0, 6, hair);
    }
  } else if (style == 1) {
    for (int s = -1; s <= 1; s += 2) {
      HeadBall({0.34f * s, 1.9f, -0.1f}, 0.1f, hair);
      if (k.full) {
        for (int i = 0; i < 6; i++) {
          float t = i / 5.0f;
          Ball({0.34f * s, 1.84f - 0.36f * t, -0.1f}, 0.075f - 0.035f * t, i % 2 ? dark : hair);
        }
        Limb({0.34f * s, 1.46f, -0.1f}, {0.34f * s, 1.43f, -0.1f}, 0.042f, 0.042f, k.s->second);
        Limb({0.34f * s, 1.43f, -0.1f}, {0.34f * s, 1.37f, -0.1f}, 0.04f, 0.0f, hair);
      } else {
        Limb({0.34f * s, 1.84f, -0.1f}, {0.34f * s, 1.48f, -0.1f}, 0.09f, 0.02f, hair);
      }
      DrawBox({0.35f * s, 1.99f, -0.1f}, {0.06f, 0.09f, 0.16f}, k.s->second);
    }
  } else if (style == 2) {
    for (int i = 0; i <= 6; i++) {
      // The sine crowds the seven spikes towards the sides: f is about -0.99, -0.91 and -0.54
      // before it reaches 0 in the middle.
      float f = std::sin((i / 6.0f - 0.5f) * 1.1f * PI);
      Rod({0.2f * f, 2.08f, -0.06f}, {0.4f * f, 2.34f, -0.18f}, 0.09f, 0, 5, hair);
    }
  } else if (style == 3) {
    for (int j = 0; j < 18; j++) {
      // The height cycles through five rings while the angle goes on by 2.4 radians each time,
      // which scatters the curls without visible rows.
      float th = (j % 5) * 0.32f + 0.2f, ph = 2.4f * j;
      Vector3 p{0.32f * std::sin(th) * std::cos(ph), 1.84f + 0.32f * std::cos(th), 0.32f * std::sin(th) * std::sin(ph)};
      // Leaves out curls that would hang in front of the face.
      if (p.z > 0.12f && p.y < 2.02f) continue;
      HeadBall(p, 0.12f, hair);
    }
  } else if (style == 4) {
    HeadBall({0, 1.95f, -0.08f}, 0.29f, hair);
    Moustache(hair);
  } else {
    // Style 5 lands here, and so would any higher number: a short cap, a beard of four balls and a
    // moustache.
    HeadBall({0, 1.97f, -0.1f}, 0.26f, hair);
    HeadBall({0, 1.6f, 0.2f}, 0.15f, hair);
    HeadBall({0.13f, 1.65f, 0.2f}, 0.11f, hair);
    HeadBall({-0.13f, 1.65f, 0.2f}, 0.11f, hair);
    HeadBall({0, 1.49f, 0.17f}, 0.1f, hair);
    Moustache(hair);
  }
  if (style <= 2) Fringe(k);

  int n = k.full ? 32 : 16, sides = k.full ? 6 : 4;
  auto pt = [n](int i) {
    // The coil turns 20 radians, a little over three rounds, and rises 0.3 whatever n is. Both
    // detail levels therefore end at the same tip.
    float a = 20.0f * i / n;
    return Vector3{0.05f * std::cos(a), 2.18f + 0.3f * i / n, 0.05f * std::sin(a) - 0.02f};
  };
  for (int i = 1; i <= n; i++) Rod(pt(i - 1), pt(i), 0.013f, 0.013f, sides, hair);
  Vector3 tip = pt(n);
  Ball(tip, 0.04f, hair);
  if (k.full) Ball({tip.x + 0.016f, tip.y + 0.018f, tip.z + 0.022f}, 0.012f, WHITE);
}

void DrawGlasses(const Look& k) {
  for (int s = -1; s <= 1; s += 2) {
    DrawCylinderWiresEx({0.12f * s, 1.86f, 0.345f}, {0.12f * s, 1.86f, 0.36f}, 0.095f, 0.095f, 14, Mul(FRAME, 1));
    if (k.full) {
      // The lens is mostly transparent. DrawHead draws the glasses last, so the eyes are already
      // there to show through.
      DrawCylinderEx({0.12f * s, 1.86f, 0.351f}, {0.12f * s, 1.86f, 0.353f}, 0.092f, 0.092f, 14,
                     Color{200, 225, 255, 55});
      Rod({0.214f * s, 1.87f, 0.35f}, {0.33f * s, 1.84f, 0.03f}, 0.007f, 0.007f, 5, FRAME);
    }
  }
  DrawBox({0, 1.87f, 0.352f}, {0.06f, 0.015f, 0.01f}, FRAME);
}

void DrawHead(const Look& k, int skin) {
  gMat = 0;
  Limb({0, 1.5f, 0}, {0, 1.62f, 0}, 0.085f, 0.09f, SKIN_COL);
  // DrawMouth works its depth out from this centre and radius.
  HeadBall({0, 1.82f, 0}, 0.33f, SKIN_COL);
  for (int s = -1; s <= 1; s += 2) {
    HeadBall({0.325f * s, 1.8f, 0}, 0.075f, SKIN_COL);
    Ball({0.375f * s, 1.8f, 0.012f}, 0.035f, {240, 175, 150, 255});
    // Here the skin number only shifts the blink; the looks come from the Look.
    DrawEye(k, s, skin);
  }
  HeadBall({0, 1.79f, 0.33f}, 0.035f, {245, 170, 150, 255});
  for (int s = -1; s <= 1; s += 2) Ball({0.012f * s, 1.775f, 0.355f}, 0.008f, {200, 120, 110, 255});
  DrawMouth(k);
  DrawHair(k);
  if (k.s->glasses) DrawGlasses(k);
}
}  // namespace

void DrawZubbik(int skin, float swing, ItemId held, float workSwing, bool flashlightLit) {
  const Skin& s = SkinAt(skin);
  // Must come before the arms, since DrawHeld indexes ITEMS with this number. An unknown item
  // becomes an empty hand.
  if ((int)held < 0 || (int)held >= ITEM_COUNT) held = Hand;
  Look k{&s, s.body, DarkBody(s.body), LightBody(s.body), gZubbikFull};
  // Side -1 is the right and 1 the left, as in the pose functions.
  for (int side = -1; side <= 1; side += 2) DrawLeg(k, side, swing);
  DrawTorso(k);
  for (int side = -1; side <= 1; side += 2) DrawArm(k, side, swing, held, workSwing, flashlightLit);
  DrawHead(k, skin);
  // Leaves the plain material behind, so whatever is drawn next doesn't inherit one from the
  // figure.
  gMat = 0;
}
