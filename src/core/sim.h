// The giant computer's life: boot, checks, hazards, fires and the workshop's respawns.
#pragma once
#include <string>
#include <utility>
#include <vector>
#include "raylib.h"

namespace PcState {
enum : int { Off = 0, Booting = 1, Running = 2, Error = 3 };
}

extern int pc;
extern float pcT;
extern std::string pcErr;
extern bool won;
extern float winBanner;

struct Fire {
  Vector3 pos;
  float size;
};
extern std::vector<Fire> fires;  // at most 8
extern float heat[3];            // CPU, GPU, PSU
extern bool smellWarned[3];
extern float spreadT;
extern float fanAngle;  // degrees, kept modulo 360; turns while the computer is on

void UpdateWorld(float dt);
std::string Diagnose();
std::vector<std::pair<std::string, std::string>> Warnings();
bool AddFire(Vector3 pos);
void UpdateFires(float dt);
