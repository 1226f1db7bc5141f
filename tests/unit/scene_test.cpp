// The pure side of the scene: the model table and its file choice and normalising, the wall
// clock's hands, and the places the drawing shares with the targeting.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "core/clock.h"
#include "core/layout.h"
#include "core/level.h"
#include "core/target.h"
#include "raymath.h"
#include "render/models.h"
#include "render/room.h"
#include "tempdir.h"

namespace fs = std::filesystem;

// Runs a test inside a fresh empty working directory, as the game finds its models folder there.
class InTempDir : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no model files are created outside
  // the temporary folder.
  void SetUp() override { ASSERT_TRUE(work.Enter("scene")); }
  void TearDown() override { ASSERT_TRUE(work.Leave()); }
  // Creates the missing parent folders and a one-byte file, which is enough for ModelFile, as
  // those tests ask only which path is chosen. A failed ASSERT leaves this helper only; the
  // calling test goes on.
  static void Touch(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
  }
  TempWorkDir work;
};

TEST(ModelTable, SixteenKeysInOrderWithTheHandToolsMarked) {
  // Written out apart from the table, so reordering rows there fails here. If MDL_COUNT grows, the
  // unfilled entries are null and the comparison fails until the new key is added.
  const char* const KEYS[MDL_COUNT] = {"chair",       "plant",  "trash",      "crate",       "desk_lamp",    "box",
                                       "vice",        "tool_chest", "toolbox", "screwdriver", "wrench",    "multimeter",
                                       "flashlight",  "plastic_crate", "school_desk", "school_chair"};
  for (int i = 0; i < MDL_COUNT; i++) {
    EXPECT_STREQ(MDL[i].key, KEYS[i]) << i;
    // The marked rows must stay one unbroken run from Screwdriver to Flashlight; in the key list
    // above that is indices 9 to 12.
    EXPECT_EQ(MDL[i].itemAxis, i >= Mdl::Screwdriver && i <= Mdl::Flashlight) << i;
  }
  EXPECT_STREQ(MDL[Mdl::SchoolDesk].altName, "SchoolDesk_01");
  EXPECT_STREQ(MDL[Mdl::Wrench].altName, "combination_wrench");
}

TEST_F(InTempDir, WithoutAModelsFolderEveryRowFallsBack) {
  // Loading with no folder must leave each row not ok, and the draw calls must then report false
  // instead of drawing.
  LoadModels();
  for (int i = 0; i < MDL_COUNT; i++) {
    EXPECT_FALSE(MDL[i].ok) << i;
    EXPECT_EQ(ModelFile(i), "") << i;
    EXPECT_FALSE(DrawMdl(i, {0, 0, 0}, 1, 0)) << i;
    EXPECT_FALSE(DrawMdlItem(i, 0.5f)) << i;
    EXPECT_FALSE(DrawMdlBox(i, {0, 0, 0}, {1, 1, 1})) << i;
  }
  // Indices just outside both ends of the table must be refused: -1, and MDL_COUNT, the first one
  // past the last row.
  EXPECT_FALSE(DrawMdl(-1, {0, 0, 0}, 1, 0));
  EXPECT_FALSE(DrawMdl(MDL_COUNT, {0, 0, 0}, 1, 0));
}

TEST_F(InTempDir, TheFirstExistingCandidateFileWins) {
  fs::create_directories("models");
  // Candidates are added from the lowest priority to the highest and none is deleted, so each new
  // file has to win over those already there. The resulting order is .glb, .gltf, .obj in models,
  // then the polyhaven folder.
  Touch("models/polyhaven/modern_arm_chair_01/modern_arm_chair_01.gltf");
  EXPECT_EQ(ModelFile(Mdl::Chair), "models/polyhaven/modern_arm_chair_01/modern_arm_chair_01.gltf");
  Touch("models/chair.obj");
  EXPECT_EQ(ModelFile(Mdl::Chair), "models/chair.obj");
  Touch("models/chair.gltf");
  EXPECT_EQ(ModelFile(Mdl::Chair), "models/chair.gltf");
  Touch("models/chair.glb");
  EXPECT_EQ(ModelFile(Mdl::Chair), "models/chair.glb");
#ifndef _WIN32
  // Names are matched exactly: a differently cased file is not the model. (Windows file names
  // ignore case, so there it would be.)
  Touch("models/Plant.glb");
  Touch("models/PLANT.obj");
  Touch("models/polyhaven/Potted_plant_02/Potted_plant_02.gltf");
  EXPECT_EQ(ModelFile(Mdl::Plant), "");
#endif
  // The row's altName serves as both folder and file name here. The chair row, which has no file
  // of its own, must not pick up the desk's.
  Touch("models/polyhaven/SchoolDesk_01/SchoolDesk_01.gltf");
  EXPECT_EQ(ModelFile(Mdl::SchoolDesk), "models/polyhaven/SchoolDesk_01/SchoolDesk_01.gltf");
  EXPECT_EQ(ModelFile(Mdl::SchoolChair), "");
}

