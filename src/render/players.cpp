// The creatures in the world: the local player in third person, the remote players with their
// pose smoothing and footsteps, the menu creature on its podium, and the name plates.
#include "render/players.h"
#include <cmath>
#include <cstdint>
#include "core/furniture.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sound.h"
#include "raymath.h"
#include "render/fonts.h"
#include "render/lighting.h"
#include "render/prims.h"
#include "render/skins.h"
#include "render/zubbik.h"
#include "rlgl.h"

namespace {
// Places each creature with a matrix push, sets the shared pose globals and lets DrawZubbik draw
// it. Those globals are captured before they are written and handed to RestoreSteer after the
// draw; gMat is saved and put back by hand. Remote players are eased towards their received state
// by StepNetPlayer just before drawing. The menu creature keeps its aim in one MenuZubbik:
// StepMenuZubbik must run first each frame, since the arm, shoulder, muzzle and beam are all
// derived from the yaw, pitch and breath it leaves there.
constexpr float PODIUM_X = 11, PODIUM_Z = 4;

float Shortest(float from, float to) { return std::atan2(std::sin(to - from), std::cos(to - from)); }

ItemId HeldItem(int id) { return (id >= 0 && id < ITEM_COUNT) ? (ItemId)id : Hand; }

// floor(phase / pi) without overflow: a phase from the network may be anything.
int64_t StepIndexOf(float phase) {
  // NaN and infinity pass no useful value to floor, and casting them to an integer is undefined.
  if (!std::isfinite(phase)) return 0;
  double n = std::floor((double)phase / PI);
  // Kept below 2^63 (about 9.22e18), so the cast to int64_t is defined for every finite phase.
  const double LIMIT = 4.0e18;
  if (n > LIMIT) n = LIMIT;
  if (n < -LIMIT) n = -LIMIT;
  return (int64_t)n;
}

// |a - b| <= 2, for any two 64-bit values.
bool WithinTwoSteps(int64_t a, int64_t b) {
  // Subtracting the smaller from the larger as unsigned gives the true distance even where the
  // signed difference would overflow.
  uint64_t d = a >= b ? (uint64_t)a - (uint64_t)b : (uint64_t)b - (uint64_t)a;
  return d <= 2;
}

// Height is tested first, so a player standing on the ground inside the rectangle still gets
// Floor.
int RemoteSurface(Vector3 pos) {
  if (pos.y < 0.05f) return StepSurface::Floor;
  if (std::fabs(pos.x) <= 6.1f && std::fabs(pos.z) <= 8.1f) return StepSurface::Computer;
  return StepSurface::Other;
}
}  // namespace

// The joined flag counts only outside client mode; a client shows every record in netPlayers.
bool NetPlayerShown(const NetPlayer& p) { return p.joined || netMode == NetMode::Client; }

bool NetPlayerFullDetail(Vector3 me, Vector3 at) { return Vector3Distance(me, at) < 14; }

void StepNetPlayer(NetPlayer& p, float dt, Vector3 me) {
  // The share of the remaining gap closed this frame: 0.2 at 60 frames a second. From 1/12 s
  // upwards it is 1, so a long frame lands on the target instead of overshooting.
  float k = Clamp(12 * dt, 0, 1);
  p.drawPos = Vector3Add(p.drawPos, Vector3Scale(Vector3Subtract(p.pos, p.drawPos), k));
  p.drawYaw += k * Shortest(p.drawYaw, p.yaw);
  // Leaves stepIndex alone, so a step that falls on a frame without time is still noticed on the
  // next one.
  if (dt <= 0) return;
  int64_t n = StepIndexOf(p.stepPhase);
  if (n == p.stepIndex) return;
  float d = Vector3Distance(me, p.drawPos);
  bool flying = (p.flags & PFlag::Flying) != 0;
  // A jump of more than two steps is taken over silently. The distance limit also keeps the volume
  // factor below above zero: at 6 units a walking step plays at 0.45 * 0.6 = 0.27.
  if (WithinTwoSteps(n, p.stepIndex) && p.bobAmount > 0.2f && !flying && d < 15) {
    float vol = ((p.flags & PFlag::Crouch) ? 0.15f : 0.45f) * (1 - d / 15);
    PlayStep(RemoteSurface(p.pos), vol, false);
  }
  // A late or far step is skipped, never queued.
  p.stepIndex = n;
}

