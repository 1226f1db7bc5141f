// The local player: walking, jumping, climbing, flying, seats, collision, energy, superpowers and
// the local reset of player and inventory.
#include "core/player.h"
#include <algorithm>
#include <cmath>
#include "raymath.h"
#include "core/codec.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/level.h"
#include "core/msgkind.h"
#include "core/peers.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sound.h"
#include "core/toast.h"
#include "net/transport.h"

PlayerState P;
bool sprinting = false;
bool onLadder = false;
bool superOn = false;

static float lastSpace = -10;  // time of the last Space press, for the double press of flight

constexpr float RADIUS = 0.35f;
constexpr float HEIGHT = 1.8f;
constexpr float STEP_UP = 0.45f;
constexpr float ROOM_HALF = 29.65f;
constexpr float MAX_SUBSTEP = 0.15f;  // no horizontal sub-step moves farther: walls are 0.3 thick
static const Color POWER_COL{255, 120, 100, 255};

bool PowerOn(int bit) { return (netMode != NetMode::Client && superOn) || (myPowers & bit) != 0; }
bool InfEnergy() { return PowerOn(Power::Energy); }

std::string GiveEnergyMessage(float amount) {
  Wr w;
  w.u8(MsgKind::GiveEnergy);
  w.f32(amount);
  return w.buf;
}

void GiveEnergy(int peer, float amount) {
  // Another peer keeps its own energy: the gift travels to its program.
  if (peer != 0)
    net::Send(peer, GiveEnergyMessage(amount));
  else
    P.energy = std::fmin(P.energy + amount, 1.0f);
}

void ToggleSuper() {
  if (netMode == NetMode::Client) {
    Toast("Суперсилы есть только у админа сервера", Color{200, 200, 210, 255});
    return;
  }
  superOn = !superOn;
  if (superOn) {
    GiveAdminTools();
    Toast("Суперсилы ВКЛЮЧЕНЫ: полёт, все инструменты, бесконечная энергия", POWER_COL);
  } else {
    P.flying = false;
    Toast("Суперсилы выключены", POWER_COL);
  }
}

void ResetLocal() {
  for (int k = 0; k < 20; k++) {
    boxWantOpen[k] = true;
    boxOpen[k] = 1.0f;
  }
  for (Slot& s : inv) s = EMPTY_SLOT;
  // An item left on the inventory cursor would otherwise outlive the reset and duplicate a part.
  cursorSlot = EMPTY_SLOT;
  cursorFrom = -1;
  for (int& n : fastCount) n = 0;
  for (bool& g : gotTool) g = false;
  sel = 0;
  pasteLeft = 5;
  AddItem(Tazler);
  superOn = netMode == NetMode::Host;
  if (netMode == NetMode::Host || (myPowers & Power::Tools)) GiveAdminTools();
  flashOn = false;
  usedDesktop = false;
  toldInside = false;
  ClearToasts();

  P = PlayerState{};
  // Spawn spots on a 4 by 4 grid by peer id, facing the giant computer at the origin.
  P.pos = {13 + 1.3f * (myId % 4), 0, 5 + 1.3f * ((myId / 4) % 4)};
  P.yaw = std::atan2(-P.pos.x, -P.pos.z);
}

static void Ease(float& v, float to, float k) { v += (to - v) * k; }

static int Surface(float height) {
  if (height < 0.05f) return StepSurface::Floor;
  if (std::fabs(P.pos.x) < 6.1f && std::fabs(P.pos.z) < 8.1f) return StepSurface::Computer;
  return StepSurface::Other;
}

// Moves the player out through the side of least penetration; ties go min x, max x, min z, max z.
static void OutThroughNearestSide(const BoundingBox& b) {
  float pen[4] = {P.pos.x - b.min.x, b.max.x - P.pos.x, P.pos.z - b.min.z, b.max.z - P.pos.z};
  int best = 0;
  for (int i = 1; i < 4; i++)
    if (pen[i] < pen[best]) best = i;
  switch (best) {
    case 0: P.pos.x = b.min.x - RADIUS; break;
    case 1: P.pos.x = b.max.x + RADIUS; break;
    case 2: P.pos.z = b.min.z - RADIUS; break;
    default: P.pos.z = b.max.z + RADIUS; break;
  }
}