TEST(ObjCheck, FaceIndicesMustPointIntoTheirLists) {
  const std::string lists = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvn 0 0 1\n";
  struct Case {
    const char* faces;
    bool ok;
  } CASES[] = {
      {"f 1 2 3\n", true},
      {"f 1/1/1 2/2/1 3/1/1\r\n", true},
      {"f 1//1 2//1 3//1\n", true},
      {"f 1/1 2/2 3/1\n", true},
      {"f -3/-2/-1 -2/-1/-1 -1/-1/-1\n", true},
      {"f +1 +2 +3\n", true},          // the loader's atoi takes a plus sign too
      {"f 1 2 10000000\n", false},    // past the positions
      {"f 1 2 4\n", false},
      {"f 1/3 2/1 3/1\n", false},     // past the texture coordinates
      {"f 1//2 2//1 3//1\n", false},  // past the normals
      {"f -4 -2 -1\n", false},        // before the first position
      {"f 1/-3 2/1 3/1\n", false},
      {"f 0 1 2\n", false},           // OBJ counts from 1
      {"f 1/0 2/1 3/1\n", false},
      {"f 1 2 x\n", false},
      {"f 1/1/1/1 2 3\n", false},
      // A corner ending in a slash reads as index 0 of a list that may be empty.
      {"f 1/ 2/ 3/\n", false},
      {"f 1// 2// 3//\n", false},
      {"f 1/1/ 2/1/ 3/1/\n", false},
      {"f 1 2 3/\n", false},
      // Digits past an int overflow the loader's atoi; the most negative long has no negation.
      {"f 1 2 -66666666666666666666\n", false},
      {"f 1 2 -9223372036854775808\n", false},
      {"f 1 2 2147483648\n", false},
      {"f 1 2 -2147483648\n", false},
      {"f 1 2 00000000000000000003\n", true},  // leading zeros add nothing
  };
  for (const Case& c : CASES) EXPECT_EQ(ObjIndicesOk((lists + c.faces).c_str()), c.ok) << c.faces;
  // A negative index counts back from what was read before its face, not from the file's end.
  EXPECT_FALSE(ObjIndicesOk("v 0 0 0\nf -1 -2 -1\nv 1 0 0\nv 0 1 0\n"));
  // Only "v" followed by a blank adds a position, as for the loader.
  EXPECT_FALSE(ObjIndicesOk("v 0 0 0\nv 1 0 0\nv\nf 1 2 3\n"));
  EXPECT_TRUE(ObjIndicesOk("# no faces\n"));
  EXPECT_FALSE(ObjIndicesOk(nullptr));
}

// A square of five positions (one on an edge), with texture coordinates and a normal.
static const char OBJ_SQUARE[] = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0.5 0 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n";

static std::string Faces(int corners) {
  std::string f = "f";
  for (int k = 0; k < corners; k++) f += " " + std::to_string(k % 5 + 1);
  return f + "\n";
}