void DrawPlayerModel() {
  int mat = gMat;
  ZubbikSteer steer = CaptureSteer();
  // In the air the limbs hold a fixed 18 degree swing; on the ground or a ladder they follow the
  // step phase, up to 35 degrees at full bob.
  float swing = (P.onGround || onLadder) ? std::sin(P.stepPhase) * 35 * P.bobAmount : 18;
  rlPushMatrix();
  rlTranslatef(P.pos.x, P.pos.y, P.pos.z);
  rlRotatef(P.yaw * RAD2DEG, 0, 1, 0);
  if (P.seat >= 0) {
    gSitPose = true;
    rlTranslatef(0, -0.38f, 0);
  }
  // Scaling comes after the translations, so the body shrinks towards its own origin and the seat
  // offset is not scaled.
  if (P.crouch) rlScalef(1, 0.7f, 1);
  float work = working ? 12 * std::sin(20 * workT) : 0;
  gZubbikFull = true;
  gZubbikSeed = 0;
  DrawZubbik(gSkin, swing, HeldItem(inv[sel].id), work, flashOn);
  RestoreSteer(steer);
  rlPopMatrix();
  gMat = mat;
}

void DrawNetPlayers(float dt) {
  int mat = gMat;
  ZubbikSteer steer = CaptureSteer();
  for (NetPlayer& p : netPlayers) {
    // A hidden player is not stepped either, so its drawn position and step index stay frozen
    // until it is shown again.
    if (!NetPlayerShown(p)) continue;
    StepNetPlayer(p, dt, P.pos);
    float swing = (p.flags & PFlag::Flying) ? 18 : std::sin(p.stepPhase) * 35 * p.bobAmount;
    rlPushMatrix();
    rlTranslatef(p.drawPos.x, p.drawPos.y, p.drawPos.z);
    rlRotatef(p.drawYaw * RAD2DEG, 0, 1, 0);
    if (p.flags & PFlag::Seated) {
      gSitPose = true;
      rlTranslatef(0, -0.38f, 0);
    }
    if (p.flags & PFlag::Crouch) rlScalef(1, 0.7f, 1);
    gZubbikSeed = p.id;
    gZubbikFull = NetPlayerFullDetail(P.pos, p.drawPos);
    float work = (p.flags & PFlag::Working) ? 12 * (float)std::sin(20 * gTime) : 0;
    DrawZubbik(p.skin, swing, HeldItem(p.held), work, (p.flags & PFlag::Light) != 0);
    RestoreSteer(steer);
    rlPopMatrix();
    // Drawn after the matrix is popped because drawPos is already in world coordinates; inside the
    // push it would be moved twice.
    if (p.flags & PFlag::Powers)
      DrawCylinderWiresEx(p.drawPos, Vector3Add(p.drawPos, {0, 0.02f, 0}), 0.6f, 0.6f, 20, Color{255, 60, 50, 255});
  }
  gMat = mat;
}

