// The giant computer with its parts, fasteners and cables, its case light and the desk stations'
// monitors, and the target highlights.
#pragma once
#include <string>
#include "core/items.h"
#include "raylib.h"

void DrawComputer();
// The running computer's case light: hue turning 60 degrees a second.
Color CaseHue();
// Where desk station i's monitor stands (0 the workshop desk, 1..12 the class desks); the
// highlight outlines it and the lights and glows of a switched-on screen start there.
Vector3 StationMonitor(int i);
// One screw, nut or hex bolt in the current case frame, moved out along its facing by 0.3 x lift
// and turned spinDeg about it.
void DrawFastenerAt(const Fastener& f, float lift, float spinDeg);
void DrawHighlights(bool interactive);
