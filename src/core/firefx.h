// Fire and foam particles, the fire sounds and the heat that burns a player near a fire.
#pragma once
#include <vector>
#include "raylib.h"
#include "core/peers.h"
#include "core/sim.h"

namespace ParticleKind {
enum : int { Flame = 0, Smoke = 1, Spark = 2, Foam = 3 };
}

struct Particle {
  Vector3 pos;
  Vector3 vel;
  float age;
  float life;
  float size;
  int kind;
};
constexpr int FIRE_PARTICLES_MAX = 3000;
constexpr int FOAM_PARTICLES_MAX = 3500;
extern std::vector<Particle> parts;
extern float warnT;
extern float alarmT;

// Once a frame on every screen: emission, motion, sounds, and the heat while playing.
void UpdateFireFX(float dt, bool playing);
void EmitFoam(Vector3 origin, Vector3 dir, float dt);
void NozzleRay(Vector3 eye, float yaw, float pitch, Vector3& origin, Vector3& dir);
// The crackle's volume for a listener's ear; 0 with no fire (the crackle stops).
float CrackleVolume(Vector3 ear, const std::vector<Fire>& burning);
// The hiss's volume: the local sprayer, or the nearest remote one at half strength fading over 15.
float HissVolume(bool selfSpraying, Vector3 me, const std::vector<NetPlayer>& others);
