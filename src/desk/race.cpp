// Race records and view. Filled by the desk issue.
#include "desk/race.h"

RaceGame race;
TypingGame typing;

void RenderRace3D(RaceGame&) {}
