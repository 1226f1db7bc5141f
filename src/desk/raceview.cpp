// The race's 3D view. Filled by the race view issue.
#include "desk/race.h"

void RenderRace3D(RaceGame&) {}
