// The workshop's fixed collision boxes, the boxes that stop rays, and the per-frame collision set.
#include "core/level.h"
#include <cmath>
#include "core/items.h"

std::vector<BoundingBox> staticSolids;
std::vector<BoundingBox> occluders;
std::vector<BoundingBox> solids;
const Vector3 EXT_POS[7] = {{-29.8f, 0, 17.2f}, {-29.8f, 0, -11.0f}, {29.8f, 0, -2.0f}, {29.8f, 0, 24.0f},
                            {-6.0f, 0, -29.8f}, {22.0f, 0, -29.8f}, {-22.0f, 0, 29.8f}};

static BoundingBox Span(float x0, float x1, float y0, float y1, float z0, float z1) {
  return BoundingBox{{x0, y0, z0}, {x1, y1, z1}};
}

static BoundingBox Around(Vector3 c, Vector3 half) {
  return BoundingBox{{c.x - half.x, c.y - half.y, c.z - half.z}, {c.x + half.x, c.y + half.y, c.z + half.z}};
}

Vector3 ExtBody(int i) {
  Vector3 p = EXT_POS[i];
  // Hung 0.2 off the wall it stands against.
  if (std::fabs(p.x) > std::fabs(p.z))
    p.x += p.x > 0 ? -0.2f : 0.2f;
  else
    p.z += p.z > 0 ? -0.2f : 0.2f;
  p.y += 1.02f;
  return p;
}

void BuildLevel() {
  staticSolids.clear();
  occluders.clear();
  std::vector<BoundingBox>& s = staticSolids;

  // The giant computer's case; its +x side is open until the side cover goes on.
  s.push_back(Span(-4, 4, 0, 1.1f, -8, 8));
  s.push_back(Span(-4, -3.7f, 1.1f, 16.8f, -8, 8));
  s.push_back(Span(-3.7f, 4, 1.1f, 16.5f, -8, -7.7f));
  s.push_back(Span(-3.7f, 4, 1.1f, 16.5f, 7.7f, 8));
  s.push_back(Span(-4, 4, 16.5f, 16.8f, -8, 8));
  s.push_back(Span(-1.2f, 2.6f, 8.36f, 8.5f, -7.7f, -1.6f));
  // Two steps up to the case floor on the open side.
  s.push_back(Span(4, 5, 0, 0.74f, -3, 3));
  s.push_back(Span(5, 6, 0, 0.37f, -3, 3));
  // Workbench, the workshop desk and its chair, the parts shelf.
  s.push_back(Span(15.5f, 20.5f, 0, 1.0f, 25.9f, 28.1f));
  s.push_back(Span(8.8f, 11.2f, 0, 0.8f, -22.5f, -21.5f));
  s.push_back(Span(9.7f, 10.3f, 0, 0.5f, -21.1f, -20.5f));
  s.push_back(Span(28.6f, 29.9f, 0, 4.2f, 4, 12));
  // Crates rising like stairs, two corner objects, one beside the workbench.
  s.push_back(Span(-20.6f, -19.4f, 0, 0.8f, 17.4f, 18.6f));
  s.push_back(Span(-22.1f, -20.7f, 0, 1.6f, 17.3f, 18.7f));
  s.push_back(Span(-23.6f, -22.2f, 0, 2.4f, 17.3f, 18.7f));
  s.push_back(Span(-27.5f, -26.5f, 0, 0.8f, -27.5f, -26.5f));
  s.push_back(Span(26.6f, 27.4f, 0, 0.9f, -27.4f, -26.6f));
  s.push_back(Span(12.6f, 14.0f, 0, 1.3f, 27.1f, 28.1f));
  // The tool tables.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 3; c++) s.push_back(Around({14.5f + 5.0f * c, 0.475f, -16.0f + 6.0f * r}, {1.1f, 0.475f, 0.45f}));
  // The class desk stations: desk, chair, computer tower.
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 3; c++) {
      float x = -24 + 5.5f * c, z = -20 + 8.0f * r;
      s.push_back(Around({x, 0.4f, z}, {1.2f, 0.4f, 0.5f}));
      s.push_back(Around({x, 0.25f, z + 1.2f}, {0.3f, 0.25f, 0.3f}));
      s.push_back(Around({x + 1.55f, 0.45f, z - 0.1f}, {0.175f, 0.45f, 0.4f}));
    }

  // Everything so far stops rays except the shelf, whose drawers are aimed at inside it.
  for (const BoundingBox& b : s)
    if (!(b.min.x == 28.6f && b.max.x == 29.9f)) occluders.push_back(b);
  occluders.push_back(Span(-13, 13, 4.7f, 19.3f, -30, -29.5f));  // the big wall screen

  // Solid, but the ray passes: school desks, the teacher's desk, the wall extinguishers.
  for (int r = 0; r < 3; r++)
    for (int c = 0; c < 4; c++) s.push_back(Around({-6.0f + 4.0f * c, 0.39f, 16.0f + 4.0f * r}, {0.6f, 0.39f, 0.3f}));
  s.push_back(Span(3, 5, 0, 0.8f, 27.2f, 28.0f));
  for (int i = 0; i < 7; i++) s.push_back(Around(ExtBody(i), {0.18f, 0.375f, 0.18f}));
}

void RebuildSolids() {
  solids = staticSolids;
  for (const Component& c : comps)
    if (c.installed) solids.push_back(Around({2 * c.pos.x, 2 * c.pos.y, 2 * c.pos.z}, ITEMS[c.id].size));
}
