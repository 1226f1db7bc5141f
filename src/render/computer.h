// The giant computer with its parts, fasteners and cables, and the target highlights.
#pragma once
#include <string>
#include "raylib.h"

void DrawComputer();
void DrawHighlights(bool interactive);
