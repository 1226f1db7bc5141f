// Objectives and toasts on screen. Filled by the interface issue.
#include "ui/objectives.h"

void DrawObjectives() {}
