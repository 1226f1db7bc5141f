// The interaction step. Filled by the rules issue.
#include "core/interact.h"

std::string hint, hint2;
bool working = false;
float workProgress = 0;
int activeComp = -1, activeFast = -1;
float workT = 0;
float toolSpin = 0;
bool toldInside = false;

void UpdateInteraction(float, Ray, float) {}
std::string TazlerReading(const Component&) { return {}; }