void StepMenuZubbik(MenuZubbik& m, const Camera3D& camera, float f, float screenW, float screenH) {
  m.angry = exitTime >= 0 || gMenuHover == 5;
  m.aiming = m.angry || gMenuHover >= 0;
  Vector3 target = camera.position;
  // When angry or with nothing hovered the target is the camera itself; otherwise it is a point
  // 3.2 units along the ray through the hovered menu point.
  if (!m.angry && gMenuHover >= 0) {
    Ray r = GetScreenToWorldRayEx(gMenuHoverPt, camera, (int)screenW, (int)screenH);
    target = Vector3Add(r.position, Vector3Scale(r.direction, 3.2f));
  }
  float t = std::fmin(9 * f, 1);
  m.aimPt = m.init ? Vector3Lerp(m.aimPt, target, t) : target;
  m.aimAmt += ((m.aiming ? 1.0f : 0.0f) - m.aimAmt) * std::fmin(7 * f, 1);
  gMenuExitAim += ((m.angry ? 1.0f : 0.0f) - gMenuExitAim) * std::fmin(6 * f, 1);

  m.breath = 1 + 0.012f * (float)std::sin(2 * gTime);
  float shoulderY = 0.14f + 1.42f * m.breath;
  float dx = m.aimPt.x - PODIUM_X, dz = m.aimPt.z - PODIUM_Z;
  // The yaw at which the right shoulder, not the middle, lines up with the aim.
  float y = std::atan2(dx, dz);
  // The shoulder moves as the body turns, so the yaw is refined by repetition. With the target at
  // dx 0, dz 3.4 it goes from 0 to 0.0997 to 0.1002, which is already asin(0.34 / 3.4).
  for (int i = 0; i < 4; i++) y = std::atan2(dx + 0.34f * std::cos(y), dz - 0.34f * std::sin(y));
  float hx = dx + 0.34f * std::cos(y), hz = dz - 0.34f * std::sin(y);
  float pitch = std::atan2(m.aimPt.y - shoulderY, std::sqrt(hx * hx + hz * hz));

  float c = std::atan2(camera.position.x - PODIUM_X, camera.position.z - PODIUM_Z) + 0.2f * (float)std::sin(0.5 * gTime);
  // Blends from the idle yaw, which faces the camera with a slow sway of 0.2 radians, to the
  // aiming yaw as aimAmt grows.
  float wanted = c + m.aimAmt * Shortest(c, y);
  // The first call snaps to the wanted yaw, so the creature does not swing round from zero when
  // the menu appears.
  if (!m.init) {
    m.curYaw = wanted;
    m.curPitch = 0;
    m.init = true;
  } else {
    m.curYaw += t * Shortest(m.curYaw, wanted);
    m.curPitch += (m.aimAmt * pitch - m.curPitch) * t;
  }
}

void MenuGunArm(const MenuZubbik& m, float& armA, float& elbow) {
  // At rest the angles are -25 and -55; at full aim with level pitch they are -90 and 0, a
  // straight arm.
  armA = (-65 - m.curPitch * RAD2DEG) * m.aimAmt - 25;
  elbow = 55 * m.aimAmt - 55;
  if (exitTime >= 0.65f) {
    // The recoil is full at 0.65 s and decays fast: 0.1 s later about a quarter is left, 4.4 of
    // the 18 degrees.
    float e = std::exp(-14 * (exitTime - 0.65f));
    armA -= 18 * e;
    elbow -= 24 * e;
  }
}

Vector3 MenuShoulder(const MenuZubbik& m) {
  // Must use the same 0.34 and 1.42 offsets as StepMenuZubbik, or the beam would leave from a
  // point the aim was not solved for.
  return Vector3{PODIUM_X - 0.34f * std::cos(m.curYaw), 0.14f + 1.42f * m.breath, PODIUM_Z + 0.34f * std::sin(m.curYaw)};
}

static Vector3 MenuForward(const MenuZubbik& m) {
  return Vector3{std::sin(m.curYaw) * std::cos(m.curPitch), std::sin(m.curPitch), std::cos(m.curYaw) * std::cos(m.curPitch)};
}

static Vector3 MenuUp(const MenuZubbik& m) {
  // MenuForward differentiated by pitch: a unit vector at right angles to it, straight up when the
  // pitch is zero.
  return Vector3{-std::sin(m.curYaw) * std::sin(m.curPitch), std::cos(m.curPitch), -std::cos(m.curYaw) * std::sin(m.curPitch)};
}

Vector3 MenuMuzzle(const MenuZubbik& m) {
  Vector3 f = MenuForward(m), u = MenuUp(m);
  Vector3 p = Vector3Add(MenuShoulder(m), Vector3Scale(f, 0.66f));
  // Altogether 0.927 forward and 0.195 up from the shoulder, which assumes a nearly straight arm.
  return Vector3Add(p, Vector3Scale(Vector3Add(Vector3Scale(f, 0.178f), Vector3Scale(u, 0.13f)), 1.5f));
}

