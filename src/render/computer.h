// The giant computer with its parts, fasteners and cables, and the target highlights.
#pragma once
#include <string>
#include "core/items.h"
#include "raylib.h"

void DrawComputer();
// One screw, nut or hex bolt in the current case frame, moved out along its facing by 0.3 x lift
// and turned spinDeg about it.
void DrawFastenerAt(const Fastener& f, float lift, float spinDeg);
void DrawHighlights(bool interactive);
