// The first-person view model: the creature's right forearm and gloved hand in the lower right of
// the view, holding the selected hotbar item, with mouse sway, walking bob, dips, work jitter,
// tool spin and the idle breathing of the fingers. Drawn last in the lit pass, over cleared depth.
#include "render/hand.h"
#include <algorithm>
#include <cmath>
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "raymath.h"
#include "render/itemmodels.h"
#include "render/prims.h"
#include "render/skins.h"
#include "rlgl.h"

const Grip GRIPS[] = {
    {"Большой палец сверху", {1.0f, 1.0f, 1.0f, 1.0f}, 1},
};
const int GRIP_COUNT = (int)(sizeof(GRIPS) / sizeof(GRIPS[0]));

const Grip& HandGrip() { return GRIPS[0]; }

namespace {
constexpr int HAND_SLICES = 28, CREATURE_SLICES = 12;
// The skin at 0.95: limbs take it scaled, balls scale it themselves.
constexpr Color SKIN_RAW{255, 196, 156, 255};
constexpr Color SKIN{242, 186, 148, 255};

Vector3 V(float x, float y, float z) { return {x, y, z}; }
Color C(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) { return {r, g, b, a}; }
Vector3 Along(Vector3 p, Vector3 dir, float k) { return Vector3Add(p, Vector3Scale(dir, k)); }
Color Scaled(Color c, float k) {
  auto ch = [k](unsigned char v) { return (unsigned char)std::clamp(v * k, 0.0f, 255.0f); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}
Color Lighter(Color c, int by) {
  auto ch = [by](unsigned char v) { return (unsigned char)std::min(v + by, 255); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}
// A limb piece: a tapered cylinder in the hand's own tessellation.
void Limb(Vector3 a, Vector3 b, float r1, float r2, Color c) { Cone(a, b, r1, r2, gLimbSlices, c); }
// "Then": the next rlgl-style step applied inside the frame built so far.
Matrix Then(Matrix m, Matrix step) { return MatrixMultiply(step, m); }
Matrix HandTurn() { return Then(MatrixRotateY(10 * DEG2RAD), MatrixRotateX(-8 * DEG2RAD)); }
}  // namespace

Vector2 SwayStep(Vector2 sway, Vector2 mouseDelta, float f) {
  Vector2 target{std::clamp(mouseDelta.x * 0.0015f, -0.06f, 0.06f), std::clamp(mouseDelta.y * 0.0015f, -0.05f, 0.05f)};
  float k = std::fmin(10 * f, 1.0f);
  return {sway.x + (target.x - sway.x) * k, sway.y + (target.y - sway.y) * k};
}

float GripStep(float grip, int held, float f) {
  float to = held != Hand ? 1.0f : 0.0f;
  return grip + (to - grip) * std::fmin(12 * f, 1.0f);
}

Vector3 HandAnchor(Vector2 sway) {
  float bobX = 0.02f * std::sin(P.stepPhase) * P.bobAmount;
  float bobY = 0.025f * (std::fabs(std::cos(P.stepPhase)) - 0.5f) * P.bobAmount;
  float jitter = working ? 0.015f * std::sin(20 * workT) : 0.0f;
  return {bobX - 0.29f + sway.x, bobY - 0.25f + sway.y - 0.25f * P.landDip - 0.35f * switchAnim, 0.77f + jitter};
}

Matrix HeldItemFrame(int held) {
  if (held == Multimeter) return Then(MatrixTranslate(0.04f, 0.06f, 0.05f), MatrixRotateX(-65 * DEG2RAD));
  if (held == Extinguisher) return HandTurn();
  if (held <= Hand || held >= ITEM_COUNT) return MatrixIdentity();
  if (ITEMS[held].tool)
    return Then(Then(HandTurn(), MatrixRotateZ(toolSpin * DEG2RAD)), MatrixTranslate(0, 0, 0.12f));
  Vector3 size = ITEMS[held].size;
  float s = 0.4f / std::fmax(std::fmax(size.x, size.y), size.z);
  Matrix m = Then(HandTurn(), MatrixTranslate(0, 0.5f * size.y * s - 0.014f, 0.01f));
  m = Then(m, MatrixRotateY(-12 * DEG2RAD));
  return Then(m, MatrixScale(s, s, s));
}

// ---- The hand ----

namespace {
// The finger chains in the hand frame: four joints each, from the knuckle to the tip.
struct Finger {
  Vector3 j[4];
  float r;
};

Finger FingerPose(int k, float g, float breath) {
  static const float LEN[4] = {1, 1.07f, 1, 0.8f};
  static const float DEPTH[4] = {0.037f, 0.010867f, -0.013592f, -0.036377f};
  static const float SEG[3] = {0.056f, 0.039f, 0.029f};
  static const float BEND[3] = {0.2f, 0.55f, 0.8f};
  const Vector3 A{0.029773f, -0.119092f, 0.992437f}, B{-0.003571f, -0.992883f, -0.119039f};
  Vector3 relaxed[4];
  relaxed[0] = V(0.035f - 0.023f * k, 0.03f, 0.07f - 0.007f * k);
  for (int n = 1; n <= 3; n++) {
    float t = BEND[n - 1] + (1 + 0.15f * k) * breath * n;
    Vector3 dir = Vector3Add(Vector3Scale(A, std::cos(t)), Vector3Scale(B, std::sin(t)));
    relaxed[n] = Along(relaxed[n - 1], dir, SEG[n - 1] * LEN[k]);
  }
  // Wrapped round the handle: joints on circles about the z axis, each one a segment's chord on.
  Vector3 wrapped[4];
  float ang = 100 * DEG2RAD;
  wrapped[0] = V(0.047f * std::cos(ang), 0.047f * std::sin(ang), DEPTH[k]);
  for (int n = 1; n <= 3; n++) {
    float len = SEG[n - 1] * LEN[k], a = ang;
    Vector3 p = wrapped[n - 1];
    for (float stepped = 0; stepped < 2.5f; stepped += 0.01f) {
      a -= 0.01f;
      Vector3 q = V(0.0365f * std::cos(a), 0.0365f * std::sin(a), DEPTH[k]);
      if (Vector3Distance(p, q) >= len) break;
    }
    ang = a;
    wrapped[n] = V(0.0365f * std::cos(a), 0.0365f * std::sin(a), DEPTH[k]);
  }
  Finger f{};
  float w = g * HandGrip().curl[k];
  for (int n = 0; n < 4; n++) f.j[n] = Vector3Lerp(relaxed[n], wrapped[n], w);
  f.r = 0.0145f - 0.0009f * k;
  return f;
}

// The side of a limb that faces away from the palm: up for an open hand, out from the handle
// when closed; kept square to the limb's direction.
Vector3 BackOf(Vector3 at, Vector3 dir, float g) {
  Vector3 out = Vector3Lerp(V(0, 1, 0), Vector3Normalize(V(at.x, at.y, 0)), g);
  Vector3 u = Vector3Subtract(out, Vector3Scale(dir, Vector3DotProduct(out, dir)));
  float l = Vector3Length(u);
  return l > 1e-5f ? Vector3Scale(u, 1 / l) : V(0, 1, 0);
}

void Nail(Vector3 base, Vector3 tip, Vector3 back, float r) {
  Vector3 dir = Vector3Normalize(Vector3Subtract(tip, base));
  Vector3 n0 = Along(Along(base, dir, 0.45f * Vector3Distance(base, tip)), back, 0.45f * r);
  Vector3 n1 = Along(tip, back, 0.35f * r);
  Limb(Along(n0, back, -0.1f * r), Along(n1, back, -0.1f * r), 0.6f * r, 0.62f * r, C(255, 222, 214));
  Limb(n0, n1, 0.62f * r, 0.58f * r, C(255, 248, 240));
  Limb(Along(n0, dir, -0.002f), n0, 0.63f * r, 0.63f * r, C(222, 158, 124));
}
}  // namespace

void DrawFPHand(float g, Color sleeve, Color cuff, float breath) {
  int savedMat = gMat;
  gMat = 0;
  gLimbSlices = HAND_SLICES;
  Vector3 W = V(-0.03f - 0.02f * g, -0.07f * g, -0.06f + 0.04f * g);
  Vector3 o = Vector3Normalize(V(-0.25f, -0.5f - 0.25f * g, -0.85f + 0.25f * g));
  Vector3 side = Vector3Normalize(V(0, -o.z, o.y));  // square to o, its y positive

  // Forearm: wrist, glove cuff, sleeve with its band, rings and seam.
  Limb(W, Along(W, o, 0.05f), 0.036f, 0.04f, SKIN);
  Ball(Along(Along(W, o, 0.02f), side, -0.03f), 0.012f, SKIN_RAW);
  for (int i = 0; i < 5; i++)
    Limb(Along(W, o, 0.045f + 0.01f * i), Along(W, o, 0.054f + 0.01f * i), 0.052f, 0.052f,
         i % 2 == 0 ? cuff : Scaled(cuff, 0.78f));
  Ball(Along(Along(W, o, 0.07f), side, 0.052f), 0.008f, C(200, 202, 210));
  Limb(Along(W, o, 0.095f), Along(W, o, 0.6f), 0.054f, 0.07f, sleeve);
  Limb(Along(W, o, 0.2f), Along(W, o, 0.235f), 0.0585f, 0.06f, C(205, 210, 215));
  for (int i = 0; i < 3; i++)
    Limb(Along(W, o, 0.29f + 0.1f * i), Along(W, o, 0.305f + 0.1f * i), 0.061f + 0.003f * i, 0.061f + 0.003f * i,
         Scaled(sleeve, 0.85f));
  Color seam = Lighter(sleeve, 35);
  for (int k = 0; k < 18; k++) {
    float d = 0.11f + 0.026f * k;
    if (d > 0.19f && d < 0.245f) continue;
    Vector3 a = Along(Along(W, o, d), side, 0.0548f + 0.0285f * d);
    Vector3 b = Along(Along(W, o, d + 0.014f), side, 0.0548f + 0.0285f * (d + 0.014f));
    Limb(a, b, 0.0018f, 0.0018f, seam);
  }

  // Fingers, with the back of the hand running from each knuckle to the wrist.
  Finger fingers[4];
  Vector3 knuckles{0, 0, 0};
  for (int k = 0; k < 4; k++) {
    fingers[k] = FingerPose(k, g, breath);
    knuckles = Vector3Add(knuckles, Vector3Scale(fingers[k].j[0], 0.25f));
  }
  Vector3 palm = Vector3Lerp(W, knuckles, 0.55f);
  palm.y -= 0.012f;
  for (const Finger& f : fingers) {
    const Vector3* j = f.j;
    Vector3 mid = Vector3Lerp(W, j[0], 0.5f);
    Limb(palm, j[0], 1.25f * f.r, 0.021f, SKIN);
    Ball(j[0], 0.021f, SKIN_RAW);
    Limb(j[0], mid, 0.021f, 0.023f, SKIN);
    Limb(mid, W, 0.023f, 0.03f, SKIN);
    Vector3 dir = Vector3Normalize(Vector3Subtract(j[1], j[0]));
    Vector3 crease = Along(j[0], dir, 0.35f * Vector3Distance(j[0], j[1]));
    Limb(crease, Along(crease, dir, 0.0015f), 1.03f * f.r, 1.03f * f.r, C(255, 208, 172));
    Ball(j[1], 1.1f * f.r, SKIN_RAW);
    float r = f.r;
    for (int n = 0; n < 3; n++) {
      Limb(j[n], j[n + 1], r, 0.94f * r, SKIN);
      r *= 0.94f;
      if (n < 2) Ball(j[n + 1], r, SKIN_RAW);
    }
    Vector3 tipDir = Vector3Normalize(Vector3Subtract(j[3], j[2]));
    Ball(j[3], r, SKIN_RAW);
    Nail(j[2], j[3], BackOf(j[3], tipDir, g), r);
  }

  // Palm and thumb: open the thumb stands out to the left, closed it lies over the handle.
  Ball(palm, 0.027f, SKIN_RAW);
  Vector3 t[4] = {V(0.05f - 0.086f * g, -0.005f + 0.041f * g, 0.015f + 0.045f * g),
                  V(0.07f - 0.083f * g, -0.01f + 0.06f * g, 0.045f + 0.041f * g),
                  V(0.08f - 0.077f * g, -0.008f + 0.056f * g, 0.072f + 0.039f * g), {}};
  t[3] = Along(t[2], Vector3Subtract(t[2], t[1]), 0.6f);
  Limb(palm, t[0], 0.028f, 0.023f, SKIN);
  static const float THUMB_R[4] = {0.022f, 0.018f, 0.016f, 0.013f};
  for (int n = 0; n < 3; n++) {
    Limb(t[n], t[n + 1], THUMB_R[n], THUMB_R[n + 1], SKIN);
    Ball(t[n + 1], THUMB_R[n + 1], SKIN_RAW);
  }
  Vector3 thumbDir = Vector3Normalize(Vector3Subtract(t[3], t[2]));
  Nail(t[2], t[3], BackOf(t[3], thumbDir, g), THUMB_R[3]);

  gLimbSlices = CREATURE_SLICES;
  gMat = savedMat;
}

// ---- Hand and item in the camera frame ----

void DrawHeldItem(Vector3 cameraPos) {
  static Vector2 sway{0, 0};
  static float grip = 1;
  int held = inv[sel].id;
  if (held < 0 || held >= ITEM_COUNT) held = Hand;
  ClearDepthBuffer();
  int savedMat = gMat;

  rlPushMatrix();
  rlTranslatef(cameraPos.x, cameraPos.y, cameraPos.z);
  rlRotatef(P.yaw * RAD2DEG, 0, 1, 0);
  rlRotatef(-P.pitch * RAD2DEG, 1, 0, 0);
  float f = GetFrameTime();
  sway = SwayStep(sway, MouseDelta(), f);
  grip = GripStep(grip, held, f);
  Vector3 a = HandAnchor(sway);

  rlPushMatrix();
  rlTranslatef(a.x, a.y, a.z);
  rlRotatef(10, 0, 1, 0);
  rlRotatef(-8, 1, 0, 0);
  float breath = 0.035f * std::sin(1.3f * (float)gTime);
  if (working || spraying) breath += 0.08f * (0.5f + 0.5f * std::sin(14 * (float)gTime));
  const Skin& skin = SkinAt(gSkin);
  DrawFPHand(grip, skin.body, skin.second, breath);
  rlPopMatrix();

  if (held != Hand) {
    rlPushMatrix();
    rlTranslatef(a.x, a.y, a.z);
    rlMultMatrixf(MatrixToFloat(HeldItemFrame(held)));
    if (held == Extinguisher) {
      DrawExtinguisherUpright(V(0, -0.76f, -0.03f), V(1, 0, 0), false);
      int m = gMat;
      gMat = 0;
      const Color HOSE = C(28, 28, 30);
      Cable({V(0, -0.07f, 0), V(0.035f, -0.12f, 0.1f), V(0.05f, -0.08f, 0.24f)}, 0.017f, HOSE);
      Cone(V(0.05f, -0.08f, 0.24f), V(0.056f, -0.072f, 0.38f), 0.022f, 0.048f, 14, HOSE);
      gMat = m;
    } else {
      DrawItemModel(held, 0, true, held == Flashlight && flashOn);
    }
    rlPopMatrix();
  }
  rlPopMatrix();
  gMat = savedMat;
}
