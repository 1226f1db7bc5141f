// The workshop's boxes: what is solid, what stops the aiming ray, and the per-frame collision set.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/items.h"
#include "core/level.h"

// A small tolerance is needed because the box corners are sums and differences of floats.
static void ExpectBox(const BoundingBox& b, Vector3 lo, Vector3 hi, const char* what) {
  EXPECT_NEAR(b.min.x, lo.x, 1e-4) << what;
  EXPECT_NEAR(b.min.y, lo.y, 1e-4) << what;
  EXPECT_NEAR(b.min.z, lo.z, 1e-4) << what;
  EXPECT_NEAR(b.max.x, hi.x, 1e-4) << what;
  EXPECT_NEAR(b.max.y, hi.y, 1e-4) << what;
  EXPECT_NEAR(b.max.z, hi.z, 1e-4) << what;
}

// Exact comparison works here because the boxes compared are copies or come from the same
// arithmetic.
static bool SameBox(const BoundingBox& a, const BoundingBox& b) {
  return a.min.x == b.min.x && a.min.y == b.min.y && a.min.z == b.min.z && a.max.x == b.max.x &&
         a.max.y == b.max.y && a.max.z == b.max.z;
}

// Nearest distance (>= 0) at which a ray meets one of the boxes, -1 when none.
static float FirstHit(Ray r, const std::vector<BoundingBox>& boxes) {
  // The value -1 means no hit so far, which is why the first hit is taken whatever its distance.
  float best = -1;
  for (const BoundingBox& b : boxes) {
    RayCollision c = GetRayCollisionBox(r, b);
    if (c.hit && c.distance >= 0 && (best < 0 || c.distance < best)) best = c.distance;
  }
  return best;
}

TEST(BuildLevel, CountsAndChosenBoxes) {
  BuildLevel();
  BuildLevel();  // a second build starts again from empty lists
  // The other tests reach boxes by their place in this list, so both its size and its order
  // matter. A wrong size ends the test before anything is indexed.
  ASSERT_EQ(staticSolids.size(), 86u);
  ASSERT_EQ(occluders.size(), 66u);
  const std::vector<BoundingBox>& s = staticSolids;
  ExpectBox(s[0], {-4, 0, -8}, {4, 1.1f, 8}, "case floor");
  ExpectBox(s[1], {-4, 1.1f, -8}, {-3.7f, 16.8f, 8}, "left wall");
  ExpectBox(s[4], {-4, 16.5f, -8}, {4, 16.8f, 8}, "roof");
  ExpectBox(s[5], {-1.2f, 8.36f, -7.7f}, {2.6f, 8.5f, -1.6f}, "inner platform");
  ExpectBox(s[6], {4, 0, -3}, {5, 0.74f, 3}, "upper step");
  // The steps rise by 0.37 each, to 0.37 and 0.74, and the case floor at 1.1 is one more rise of
  // about the same height.
  ExpectBox(s[7], {5, 0, -3}, {6, 0.37f, 3}, "lower step");
  ExpectBox(s[11], {28.6f, 0, 4}, {29.9f, 4.2f, 12}, "parts shelf");
  ExpectBox(s[14], {-23.6f, 0, 17.3f}, {-22.2f, 2.4f, 18.7f}, "tallest crate");
  // Tool table r 3, c 2 is the last of the twelve.
  ExpectBox(s[29], {23.4f, 0, 1.55f}, {25.6f, 0.95f, 2.45f}, "last tool table");
  // Class desk station r 1, c 2: desk, chair, tower.
  ExpectBox(s[30 + 3 * 5], {-14.2f, 0, -12.5f}, {-11.8f, 0.8f, -11.5f}, "station desk");
  // Each station adds three boxes in the order desk, chair, tower. Station 5 (row 1 of three
  // columns, column 2) therefore starts at 30 + 15 = 45.
  ExpectBox(s[30 + 3 * 5 + 1], {-13.3f, 0, -11.1f}, {-12.7f, 0.5f, -10.5f}, "station chair");
  ExpectBox(s[30 + 3 * 5 + 2], {-11.625f, 0, -12.5f}, {-11.275f, 0.9f, -11.7f}, "station tower");
  // School desk r 2, c 3, then the teacher's desk and the first extinguisher.
  ExpectBox(s[77], {5.4f, 0, 23.7f}, {6.6f, 0.78f, 24.3f}, "last school desk");
  ExpectBox(s[78], {3, 0, 27.2f}, {5, 0.8f, 28.0f}, "teacher's desk");
  // The body is centred at height 1.02 and is 0.75 tall, so it spans 0.645 to 1.395.
  ExpectBox(s[79], {-29.78f, 0.645f, 17.02f}, {-29.42f, 1.395f, 17.38f}, "extinguisher 0");
}

TEST(BuildLevel, ExtinguisherBodiesHangOffTheirWalls) {
  const Vector3 want[7] = {{-29.6f, 1.02f, 17.2f}, {-29.6f, 1.02f, -11.0f}, {29.6f, 1.02f, -2.0f},
                           {29.6f, 1.02f, 24.0f},  {-6.0f, 1.02f, -29.6f},  {22.0f, 1.02f, -29.6f},
                           {-22.0f, 1.02f, 29.6f}};
  BuildLevel();
  for (int i = 0; i < 7; i++) {
    Vector3 b = ExtBody(i);
    EXPECT_NEAR(b.x, want[i].x, 1e-4) << i;
    EXPECT_NEAR(b.y, want[i].y, 1e-4) << i;
    EXPECT_NEAR(b.z, want[i].z, 1e-4) << i;
    // The seven extinguishers are the last boxes of the list, 79 to 85. Anything added after or
    // before them shifts this index.
    const BoundingBox& box = staticSolids[79 + i];
    ExpectBox(box, {b.x - 0.18f, b.y - 0.375f, b.z - 0.18f}, {b.x + 0.18f, b.y + 0.375f, b.z + 0.18f}, "slot box");
  }
}