// One pass of the wall rule over solids at the current position. A box that was wholly above the
// head when the step began is a ceiling that stops the rise, and one whose top was within step
// height of the feet is a floor; neither pushes sideways, so rising into the case roof or dropping
// fast onto a thin platform never throws the player out through a wall.
static void PushOut(float startY) {
  for (const BoundingBox& b : solids) {
    if (!(b.max.y > P.pos.y + STEP_UP && b.min.y < P.pos.y + HEIGHT)) continue;
    if (b.max.y <= startY + STEP_UP) continue;
    float cx = Clamp(P.pos.x, b.min.x, b.max.x), cz = Clamp(P.pos.z, b.min.z, b.max.z);
    float dx = P.pos.x - cx, dz = P.pos.z - cz;
    float d2 = dx * dx + dz * dz;
    if (b.min.y >= startY + HEIGHT - 1e-3f) {
      // A touch at the very rim of the radius is left to the sideways push below.
      if (d2 < RADIUS * RADIUS - 1e-4f) {
        P.pos.y = b.min.y - HEIGHT;
        if (P.vy > 0) P.vy = 0;
        continue;
      }
    }
    if (d2 <= 1e-8f) {
      OutThroughNearestSide(b);
    } else if (d2 < RADIUS * RADIUS) {
      float d = std::sqrt(d2);
      P.pos.x = cx + dx / d * RADIUS;
      P.pos.z = cz + dz / d * RADIUS;
    }
  }
  P.pos.x = Clamp(P.pos.x, -ROOM_HALF, ROOM_HALF);
  P.pos.z = Clamp(P.pos.z, -ROOM_HALF, ROOM_HALF);
}

// The highest top under the feet within step height (0 is the floor). A box the feet could stand
// on when the step began still counts, so a fast fall lands on it instead of passing it.
static float GroundBelow(float startY) {
  float reach = std::fmax(P.pos.y, startY) + STEP_UP;
  float ground = 0;
  for (const BoundingBox& b : solids) {
    const float g = 0.21f;
    if (P.pos.x < b.min.x - g || P.pos.x > b.max.x + g || P.pos.z < b.min.z - g || P.pos.z > b.max.z + g) continue;
    if (b.max.y <= reach && b.max.y > ground) ground = b.max.y;
  }
  return ground;
}

static void MoveTowards(Vector3& vel, float tx, float tz, float maxStep) {
  float dx = tx - vel.x, dz = tz - vel.z;
  float len = std::sqrt(dx * dx + dz * dz);
  if (len <= maxStep || len <= 0) {
    vel.x = tx;
    vel.z = tz;
  } else {
    vel.x += dx / len * maxStep;
    vel.z += dz / len * maxStep;
  }
}

static void MouseLook() {
  // The pointer crossing into an unfocused window, or the warp as the focus comes back, moves the
  // captured pointer by the whole way it jumped: no look without the focus, nor on its return.
  static bool wasFocused = true;
  bool focused = WindowFocused();
  if (focused && !wasFocused) skipMouse = std::max(skipMouse, 2);
  wasFocused = focused;
  Vector2 m = MouseDelta();
  if (!focused) m = {0, 0};
  if (skipMouse > 0) {
    skipMouse--;
    m = {0, 0};
  }
  float k = 0.0045f * gSet.sens + 0.0005f;
  P.yaw -= m.x * k;
  P.pitch += gSet.invertY ? m.y * k : -m.y * k;
  P.pitch = Clamp(P.pitch, -1.5f, 1.5f);
}

static void Seated(float dt) {
  P.vel = {0, 0, 0};
  P.vy = 0;
  P.onGround = true;
  P.bobAmount = 0;
  P.crouch = false;
  sprinting = false;
  onLadder = false;
  Ease(P.eyeHeight, 1.25f, std::fmin(8 * dt, 1.0f));
  if (KeyPressed(KEY_SPACE)) {
    float xd = -6.0f + 4.0f * (P.seat % 4), zd = 16.0f + 4.0f * (P.seat / 4);
    P.pos = {xd - 1.0f, 0, zd - 0.62f};
    P.seat = -1;
  }
}

static void FlightToggle() {
  bool canFly = PowerOn(Power::Flight);
  if (!canFly) P.flying = false;
  if (!KeyPressed(KEY_SPACE)) return;
  if (canFly && gTime - lastSpace < 0.3) {
    P.vy = 0;
    P.flying = !P.flying;
    Toast(P.flying ? "Полёт включён! Пробел — вверх, Ctrl — вниз" : "Полёт выключен", POWER_COL);
    lastSpace = -10;
  } else {
    lastSpace = (float)gTime;
  }
}