static void DrawPodium() {
  const Vector3 base{PODIUM_X, 0, PODIUM_Z};
  int mat = gMat;
  gMat = 6;
  DrawCylinderEx(base, {PODIUM_X, 0.12f, PODIUM_Z}, 1.25f, 1.2f, 48, Mul({28, 32, 44, 255}, 1));
  DrawCylinderEx({PODIUM_X, 0.12f, PODIUM_Z}, {PODIUM_X, 0.14f, PODIUM_Z}, 1.12f, 1.12f, 48, Mul({40, 46, 62, 255}, 1));
  gMat = mat;
  const Color A{0, 190, 255, 254}, B{150, 95, 255, 254};
  for (int i = 0; i < 48; i++) {
    float a0 = 2 * PI * i / 48, a1 = 2 * PI * (i + 1) / 48;
    // Two whole colour waves fit round the ring, so the colours meet without a seam where the last
    // segment joins the first.
    float k = 0.5f + 0.5f * (float)std::sin(2 * a0 - 3 * gTime);
    Color c = ColorLerp(A, B, k);
    c.a = 254;
    DrawCylinderEx({PODIUM_X + 1.22f * std::cos(a0), 0.125f, PODIUM_Z + 1.22f * std::sin(a0)},
                   {PODIUM_X + 1.22f * std::cos(a1), 0.125f, PODIUM_Z + 1.22f * std::sin(a1)}, 0.025f, 0.025f, 6, c);
  }
  // The alpha pulses between 30 and 150, so the cast cannot wrap.
  unsigned char ringA = (unsigned char)(int)(150 * (0.6f + 0.4f * (float)std::sin(2.2 * gTime)));
  DrawCylinderWiresEx({PODIUM_X, 0.145f, PODIUM_Z}, {PODIUM_X, 0.146f, PODIUM_Z}, 0.8f, 0.8f, 48,
                      Color{0, 190, 255, ringA});
}

static void Glow(const Camera3D& cam, Vector3 at, float size, Color c) { DrawBillboard(cam, glowTex, at, size, c); }

// The laser sight, or the shot during the exit animation.
static void DrawMenuBeam(const MenuZubbik& m, const Camera3D& camera) {
  Vector3 f = MenuForward(m), u = MenuUp(m), mz = MenuMuzzle(m);
  // rlgl batches its geometry and draws it with the state in force at the flush, so pending shapes
  // go out before the depth mask changes.
  rlDrawRenderBatchActive();
  if (exitTime >= 0.65f && exitTime < 0.83f) {
    // Falls from 1 to 0 over the 0.18 s of the shot, shrinking the flash, its glow and the near
    // end of the tracer.
    float s = 1 - (exitTime - 0.65f) / 0.18f;
    Vector3 flash = Vector3Add(mz, Vector3Add(Vector3Scale(f, 0.22f), Vector3Scale(u, -0.12f)));
    DrawSphereEx(flash, 0.12f + 0.16f * s, 10, 12, Color{255, 215, 90, 254});
    rlDrawRenderBatchActive();
    rlDisableDepthMask();
    BeginBlendMode(BLEND_ADDITIVE);
    Glow(camera, flash, 1.4f * s, Color{255, 185, 60, 254});
    // Once aimed, the forward vector points at the camera, so the tracer ends slightly behind the
    // eye instead of stopping in view.
    DrawCylinderEx(flash, Vector3Add(camera.position, Vector3Scale(f, 0.25f)), 0.025f * s, 0.008f, 8,
                   Color{255, 230, 140, 254});
    EndBlendMode();
    rlEnableDepthMask();
  }
  float g = 0.85f + 0.15f * (float)std::sin(40 * gTime);
  rlDrawRenderBatchActive();
  // The exit animation sets angry, so the shot and the sight line are not drawn together; only the
  // muzzle glow remains.
  if (m.angry) {
    rlDisableDepthMask();
    BeginBlendMode(BLEND_ADDITIVE);
    Glow(camera, mz, 0.35f * g + 0.12f, Color{255, 50, 40, 254});
  } else {
    DrawCylinderEx(mz, m.aimPt, 0.006f, 0.004f, 8, Color{255, 70, 60, 254});
    DrawCylinderEx(mz, m.aimPt, 0.018f, 0.012f, 10, Color{255, 30, 30, (unsigned char)(int)(90 * g)});
    rlDrawRenderBatchActive();
    rlDisableDepthMask();
    BeginBlendMode(BLEND_ADDITIVE);
    Glow(camera, mz, 0.35f * g, Color{255, 50, 40, 254});
    Glow(camera, m.aimPt, 0.18f * g, Color{255, 60, 50, 254});
  }
  EndBlendMode();
  // The additive glows must be drawn before depth writes return, or their quads would hide what is
  // drawn behind them later.
  rlDrawRenderBatchActive();
  rlEnableDepthMask();
}

