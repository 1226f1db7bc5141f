// Computer simulation and fires. Filled by the rules issue.
#include "core/sim.h"

int pc = PcState::Off;
float pcT = 0;
std::string pcErr;
bool won = false;
float winBanner = 0;
std::vector<Fire> fires;
float heat[3];
bool smellWarned[3];
float spreadT = 0;
float fanAngle = 0;

void UpdateWorld(float) {}
std::string Diagnose() { return {}; }
std::vector<std::pair<std::string, std::string>> Warnings() { return {}; }
bool AddFire(Vector3) { return false; }
void UpdateFires(float) {}