static void GroundContact(float dt, float startY, float ground, bool climbing) {
  float k = std::fmin(12 * dt, 1.0f);
  if (P.pos.y > ground) {
    float drop = P.pos.y - ground;
    if (!P.onGround || climbing || P.flying || P.vy > 0 || drop >= 0.5f) {
      P.onGround = false;
      Ease(P.stepSmooth, 0, k);
    } else {
      // A small step down is followed, the camera easing after it.
      P.stepSmooth += drop;
      P.onGround = true;
      P.vy = 0;
      Ease(P.stepSmooth, 0, k);
      P.pos.y = ground;
    }
    return;
  }
  if (P.onGround && startY < ground - 0.02f) P.stepSmooth -= ground - std::fmax(P.pos.y, startY);
  float vy = P.vy;
  bool landing = !P.onGround && !P.flying;
  P.vy = 0;
  P.onGround = true;
  Ease(P.stepSmooth, 0, k);
  P.pos.y = ground;
  if (!landing || vy >= -2) return;
  P.landDip = std::fmin(P.landDip + 0.035f * -vy, 0.45f);
  PlayStep(Surface(ground), std::fmin(-vy / 8, 1.0f), true);
  if (vy < -9) {
    P.stunTime = 0.8f;
    P.vel.x *= 0.3f;
    P.vel.z *= 0.3f;
    if (!InfEnergy()) P.energy = std::fmax(P.energy - 0.03f, 0.02f);
  }
}

static void WalkState(float dt) {
  Ease(P.landDip, 0, std::fmin(7 * dt, 1.0f));
  Ease(P.eyeHeight, P.crouch ? 1.0f : 1.7f, std::fmin(10 * dt, 1.0f));
  float h = std::sqrt(P.vel.x * P.vel.x + P.vel.z * P.vel.z);
  float k = std::fmin(8 * dt, 1.0f);
  if (P.onGround && !P.flying && h > 0.3f) {
    float rate = P.crouch ? 2.0f : (h <= 4.5f ? 1 / 0.72f : 1 / 1.05f);
    P.stepPhase += PI * dt * h * rate;
    int n = (int)std::floor(P.stepPhase / PI);
    if (n != P.stepIndex) {
      P.stepIndex = n;
      PlayStep(Surface(P.pos.y), P.crouch ? 0.15f : (h <= 4.5f ? 0.4f : 0.65f), false);
    }
    Ease(P.bobAmount, std::fmin(h / 3.4f, 1.0f), k);
  } else {
    P.stepIndex = (int)std::floor(P.stepPhase / PI);
    Ease(P.bobAmount, 0, k);
  }
  float side = P.vel.x * -std::cos(P.yaw) + P.vel.z * std::sin(P.yaw);
  Ease(P.roll, P.flying ? 0 : -0.006f * side, std::fmin(6 * dt, 1.0f));
  Ease(P.fovAdd, ((P.flying || sprinting) && h > 5) ? 7.0f : 0.0f, std::fmin(5 * dt, 1.0f));
}

