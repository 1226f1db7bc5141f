// Fire and foam effects: the particle list with its emission, motion and caps, the fire sounds'
// volumes, and the heat near a fire that costs the player energy.
#include "core/firefx.h"
#include <algorithm>
#include <cmath>
#include "raymath.h"
#include "core/furniture.h"
#include "core/player.h"
#include "core/sound.h"
#include "core/toast.h"

// Every frame this code adds flame, smoke and spark particles for the burning fires and foam for
// whoever is spraying, all into one shared list, then moves the list and drops what has outlived
// its life. Emission comes before motion, so a new particle is already moved once in its first
// frame. The fires, the spraying flag and the peers are only read here. What changes is the list,
// the two timers, the sounds and, while playing, the player's energy.
std::vector<Particle> parts;
float warnT = 0;
float alarmT = 0;

static float R() { return GetRandomValue(0, 10000) / 10000.0f; }
// A rate per second turned into this frame's whole count; the fraction becomes a chance of one more.
static int Count(float rate, float dt) { return (int)(R() + rate * dt); }

// The local sprayer and the remote peers both go through this, so their foam leaves by one
// formula: 1.12 along the aim, 0.3 down and 0.24 to the viewer's right. At yaw 0 the aim is +z and
// the side step is -x.
void NozzleRay(Vector3 eye, float yaw, float pitch, Vector3& origin, Vector3& dir) {
  dir = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
  origin = Vector3Add(Vector3Add(eye, Vector3Scale(dir, 1.12f)), {-0.24f * std::cos(yaw), -0.3f, 0.24f * std::sin(yaw)});
}

void EmitFoam(Vector3 origin, Vector3 dir, float dt) {
  // At 60 frames a second 220 * dt is 3.67, so a frame gets 3 particles or, two times in three, 4.
  int n = Count(220, dt);
  for (int i = 0; i < n && (int)parts.size() < FOAM_PARTICLES_MAX; i++) {
    Vector3 d = Vector3Add(dir, {0.14f * R() - 0.07f, 0.12f * R() - 0.04f, 0.14f * R() - 0.07f});
    if (Vector3Length(d) > 0) d = Vector3Normalize(d);
    float speed = 9 + 3 * R();
    Vector3 pos = Vector3Add(origin, Vector3Scale(dir, 0.3f * R()));
    float life = 0.8f + 0.6f * R();
    float size = 0.08f + 0.06f * R();
    parts.push_back({pos, Vector3Scale(d, speed), 0, life, size, ParticleKind::Foam});
  }
}

// A point on the fire's disc of radius w: offsets for x and z.
static Vector2 Disc(float w) {
  // The square root spreads the points evenly over the area: R() = 0.25 gives half the radius,
  // whose circle holds a quarter of the disc. Without it they would crowd the centre.
  float rho = std::sqrt(R()), theta = 2 * PI * R();
  return {rho * w * std::cos(theta), rho * w * std::sin(theta)};
}

// Foam counts here too. At 3000 particles the fires add nothing, while foam still has room for 500
// more.
static bool FireRoom() { return (int)parts.size() < FIRE_PARTICLES_MAX; }

static void EmitFire(const Fire& f, float dt) {
  float s = Clamp(f.size, 0.1f, 1.2f);
  float w = 0.45f * s + 0.3f;
  int n = Count(110 * s, dt);
  for (int i = 0; i < n && FireRoom(); i++) {
    Vector2 o = Disc(w);
    Vector3 pos{f.pos.x + o.x, f.pos.y + 0.25f * R() - 0.1f, f.pos.z + o.y};
    Vector3 vel{0.6f * R() - 0.3f, (1.6f + 1.2f * R()) * (0.5f * s + 0.6f), 0.6f * R() - 0.3f};
    float life = 0.5f + 0.45f * R();
    float size = (0.5f + 0.35f * R()) * (0.6f * s + 0.6f);
    parts.push_back({pos, vel, 0, life, size, ParticleKind::Flame});
  }
  n = Count(16 * s, dt);
  for (int i = 0; i < n && FireRoom(); i++) {
    Vector2 o = Disc(w);
    Vector3 pos{f.pos.x + o.x, f.pos.y + s + 0.7f, f.pos.z + o.y};
    Vector3 vel{0.5f * R() - 0.25f, 0.8f + 0.6f * R(), 0.5f * R() - 0.25f};
    float life = 3.5f + 2 * R();
    float size = 0.5f + 0.3f * R();
    parts.push_back({pos, vel, 0, life, size, ParticleKind::Smoke});
  }
  n = Count(7 * s, dt);
  for (int i = 0; i < n && FireRoom(); i++) {
    Vector2 o = Disc(w);
    Vector3 pos{f.pos.x + o.x, f.pos.y + 0.2f, f.pos.z + o.y};
    Vector3 vel{3 * R() - 1.5f, 2 + 2.5f * R(), 3 * R() - 1.5f};
    float life = 0.5f + 0.5f * R();
    parts.push_back({pos, vel, 0, life, 0.05f, ParticleKind::Spark});
  }
}

