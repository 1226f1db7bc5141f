// Fire and foam effects. Filled by the rules issue.
#include "core/firefx.h"

std::vector<Particle> parts;
float warnT = 0;
float alarmT = 0;

void UpdateFireFX(float, bool) {}
void EmitFoam(Vector3, Vector3, float) {}
void NozzleRay(Vector3 eye, float, float, Vector3& origin, Vector3& dir) {
  origin = eye;
  dir = {0, 0, 1};
}
