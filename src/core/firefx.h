// Fire and foam particles, the fire sounds and the heat that burns a player near a fire.
#pragma once
#include <vector>
#include "raylib.h"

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
extern std::vector<Particle> parts;
extern float warnT;
extern float alarmT;

void UpdateFireFX(float dt, bool playing);
void EmitFoam(Vector3 origin, Vector3 dir, float dt);
void NozzleRay(Vector3 eye, float yaw, float pitch, Vector3& origin, Vector3& dir);