void DrawMenuZubbik(const Camera3D& camera) {
  static MenuZubbik m;
  int mat = gMat;
  ZubbikSteer steer = CaptureSteer();
  StepMenuZubbik(m, camera, GetFrameTime(), (float)GetScreenWidth(), (float)GetScreenHeight());
  DrawPodium();
  MenuGunArm(m, gGunArmA, gGunElbow);
  rlPushMatrix();
  rlTranslatef(PODIUM_X, 0.14f, PODIUM_Z);
  rlRotatef(m.curYaw * RAD2DEG, 0, 1, 0);
  // Scaled about the podium top, so the feet stay put and the shoulder rises to the height
  // MenuShoulder computes.
  rlScalef(1, m.breath, 1);
  gZubbikFull = true;
  gZubbikSeed = 7;
  gZubbikAngry = gMenuExitAim;
  gNailGun = true;
  DrawZubbik(gSkin, (1 - m.aimAmt) * 5 * (float)std::sin(1.4 * gTime), Hand, 0, false);
  RestoreSteer(steer);
  rlPopMatrix();
  // The muzzle position matches the drawn gun only when the arm is almost fully raised.
  if (m.aimAmt > 0.85f) DrawMenuBeam(m, camera);
  gMat = mat;
}

NameTagLook NameTagFor(const std::string& name, bool admin, bool powers) {
  NameTagLook t;
  t.label = admin ? name + "  [Админ]" : name;
  t.colour = admin ? Color{255, 210, 90, 255} : WHITE;
  t.powersLine = powers && !admin;
  return t;
}

bool NameTagVisible(Vector3 pos, const Camera3D& camera) {
  Vector3 view = Vector3Subtract(camera.target, camera.position);
  Vector3 to = Vector3Subtract(pos, camera.position);
  // A point behind the camera would still project to some screen position, so it is rejected here
  // before GetWorldToScreen.
  if (Vector3DotProduct(view, to) <= 0) return false;
  return Vector3Length(to) <= 40;
}

void DrawNameTag(Vector3 pos, const std::string& name, int skin, bool admin, Camera3D camera, bool powers) {
  if (!NameTagVisible(pos, camera)) return;
  Vector2 p = GetWorldToScreen(pos, camera);
  NameTagLook t = NameTagFor(name, admin, powers);
  if (t.powersLine) TxtCenter("[Суперсилы]", p.x, p.y - 38, 18, Color{255, 150, 90, 255});
  // The 24 pixels of padding and the 4 pixel shift of the label leave 16 on the left, for the skin
  // dot, and 8 on the right.
  float w = TxtWidth(t.label, 22) + 24;
  DrawRectangleRounded({p.x - w / 2, p.y - 16, w, 32}, 0.5f, 6, Color{0, 0, 0, 150});
  DrawCircleV({p.x - w / 2 + 12, p.y}, 5, SkinAt(skin).body);
  TxtCenter(t.label, p.x + 4, p.y - 13, 22, t.colour);
}
