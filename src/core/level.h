// The workshop's solid boxes, the ray occluders, and the per-frame collision set.
#pragma once
#include <vector>
#include "raylib.h"

extern std::vector<BoundingBox> staticSolids;  // 86 fixed boxes
extern std::vector<BoundingBox> occluders;     // 66 boxes that stop rays
extern std::vector<BoundingBox> solids;        // staticSolids + installed parts, this frame
extern const Vector3 EXT_POS[7];

void BuildLevel();
Vector3 ExtBody(int i);
// solids = staticSolids, then one box per installed part.
void RebuildSolids();
