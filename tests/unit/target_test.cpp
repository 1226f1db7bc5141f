// FindTarget as geometry: reach, occluders, the side cover closing the case, targets behind the
// eye, the drawers' boxes as drawn, install slots, players, and the aim point.
#include "rules_fixture.h"
#include <cmath>
#include "raymath.h"

using TargetTest = RulesTest;

// Fires rays at the rules' global state and checks which target FindTarget picks, with the index
// it reports, and where the aim point lands. A direction is normalised here before it goes into
// the ray, so reach and the aim point's back-off are plain world distances however long the vector
// was. The tests steer the result through globals such as comps, inv, occluders, solids and
// netPlayers, set before the call. FindTarget returns the target, and leaves aimHit and aimPoint
// behind as globals that the aim test reads after the call.
static Ray Toward(Vector3 from, Vector3 dir) { return Ray{from, Vector3Normalize(dir)}; }

TEST_F(TargetTest, GeometryTable) {
  struct Row {
    const char* what;
    Vector3 from, dir;
    float reach;
    // A plain function pointer, so a row's lambda cannot capture and has to change the globals
    // directly.
    void (*prepare)();
    // A row that expects nothing gives {}, so a miss must also leave a and b at their defaults.
    Target want;
  };
  auto none = [] {};
  // Rows work in pairs that differ in one thing, so a failure points at one rule. The cover is hit
  // from x = 10 but not from x = 14.2 with the same reach of 8. An occluder at x 6 to 7 lies
  // between the eye and the cover and hides it, while one at x 11 to 12 is behind an eye looking
  // towards negative x and changes nothing.
  const Row rows[] = {
    {"a side-cover screw stands out of the cover", {10, 2, -7.2f}, {-1, 0, 0}, 8, none, {TargetKind::Fastener, 0, 0}},
    {"the cover itself", {10, 8.8f, 0}, {-1, 0, 0}, 8, none, {TargetKind::Part, 0, -1}},
    {"the cover beyond reach", {14.2f, 8.8f, 0}, {-1, 0, 0}, 8, none, {}},
    {"the cover behind an occluder", {10, 8.8f, 0}, {-1, 0, 0}, 8,
     [] { occluders.push_back({{6, 0, -1}, {7, 20, 1}}); }, {}},
    {"an occluder behind the eye does not cut the reach", {10, 8.8f, 0}, {-1, 0, 0}, 8,
     [] { occluders.push_back({{11, 0, -1}, {12, 20, 1}}); }, {TargetKind::Part, 0, -1}},
    {"the cover behind the eye", {10, 8.8f, 0}, {1, 0, 0}, 8, none, {}},
    {"the power button behind the eye", {2.6f, 13.6f, -6}, {0, 0, 1}, 8, none, {}},
    {"the power button ahead", {2.6f, 13.6f, -4}, {0, 0, -1}, 8, none, {TargetKind::PcPowerButton, -1, -1}},
    {"the closed case shows only the cover", {5, 12.6f, 1.6f}, {-1, 0, 0}, 8, none, {TargetKind::Part, 0, -1}},
    {"the open case shows the cooler", {5, 12.6f, 1.6f}, {-1, 0, 0}, 8, [] { comps[0].installed = false; },
     {TargetKind::Part, 3, -1}},
    {"a removed cooler's place with a cooler in hand", {5, 12.6f, 1.6f}, {-1, 0, 0}, 8,
     [] { comps[0].installed = comps[3].installed = false; inv[0] = {CpuCooler, 1, 1}; },
     {TargetKind::InstallSlot, 3, -1}},
    {"a removed cooler's place with empty hands", {5, 12.6f, 1.6f}, {-1, 0, 0}, 8,
     [] { comps[0].installed = comps[3].installed = false; }, {}},
    {"no cooler place while the processor is out", {5, 12.6f, 1.6f}, {-1, 0, 0}, 8,
     [] { comps[0].installed = comps[3].installed = comps[2].installed = false; inv[0] = {CpuCooler, 1, 1}; }, {}},
    {"drawer 5 as drawn", {25, 1.9f, 4.9f}, {1, 0, 0}, 8, none, {TargetKind::Drawer, 5, -1}},
    {"no drawer where the shifted box would be", {25, 1.9f, 5.6f}, {1, 0, 0}, 8, none, {}},
    {"drawer 19 at the top right", {25, 4.4f, 10.9f}, {1, 0, 0}, 8, none, {TargetKind::Drawer, 19, -1}},
    {"the screwdriver on the workbench", {16.5f, 3, 26.8f}, {0, -1, 0}, 8, none, {TargetKind::WorldItem, 0, -1}},
    {"the chalkboard", {0, 3, 25}, {0, 0, 1}, 8, none, {TargetKind::Chalkboard, -1, -1}},
    {"school desk 5", {-2, 2, 20}, {0, -1, 0}, 8, none, {TargetKind::SchoolDesk, 5, -1}},
    {"the workshop desk's monitor", {10, 1.3f, -20}, {0, 0, -1}, 8, none, {TargetKind::DeskScreen, 0, -1}},
    {"class desk 4's cup", {-25.05f, 2, -11.8f}, {0, -1, 0}, 8, none, {TargetKind::Cup, 4, -1}},
    {"class desk 4's power button", {-22.45f, 2, -11.69f}, {0, -1, 0}, 8, none, {TargetKind::DeskPowerButton, 4, -1}},
  };
  for (const Row& r : rows) {
    // Run again for every row, since the rows before it may have removed parts, filled a hand or
    // added an occluder, and those changes would decide this row's result.
    SetUp();
    r.prepare();
    Target t = FindTarget(Toward(r.from, r.dir), r.reach);
    EXPECT_EQ(t.kind, r.want.kind) << r.what;
    EXPECT_EQ(t.a, r.want.a) << r.what;
    EXPECT_EQ(t.b, r.want.b) << r.what;
  }
}

