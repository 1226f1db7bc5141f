// The workshop room. Filled by the scene issue; until then a plain hall and the level's boxes.
#include "render/room.h"
#include "core/level.h"
#include "render/lighting.h"
#include "render/prims.h"

void DrawRoom(bool shadowPass) {
  if (!shadowPass) {
    gMat = 1;
    DrawBox({0, -0.05f, 0}, {60, 0.1f, 60}, Color{70, 74, 84, 255});
    gMat = 4;
    DrawBox({0, 12, -30.25f}, {61, 24, 0.5f}, Color{150, 155, 165, 255});
    DrawBox({0, 12, 30.25f}, {61, 24, 0.5f}, Color{150, 155, 165, 255});
    DrawBox({-30.25f, 12, 0}, {0.5f, 24, 61}, Color{150, 155, 165, 255});
    DrawBox({30.25f, 12, 0}, {0.5f, 24, 61}, Color{150, 155, 165, 255});
    DrawBox({0, 24.25f, 0}, {61, 0.5f, 61}, Color{210, 210, 215, 255});
    gMat = 0;
    for (float x : {-22.0f, -8.0f, 8.0f, 22.0f})
      for (float z : {-22.0f, -8.0f, 8.0f, 22.0f}) DrawBox({x, 23.83f, z}, {4, 0.02f, 0.8f}, Color{255, 250, 230, 255}, true);
  }
  gMat = 2;
  for (const BoundingBox& b : staticSolids) {
    Vector3 c{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, (b.min.z + b.max.z) / 2};
    Vector3 s{b.max.x - b.min.x, b.max.y - b.min.y, b.max.z - b.min.z};
    DrawBox(c, s, Color{140, 110, 80, 255});
    if (!shadowPass && !gRealShadows) DrawShadow(c.x, c.z, s.x * 1.1f, s.z * 1.1f, 90);
  }
  gMat = 0;
}