static void RemoteFoam(float dt) {
  for (const NetPlayer& np : netPlayers) {
    if (!(np.flags & PFlag::Spraying)) continue;
    if (netMode != NetMode::Client && !np.joined) continue;
    Vector3 eye = Vector3Add(np.drawPos, {0, (np.flags & PFlag::Crouch) ? 1.0f : 1.7f, 0});
    Vector3 o, d;
    NozzleRay(eye, np.drawYaw, np.pitch, o, d);
    EmitFoam(o, d, dt);
  }
}

static void Move(Particle& p, float dt) {
  p.age += dt;
  switch (p.kind) {
    case ParticleKind::Flame: p.vel.y += 1.5f * dt; break;
    case ParticleKind::Smoke:
      if (p.pos.y > 23) {  // under the ceiling the smoke spreads sideways
        p.vel.y = 0;
        // Compounded frame by frame, this grows the sideways speed about 2.7 times a second at
        // usual frame rates.
        p.vel.x *= 1 + dt;
        p.vel.z *= 1 + dt;
      } else {
        p.vel.y += 0.15f * dt;
      }
      break;
    case ParticleKind::Spark: p.vel.y -= 9.8f * dt; break;
    case ParticleKind::Foam: {
      // The cap keeps k at 0.1 or more, so a very long frame slows the foam but cannot turn it
      // back.
      float k = 1 - std::fmin(0.9f * dt, 0.9f);
      p.vel.x *= k;
      p.vel.y = (p.vel.y - 6 * dt) * k;
      p.vel.z *= k;
      if (p.pos.y < 0.03f) {
        p.vel = {0, 0, 0};
        p.pos.y = 0.03f;
      }
      break;
    }
    default: break;
  }
  p.pos = Vector3Add(p.pos, Vector3Scale(p.vel, dt));
}

float CrackleVolume(Vector3 ear, const std::vector<Fire>& burning) {
  if (burning.empty()) return 0;
  float d = 1e30f, m = 0;
  for (const Fire& f : burning) {
    d = std::fmin(d, Vector3Distance(ear, f.pos));
    m = std::fmax(m, f.size);
  }
  // Distance comes from the nearest fire and strength from the largest, which may be two different
  // fires. With the nearest 15 away and the largest of size 1 this is 0.6 * 0.9 = 0.54. The
  // distance factor is full within 5 and stays at 0.1 from 27.5 on.
  return Clamp(1.2f - d / 25, 0.1f, 1) * (0.45f * std::fmin(m, 1) + 0.45f);
}

float HissVolume(bool selfSpraying, Vector3 me, const std::vector<NetPlayer>& others) {
  float v = selfSpraying ? 0.55f : 0;
  for (const NetPlayer& np : others)
    if (np.flags & PFlag::Spraying)
      v = std::fmax(v, 0.5f * (1 - std::fmin(Vector3Distance(me, np.drawPos) / 15, 1.0f)));
  return v;
}

static void Sounds(float dt) {
  float crackle = CrackleVolume(Vector3Add(P.pos, {0, 1.5f, 0}), fires);
  if (fires.empty()) {
    if (IsSoundPlaying(sFire)) StopSound(sFire);
  } else {
    SetSoundVolume(sFire, crackle);
    if (!IsSoundPlaying(sFire)) PlayNamed(sFire, "fire");
    alarmT += dt;
    if (alarmT > 1.3f) {
      alarmT = 0;
      SetSoundVolume(sAlarm, 0.22f);
      PlayNamed(sAlarm, "alarm");
    }
  }
  float hiss = HissVolume(spraying, P.pos, netPlayers);
  if (hiss > 0.02f) {
    SetSoundVolume(sHiss, hiss);
    if (!IsSoundPlaying(sHiss)) PlayNamed(sHiss, "hiss");
  } else if (IsSoundPlaying(sHiss)) {
    StopSound(sHiss);
  }
}

// One fire at most burns the player per frame; the warning shows at most every 4 s.
static void Heat(float dt) {
  warnT -= dt;
  Vector3 body = Vector3Add(P.pos, {0, 1, 0});
  for (const Fire& f : fires) {
    if (Vector3Distance(f.pos, body) >= 1.2f * f.size + 1.2f) continue;
    // The test keeps energy already under 0.02 from being lifted to it by the fmax. Heat drains
    // 0.12 a second, so going from 0.5 to the floor takes 4 s.
    if (P.energy > 0.02f) P.energy = std::fmax(P.energy - 0.12f * dt, 0.02f);
    if (warnT <= 0) {
      warnT = 4;
      Toast("Горячо! Отойдите от огня и тушите издалека", Color{255, 140, 80, 255});
    }
    return;
  }
}

void UpdateFireFX(float dt, bool playing) {
  for (const Fire& f : fires) EmitFire(f, dt);
  if (spraying) {
    Vector3 o, d;
    NozzleRay(Vector3Add(P.pos, {0, P.eyeHeight, 0}), P.yaw, P.pitch, o, d);
    EmitFoam(o, d, dt);
  }
  RemoteFoam(dt);
  for (Particle& p : parts) Move(p, dt);
  // Expired particles leave only after emission, so they still count against the caps in this
  // frame.
  parts.erase(std::remove_if(parts.begin(), parts.end(), [](const Particle& p) { return p.age >= p.life; }),
              parts.end());
  if (fireSoundsOk) Sounds(dt);
  if (playing && !InfEnergy()) Heat(dt);
}