static std::string CrLf(const std::string& lf) {
  std::string out;
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The texts that passed the check and then crashed the loader, or made it read past a list,
// beside the valid texts next to them.
TEST(ObjCheck, OnlyWhatTheLoaderReadsAsWrittenPasses) {
  const std::string sq = OBJ_SQUARE;
  const std::string longest(OBJ_LINE_MAX - 1, 'x');
  struct Case {
    const char* what;
    std::string text;
    bool ok;
  } CASES[] = {
      {"LF line ends", sq + "f 1 2 3 4\n", true},
      {"CR LF line ends", CrLf(sq + "f 1 2 3 4\n"), true},
      {"no line end after the last line", sq + "f 1 2 3 4", true},
      {"a CR without LF before a face past the list", sq + "\rf 1 2 10000000\n", false},
      {"a CR without LF before a valid face", sq + "\rf 1 2 3\n", false},
      {"a line of CR CR", sq + "\r\rf 1 2 3\n", false},
      {"CR CR LF", sq + "f 1 2 3\r\r\n", false},
      {"a CR as the last byte", sq + "f 1 2 3\r", false},
      {"the longest line", sq + "#" + longest + "\nf 1 2 3\n", true},
      {"the longest line with CR LF", CrLf(sq + "#" + longest + "\nf 1 2 3\n"), true},
      {"the longest line last, without a line end", sq + "f 1 2 3\n#" + longest, true},
      {"a byte past the longest line", sq + "#" + longest + "x\nf 1 2 3\n", false},
      {"a comment of 5,000 bytes", sq + "#" + std::string(4999, 'x') + "\nf 1 2 3\n", false},
      {"a face line past the longest", sq + "f 1 2 3" + std::string(OBJ_LINE_MAX, ' ') + "\n", false},
      {"the most corners", sq + Faces(OBJ_FACE_CORNERS), true},
      {"the most corners, full v/vt/vn", sq + "f 1/1/1 5/2/1 2/1/1 3/2/1 4/1/1\n", true},
      {"the most corners, v//vn", sq + "f 1//1 5//1 2//1 3//1 4//1\n", true},
      {"a corner more", sq + Faces(OBJ_FACE_CORNERS + 1), false},
      {"8 corners", sq + Faces(8), false},
      {"40 corners", sq + Faces(40), false},
  };
  for (const Case& c : CASES) EXPECT_EQ(ObjIndicesOk(c.text.c_str()), c.ok) << c.what;
  const char* why = nullptr;
  EXPECT_FALSE(ObjIndicesOk((sq + Faces(8)).c_str(), &why));
  EXPECT_STREQ(why, "a face of more corners than the loader takes");
  EXPECT_TRUE(ObjIndicesOk((sq + Faces(3)).c_str(), &why));
  EXPECT_EQ(why, nullptr);
}

static std::vector<std::string> gLogged;
static void KeepLog(int, const char* format, va_list args) {
  char line[512];
  std::vsnprintf(line, sizeof line, format, args);
  gLogged.push_back(line);
}

TEST_F(InTempDir, ABrokenObjFileLeavesItsRowToThePrimitive) {
  fs::create_directories("models");
  FILE* f = std::fopen("models/crate.obj", "w");
  ASSERT_NE(f, nullptr);
  // Indices 1 and 2 are valid, so the third alone, far past the three positions, must make the
  // loader turn the file down.
  std::fputs("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 10000000\n", f);
  std::fclose(f);
  LoadModels();
  EXPECT_FALSE(MDL[Mdl::Crate].ok);
  EXPECT_FALSE(DrawMdlBox(Mdl::Crate, {0, 0, 0}, {1, 1, 1}));
}

// Each shape that crashed the loader, in a row of its own: every one is refused before the
// loader sees it (one that got through would end this test run), and the log names the file.
TEST_F(InTempDir, EveryCrashingObjShapeIsRefusedWithALogLine) {
  const std::string sq = OBJ_SQUARE;
  const struct {
    int row;
    std::string text;
  } FILES[] = {
      {Mdl::Chair, sq + "\rf 1 2 99999999\n"},
      {Mdl::Plant, sq + "\r\rf 1 2 3\n"},
      {Mdl::Trash, "#" + std::string(4999, 'x') + "\n" + sq + "f 1 2 3\n"},
      {Mdl::DeskLamp, sq + Faces(8)},
      {Mdl::Box, sq + Faces(40)},
      {Mdl::Vice, sq + "f 1 2 -66666666666666666666\n"},
      {Mdl::ToolChest, sq + "f 1/ 2/ 3/\n"},
      {Mdl::Toolbox, sq + "f 1// 2// 3//\n"},
  };
  fs::create_directories("models");
  for (const auto& m : FILES) WriteFile(std::string("models/") + MDL[m.row].key + ".obj", m.text);
  gLogged.clear();
  SetTraceLogCallback(KeepLog);
  LoadModels();
  SetTraceLogCallback(nullptr);
  for (const auto& m : FILES) {
    EXPECT_FALSE(MDL[m.row].ok) << MDL[m.row].key;
    std::string want = std::string("MODEL: [models/") + MDL[m.row].key + ".obj] refused: ";
    int lines = 0;
    for (const std::string& l : gLogged) lines += l.rfind(want, 0) == 0 ? 1 : 0;
    EXPECT_EQ(lines, 1) << want;
  }
}

// Moves all eight corners and takes the bounds of the results, because after a turn the old
// minimum corner need not be the new one. The three bits of k pick minimum or maximum for x, y and
// z: k = 5 takes max x, min y and max z.
static BoundingBox Transformed(BoundingBox b, Matrix m) {
  // Starts inside out, so the first corner replaces both bounds.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (int k = 0; k < 8; k++) {
    Vector3 c{(k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z};
    Vector3 p = Vector3Transform(c, m);
    lo = Vector3Min(lo, p);
    hi = Vector3Max(hi, p);
  }
  return {lo, hi};
}

// Determinant of the upper 3x3 part, which leaves the translation out. A pure rotation gives 1 and
// a mirror gives -1, so it catches a fit that has the right size but is flipped; a uniform scale
// would show too, as its cube.
static float LinearDet(Matrix m) {
  return m.m0 * (m.m5 * m.m10 - m.m9 * m.m6) - m.m4 * (m.m1 * m.m10 - m.m9 * m.m2) + m.m8 * (m.m1 * m.m6 - m.m5 * m.m2);
}

TEST(FitModel, HandToolsAreCentredWithTheirLengthOnZAndTheirThinSideOnY) {
  struct Case {
    const char* what;
    BoundingBox box;
  };
  // Each longest and thinnest axis pairing needs a different turn. The first box measures 0.6 by
  // 0.05 by 0.02, so its fitted size must be 0.05 on x, 0.02 on y and 0.6 on z.
  const Case CASES[] = {
    {"along x, thin along z", {{-0.1f, 2, 5}, {0.5f, 2.05f, 5.02f}}},
    {"along z, thin along x (a turn that alone would mirror)", {{1, -0.03f, -0.4f}, {1.01f, 0.03f, 0.4f}}},
    {"along y, thin along x", {{0, 0, 0}, {0.02f, 0.6f, 0.05f}}},
    {"already along z, thin along y", {{-0.02f, -0.005f, -0.3f}, {0.02f, 0.005f, 0.3f}}},
  };
  for (const Case& c : CASES) {
    Vector3 e = Vector3Subtract(c.box.max, c.box.min);
    float longest = std::fmax(e.x, std::fmax(e.y, e.z)), shortest = std::fmin(e.x, std::fmin(e.y, e.z));
    // What remains of the sum is the middle extent: 0.67 - 0.6 - 0.02 = 0.05 for the first box.
    float middle = e.x + e.y + e.z - longest - shortest;
    MdlFit fit = FitModel(c.box, true);
    EXPECT_NEAR(fit.size[0], middle, 1e-5f) << c.what;
    EXPECT_NEAR(fit.size[1], shortest, 1e-5f) << c.what;
    EXPECT_NEAR(fit.size[2], longest, 1e-5f) << c.what;
    EXPECT_NEAR(LinearDet(fit.transform), 1, 1e-5f) << c.what << ": a rotation, never a mirror";
    BoundingBox out = Transformed(c.box, fit.transform);
    EXPECT_NEAR(out.min.z, -longest / 2, 1e-4f) << c.what;
    EXPECT_NEAR(out.max.z, longest / 2, 1e-4f) << c.what;
    EXPECT_NEAR(out.max.y - out.min.y, shortest, 1e-4f) << c.what;
    EXPECT_NEAR(out.max.x - out.min.x, middle, 1e-4f) << c.what;
    // Minimum and maximum cancel out only when the box is centred on the axis.
    EXPECT_NEAR(out.min.x + out.max.x, 0, 1e-4f) << c.what;
    EXPECT_NEAR(out.min.y + out.max.y, 0, 1e-4f) << c.what;
  }
}

TEST(FitModel, FurnitureStandsOnTheFloorCentredInXAndZ) {
  // The extents are 2, 4 and 6 and keep their axes. The centre at x 3, z 2 moves to zero and the
  // bottom at y -3 rises to the floor, giving x -1 to 1, y 0 to 4 and z -3 to 3.
  BoundingBox box{{2, -3, -1}, {4, 1, 5}};
  MdlFit fit = FitModel(box, false);
  BoundingBox out = Transformed(box, fit.transform);
  EXPECT_NEAR(out.min.y, 0, 1e-5f);
  EXPECT_NEAR(out.max.y, 4, 1e-5f);
  EXPECT_NEAR(out.min.x, -1, 1e-5f);
  EXPECT_NEAR(out.max.z, 3, 1e-5f);
  EXPECT_FLOAT_EQ(fit.size[0], 2);
  EXPECT_FLOAT_EQ(fit.size[1], 4);
  EXPECT_FLOAT_EQ(fit.size[2], 6);
  // A flat quad has no extent on one axis, which leaves its row unusable.
  MdlFit flat = FitModel({{-1, 0, -1}, {1, 0, 1}}, false);
  EXPECT_EQ(flat.size[1], 0);
}

TEST(WallClock, HandAnglesFollowTheLocalTime) {
  struct Case {
    LocalTime t;
    float hour, minute, second;
  };
  // The hour hand turns 30 degrees an hour plus half a degree a minute, the other two 6 degrees a
  // step. Seconds move neither the hour nor the minute hand: 9:45:30 gives 270 + 22.5 = 292.5 and
  // 45 * 6 = 270. Hours wrap at 12, so 23:59:59 gives 330 + 29.5 = 359.5.
  const Case CASES[] = {
    {{15, 30, 0}, 105, 180, 0},     // half-way between the 3 and the 4
    {{0, 0, 0}, 0, 0, 0},
    {{12, 0, 0}, 0, 0, 0},
    {{9, 45, 30}, 292.5f, 270, 180},
    {{23, 59, 59}, 359.5f, 354, 354},
    {{6, 15, 45}, 187.5f, 90, 270},
  };
  for (const Case& c : CASES) {
    ClockHands h = ClockAngles(c.t);
    EXPECT_FLOAT_EQ(h.hour, c.hour) << c.t.hour << ":" << c.t.minute;
    EXPECT_FLOAT_EQ(h.minute, c.minute) << c.t.hour << ":" << c.t.minute;
    EXPECT_FLOAT_EQ(h.second, c.second) << c.t.hour << ":" << c.t.minute;
  }
  // The pin is global and makes LocalClock return the set time. EXPECT lets the test run on after
  // a mismatch, so the pin is released either way.
  gClockPin = true;
  gClockPinned = {15, 30, 0};
  EXPECT_FLOAT_EQ(ClockAngles(LocalClock()).hour, 105);
  gClockPin = false;
}

TEST(SharedPlaces, ExtinguishersAreDrawnCentredInTheBoxThePlayerAimsAt) {
  BuildLevel();
  for (int k = 0; k < 7; k++) {
    Vector3 base = ExtinguisherBase(k), body = ExtBody(k);
    EXPECT_FLOAT_EQ(base.x, body.x) << k;
    EXPECT_FLOAT_EQ(base.z, body.z) << k;
    EXPECT_FLOAT_EQ(base.y + 0.375f, body.y) << k;  // 0.75 high, the body box's height
    Vector3 slot = EXT_POS[k];
    // The slot's wall lies along the axis on which it is farther from the origin, and n points
    // from that wall back towards the middle.
    bool onX = std::fabs(slot.x) > std::fabs(slot.z);
    // Aiming at the drawn valve near the top or at the foot finds the wall slot.
    Vector3 n = onX ? Vector3{slot.x > 0 ? -1.0f : 1.0f, 0, 0} : Vector3{0, 0, slot.z > 0 ? -1.0f : 1.0f};
    // Near the foot, the middle and just under the 0.75 top.
    for (float up : {0.05f, 0.375f, 0.7f}) {
      Vector3 aim{base.x, base.y + up, base.z};
      // The eye stands 2 units out from the wall and looks straight back along -n, so the ray
      // passes through the aim point.
      Vector3 eye = Vector3Add(aim, Vector3Scale(n, 2));
      Target t = FindTarget(Ray{eye, Vector3Negate(n)}, 8);
      EXPECT_EQ(t.kind, TargetKind::WallExtinguisher) << k << " at " << up;
      EXPECT_EQ(t.a, k) << k << " at " << up;
    }
  }
}

TEST(SharedPlaces, EachDrawerIsAimedAtWhereItsBoxIsDrawn) {
  BuildLevel();
  for (int l = 0; l < 20; l++) {
    BoundingBox b = DrawerBox(l);
    Vector3 mid = Vector3Scale(Vector3Add(b.min, b.max), 0.5f);
    // Near both ends of the drawn box, so a box shifted along the shelf would fail one of them.
    for (float dz : {-0.4f, 0.4f}) {
      // The ray runs level along +x, so only the height and z taken from the drawn box decide
      // which drawer it meets. A neighbour's number in t.a would mean that drawing and targeting
      // disagree.
      Vector3 eye{27.2f, mid.y, mid.z + dz};
      Target t = FindTarget(Ray{eye, {1, 0, 0}}, 8);
      EXPECT_EQ(t.kind, TargetKind::Drawer) << l << " dz " << dz;
      EXPECT_EQ(t.a, l) << l << " dz " << dz;
    }
  }
}
