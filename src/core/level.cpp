// Level boxes and collision set. Filled by the level issue.
#include "core/level.h"

std::vector<BoundingBox> staticSolids;
std::vector<BoundingBox> occluders;
std::vector<BoundingBox> solids;
const Vector3 EXT_POS[7] = {{-29.8f, 0, 17.2f}, {-29.8f, 0, -11.0f}, {29.8f, 0, -2.0f}, {29.8f, 0, 24.0f},
                            {-6.0f, 0, -29.8f}, {22.0f, 0, -29.8f}, {-22.0f, 0, 29.8f}};

void BuildLevel() {}
Vector3 ExtBody(int i) { return EXT_POS[i]; }
void RebuildSolids() {}