// An empty slot must stay a target, or a removed extinguisher could not be aimed back to its
// place; the kind and index are the same in both states.
TEST_F(TargetTest, WallSlotsWithAndWithoutAnExtinguisher) {
  for (int k = 0; k < EXT_SLOTS; k++) {
    Vector3 body = ExtBody(k);
    // The eye stands on the line from the room's origin to the slot, four fifths of the way out
    // and at the slot's own height, so the ray runs level and outward to the wall. This needs a
    // slot that is not at x = z = 0, where the direction would be zero.
    Vector3 from{body.x * 0.8f, body.y, body.z * 0.8f};
    for (bool hangs : {true, false}) {
      extOnWall[k] = hangs;
      Target t = FindTarget(Toward(from, Vector3Subtract(body, from)), 100);
      EXPECT_EQ(t.kind, TargetKind::WallExtinguisher) << k;
      EXPECT_EQ(t.a, k);
    }
  }
}

TEST_F(TargetTest, OtherPlayers) {
  NetPlayer np;
  np.id = 6;
  // Four units in front of the eye at z = 16, well within the reach of 8; pos is far off the ray,
  // so a test against it would miss.
  np.drawPos = {0, 0, 20};
  np.pos = {50, 0, 50};  // the drawn position counts, not the received one
  netPlayers.push_back(np);
  Ray ray = Toward({0, 1, 16}, {0, 0, 1});
  netMode = NetMode::Host;
  EXPECT_EQ(FindTarget(ray, 8).kind, TargetKind::None) << "not joined yet";
  netPlayers[0].joined = true;
  Target t = FindTarget(ray, 8);
  EXPECT_EQ(t.kind, TargetKind::Player);
  // The target carries the player's network id, not the index in netPlayers, which is 0 here.
  EXPECT_EQ(t.a, 6);
  // Cleared again so that the client's hit cannot come from the joined flag that the host needed.
  netPlayers[0].joined = false;
  netMode = NetMode::Client;
  EXPECT_EQ(FindTarget(ray, 8).kind, TargetKind::Player) << "a client targets every entry";
  // The box's near face is 2 units ahead and its top at 1.5 is above the ray at height 1, so it
  // hides the player.
  occluders.push_back({{-1, 0, 18}, {1, 1.5f, 18.5f}});
  EXPECT_EQ(FindTarget(ray, 8).kind, TargetKind::None);
}

TEST_F(TargetTest, AimPoint) {
  Vector3 from{0, 2, 20};
  // From height 2 at 45 degrees down the ray meets the floor at z = 22. The aim point is pulled
  // back 0.05 along the ray, which is 0.05 / sqrt(2), about 0.035, on each axis: y = 0.035 and z =
  // 21.965.
  FindTarget(Toward(from, {0, -1, 1}), 8);
  EXPECT_TRUE(aimHit);
  EXPECT_NEAR(aimPoint.y, 0.05f / std::sqrt(2.0f), 1e-4);
  EXPECT_NEAR(aimPoint.z, 22 - 0.05f / std::sqrt(2.0f), 1e-4);
  // The ray reaches z = 20.5 at height 1.5, inside the box's 0 to 3, so the box stops it before
  // the floor.
  solids.push_back({{-1, 0, 20.5f}, {1, 3, 21}});
  FindTarget(Toward(from, {0, -1, 1}), 8);
  EXPECT_NEAR(aimPoint.z, 20.5f - 0.05f / std::sqrt(2.0f), 1e-4) << "a solid box nearer than the floor";
  // Without this the upward ray would still meet that box, at height 2.5.
  solids.clear();
  FindTarget(Toward(from, {0, 1, 1}), 8);
  EXPECT_FALSE(aimHit) << "upward: no floor, nothing within 40";
  solids.push_back({{-1, 0, 15}, {1, 30, 16}});  // behind the eye
  FindTarget(Toward(from, {0, 0.5f, 1}), 8);
  EXPECT_FALSE(aimHit);
}

// Over the level as built: what stops the ray and what it passes.
TEST_F(TargetTest, TheBuiltLevelsOccluders) {
  BuildLevel();
  RebuildSolids();
  NetPlayer np;
  np.id = 4;
  np.joined = true;
  netPlayers.push_back(np);
  netMode = NetMode::Host;
  struct Row {
    const char* what;
    Vector3 player, eye, dir;
    int kind;
  } rows[] = {
    {"behind the workbench", {18, 0, 29}, {18, 1.5f, 24.5f}, {0, -0.3f, 1}, TargetKind::None},
    {"through the teacher's desk", {4, 0, 29}, {4, 0.5f, 25}, {0, 0, 1}, TargetKind::Player},
  };
  for (const Row& r : rows) {
    // Moving the drawn position is enough to place the same player for each row. Both stand within
    // reach of the eye, so a None comes from what is in between and not from distance.
    netPlayers[0].drawPos = r.player;
    EXPECT_EQ(FindTarget(Toward(r.eye, r.dir), 8).kind, r.kind) << r.what;
  }
  Target t = FindTarget(Toward({26, 1.9f, 4.9f}, {1, 0, 0}), 8);
  EXPECT_EQ(t.kind, TargetKind::Drawer) << "the shelf lets the ray through to its drawers";
  EXPECT_EQ(t.a, 5);
  // The same ray as the cup's row in the table, now with the built level's desk beneath it; an
  // occluder box reaching above the cup would hide it.
  t = FindTarget(Toward({-25.05f, 2, -11.8f}, {0, -1, 0}), 8);
  EXPECT_EQ(t.kind, TargetKind::Cup) << "the cup stands on the desk, above its box";
}