void UpdatePlayer(float dt) {
  MouseLook();
  if (P.seat >= 0) {
    Seated(dt);
    return;
  }
  FlightToggle();
  bool spacePressed = KeyPressed(KEY_SPACE);

  // The ladder against the case's back wall.
  onLadder = !P.flying && P.pos.x > 2.75f && P.pos.x < 3.85f && P.pos.z > -7.7f && P.pos.z < -6.8f &&
             P.pos.y >= 0.8f && P.pos.y <= 14.6f;
  bool climbing = onLadder && (!P.onGround || KeyDown(KEY_W));

  int fwd = climbing ? 0 : (int)KeyDown(KEY_W) - (int)KeyDown(KEY_S);
  int strafe = (int)KeyDown(KEY_D) - (int)KeyDown(KEY_A);
  float sy = std::sin(P.yaw), cy = std::cos(P.yaw);
  float wx = fwd * sy - strafe * cy, wz = fwd * cy + strafe * sy;
  float wl = std::sqrt(wx * wx + wz * wz);
  bool moving = wl > 0.01f;
  if (moving) {
    wx /= wl;
    wz /= wl;
  }
  P.crouch = !P.flying && (KeyDown(KEY_LEFT_CONTROL) || KeyDown(KEY_C));
  sprinting = KeyDown(KEY_LEFT_SHIFT) && moving && fwd > 0 && !P.crouch && !P.exhausted && !climbing;

  if (InfEnergy()) {
    P.exhausted = false;
    P.energy = 1;
  } else if (sprinting) {
    P.energy -= 0.1f * dt;
    if (P.energy <= 0.02f) {
      P.energy = 0.02f;
      P.exhausted = true;
    }
  } else {
    if (P.energy < 0.6f) P.energy = std::fmin(P.energy + 0.02f * dt, 0.6f);
    if (P.energy > 0.2f) P.exhausted = false;
  }
  bool fast = PowerOn(Power::Speed);
  float speed;
  if (climbing) {
    speed = 2.0f;
  } else if (sprinting) {
    speed = 6.2f;
  } else {
    speed = P.crouch ? 1.6f : 3.4f;
    if (moving && fwd < 0) speed *= 0.7f;
    else if (moving && fwd == 0 && strafe != 0) speed *= 0.85f;
  }
  if (P.flying) speed = KeyDown(KEY_LEFT_SHIFT) ? 16.0f : 9.0f;
  if (!P.flying && P.energy < 0.2f) speed *= 0.75f;
  if (fast && !climbing) speed *= 1.8f;
  P.stunTime = std::fmax(P.stunTime - dt, 0.0f);
  if (P.stunTime > 0) speed *= (1 - P.stunTime / 0.8f) * 0.6f + 0.4f;

  float tx = wx * speed, tz = wz * speed;
  if (!climbing && !P.flying && P.onGround) {
    float rate = !moving ? 18.0f : (P.vel.x * tx + P.vel.z * tz < 0 ? 30.0f : 22.0f);
    if (fast) rate *= 1.8f;
    MoveTowards(P.vel, tx, tz, rate * dt);
    P.coyoteTime = 0.12f;
  } else if (!climbing && !P.flying) {
    float dvx = tx - P.vel.x, dvz = tz - P.vel.z;
    if (moving && dvx * dvx + dvz * dvz > 0.001f * 0.001f) MoveTowards(P.vel, tx, tz, 3 * dt);
    P.coyoteTime = std::fmax(P.coyoteTime - dt, 0.0f);
  } else {
    float k = std::fmin(10 * dt, 1.0f);
    P.vel.x += (tx - P.vel.x) * k;
    P.vel.z += (tz - P.vel.z) * k;
    P.coyoteTime = P.onGround ? 0.12f : std::fmax(P.coyoteTime - dt, 0.0f);
  }
  // This frame's horizontal move, made below in sub-steps together with the push-out.
  float moveX = P.vel.x * dt, moveZ = P.vel.z * dt;

  if (spacePressed)
    P.jumpBuffer = 0.12f;
  else
    P.jumpBuffer = std::fmax(P.jumpBuffer - dt, 0.0f);

  float startY = P.pos.y;
  if (!P.flying && !climbing) {
    if (P.jumpBuffer > 0 && P.coyoteTime > 0 && P.stunTime < 0.5f && P.energy > 0.03f) {
      P.vy = P.crouch ? 3.4f : 4.3f;
      P.onGround = false;
      P.coyoteTime = 0;
      P.jumpBuffer = 0;
      if (!InfEnergy()) P.energy -= 0.01f;
      PlayStep(Surface(P.pos.y), 0.5f, false);
    }
    P.vy -= (P.vy < 0 ? 14.7f : 9.81f) * dt;
    P.vy = std::fmax(P.vy, -30.0f);
    P.pos.y += P.vy * dt;
  } else if (climbing) {
    bool up = KeyDown(KEY_W), down = KeyDown(KEY_S);
    if (up != down) {
      P.pos.y += (up ? 3.5f : -3.5f) * dt;
      P.stepPhase += 3.5f * PI * dt;
    }
    P.pos.y = std::fmin(P.pos.y, 14.5f);
    P.vy = 0;
    if (spacePressed) {
      P.vy = 4;
      P.vel.x = -3 * sy;
      P.vel.z = -3 * cy;
      P.jumpBuffer = 0;
    }
  } else {
    bool rise = KeyDown(KEY_SPACE), sink = KeyDown(KEY_LEFT_CONTROL) || KeyDown(KEY_C);
    float up = rise == sink ? 0.0f : (rise ? 1.0f : -1.0f);
    P.vy += (7 * up - P.vy) * std::fmin(8 * dt, 1.0f);
    P.pos.y = std::fmin(P.pos.y + P.vy * dt, 21.8f);
  }

  int steps = std::max(1, (int)std::ceil(std::sqrt(moveX * moveX + moveZ * moveZ) / MAX_SUBSTEP));
  for (int i = 0; i < steps; i++) {
    P.pos.x += moveX / steps;
    P.pos.z += moveZ / steps;
    PushOut(startY);
  }

  GroundContact(dt, startY, GroundBelow(startY), climbing);
  WalkState(dt);
}