TEST(BuildLevel, OccludersAreTheFixedLevelWithoutShelfPlusWallScreen) {
  BuildLevel();
  // The first 66 solids minus the shelf, in order, then the wall screen.
  int k = 0;
  for (int i = 0; i < 66; i++) {
    // Without the shelf the two lists run one apart, so k counts occluders separately: solid 12 is
    // occluder 11. That leaves 65 boxes, and the screen takes place 65.
    if (i == 11) continue;
    ASSERT_TRUE(SameBox(occluders[k], staticSolids[i])) << "solid " << i;
    k++;
  }
  ExpectBox(occluders[65], {-13, 4.7f, -30}, {13, 19.3f, -29.5f}, "wall screen");
  // The wall screen blocks the view but not movement, so it must not turn up among the solids.
  for (const BoundingBox& b : staticSolids) EXPECT_FALSE(SameBox(b, occluders[65])) << "the screen is not solid";
}

TEST(BuildLevel, WhatStopsTheAimingRay) {
  BuildLevel();
  struct Case {
    const char* what;
    Vector3 from, to;
    bool stops;
  } cases[] = {
      {"parts shelf", {25, 2, 8}, {29.9f, 2, 8}, false},
      {"school desk", {-2, 0.5f, 18}, {-2, 0.5f, 22}, false},
      {"teacher's desk", {4, 0.5f, 25}, {4, 0.5f, 29}, false},
      {"extinguisher", {27, 1, -2}, {29.9f, 1, -2}, false},
      {"workbench", {18, 0.5f, 23}, {18, 0.5f, 27}, true},
      {"tool table", {14.5f, 0.6f, -18}, {14.5f, 0.6f, -16}, true},
      {"workshop desk", {10, 0.5f, -19}, {10, 0.5f, -23}, true},
      {"class desk", {-24, 0.5f, -23}, {-24, 0.5f, -20}, true},
      {"case wall", {0, 5, 12}, {0, 5, 7}, true},
      {"wall screen", {0, 10, -25}, {0, 10, -29.9f}, true},
  };
  for (const Case& c : cases) {
    Vector3 d{c.to.x - c.from.x, c.to.y - c.from.y, c.to.z - c.from.z};
    // The direction is scaled to length 1 so that hit distances come out in world units and can be
    // compared with len.
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    Ray r{c.from, {d.x / len, d.y / len, d.z / len}};
    float t = FirstHit(r, occluders);
    // A hit past the end point doesn't count, so a wall behind the shelf can't make the shelf look
    // like an obstacle.
    EXPECT_EQ(t >= 0 && t <= len, c.stops) << c.what;
    // Showing that the same ray meets a solid proves that the first four rows pass because those
    // things are left out of the occluders, not because the ray misses them. The wall screen is
    // skipped, as it isn't a solid.
    if (std::string(c.what) != "wall screen") {
      EXPECT_GE(FirstHit(r, staticSolids), 0) << c.what << " is solid";
    }
  }
}

TEST(RebuildSolids, InstalledPartsJoinAndLeaveTheCollisionSet) {
  BuildLevel();
  ResetWorld();
  RebuildSolids();
  ASSERT_EQ(solids.size(), 86u + 17u);
  // The fixed boxes come first and unchanged, followed by the installed parts in comps order, so
  // part i is at 86 + i while nothing is removed.
  for (int i = 0; i < 86; i++) ASSERT_TRUE(SameBox(solids[i], staticSolids[i])) << i;
  // The graphics card, comps[8]: centre twice its case-frame position, half extents from the catalogue.
  const Component& gpu = comps[8];
  ASSERT_EQ(gpu.id, Gpu);
  Vector3 c{2 * gpu.pos.x, 2 * gpu.pos.y, 2 * gpu.pos.z}, h = ITEMS[Gpu].size;
  ExpectBox(solids[86 + 8], {c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}, "gpu");

  // Changing the flag alone doesn't touch the collision set; it takes effect at the next
  // RebuildSolids.
  comps[8].installed = false;
  comps[0].installed = false;
  RebuildSolids();
  ASSERT_EQ(solids.size(), 86u + 15u);
  // The card is recognised by two of its faces, which are calculated the same way as in the box
  // and so can be compared exactly.
  for (const BoundingBox& b : solids) EXPECT_FALSE(b.min.y == c.y - h.y && b.max.z == c.z + h.z) << "gpu gone";
  comps[8].installed = true;
  RebuildSolids();
  EXPECT_EQ(solids.size(), 86u + 16u);
  // Removed parts leave no gap. The side cover, place 0, is still off, so the card moves up from
  // 86 + 8 to 86 + 7, and a part's place here can't be used as its comps index.
  EXPECT_TRUE(SameBox(solids[86 + 7], BoundingBox{{c.x - h.x, c.y - h.y, c.z - h.z}, {c.x + h.x, c.y + h.y, c.z + h.z}}));
}
