// World actions. Filled by the rules issue.
#include "core/actions.h"

bool smallOn[DESKS];
bool cupFull[DESKS];
float cupTimer[DESKS];
bool extOnWall[EXT_SLOTS] = {true, true, true, true, true, true, true};
float extTimer[EXT_SLOTS];

void Act(const Wr&) {}
void ApplyAction(int, Rd&) {}
