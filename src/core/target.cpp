// Interaction targets. Filled by the rules issue.
#include "core/target.h"

Target target;
Vector3 aimPoint{0, 0, 0};
bool aimHit = false;

Target FindTarget(Ray, float) { return Target{}; }
