// The giant computer. Filled by the scene issue.
#include "render/computer.h"

void DrawComputer() {}
void DrawHighlights(bool) {}
