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
constexpr int FIRES_MAX = 8;
extern std::vector<Fire> fires;  // at most 8
extern float heat[3];            // CPU, GPU, PSU
extern bool smellWarned[3];
extern float spreadT;
extern float fanAngle;  // degrees, kept modulo 360; turns while the computer is on

// The world tick of the host or solo player: boot, checks, fires, respawns.
void UpdateWorld(float dt);
// The boot check: empty when the computer can run, else the first failed check.
std::string Diagnose();
// The desktop's warning cards (title, text) for the giant computer.
std::vector<std::pair<std::string, std::string>> Warnings();
// A new fire, or a near one strengthened; true when a fire was added.
bool AddFire(Vector3 pos);
void UpdateFires(float dt);
