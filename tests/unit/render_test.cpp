// The pure parts of the scene drawing: colour scaling, the frame's light list, the desk monitor
// positions, the label line layout, the detail texture fallback and the model program's source.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "core/actions.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/sim.h"
#include "render/fonts.h"
#include "render/computer.h"
#include "render/lighting.h"
#include "render/prims.h"
#include "render/shaders.h"
#include "tempdir.h"

namespace {
// Alpha counts as well as the three colours, because the lit pass of Mul writes the material
// there.
bool SameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
std::string Show(Color c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
         std::to_string(c.a) + ")";
}

// One call of Mul: in and f are its arguments, while bright, boost, shaderOn and mat go into the
// globals it reads. The colour in want includes the alpha expected afterwards.
struct MulCase {
  const char* what;
  Color in;
  float f, bright, boost;
  bool shaderOn;
  int mat;
  Color want;
};

// Mul takes brightness, boost, pass and material from globals, so they go back to neutral values
// after each test. There is no SetUp because the test sets all four before each call.
class Drawing : public ::testing::Test {
 protected:
  void TearDown() override {
    gSet = GameSettings{};
    gBoost = 1;
    gShaderOn = false;
    gMat = 0;
  }
};

// The world records that the light list reads, put back after every test.
class Lights : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // With the computer off, no fires, dark desks and no menu, the list holds just the 16 ceiling
  // lamps, which is why the tests look for their own lights from index 16 on. Time 0 fixes the hue
  // cycle and the flicker at known values.
  static void Reset() {
    pc = PcState::Off;
    fires.clear();
    for (bool& on : smallOn) on = false;
    gMenuShow = false;
    gTime = 0;
  }
  // Drops w, which the tests compare separately.
  static Vector3 Pos(const LightList& L, int i) { return {L.pos[i].x, L.pos[i].y, L.pos[i].z}; }
};

void ExpectVec(Vector3 got, Vector3 want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}
}  // namespace

TEST_F(Drawing, MulScalesCapsAndStampsTheMaterial) {
  // Each channel is multiplied by factor, brightness and boost, then capped at 255 and truncated:
  // 100 * 0.5 * 0.6 * 1.12 = 33.6 gives 33. In the lit pass a non-zero material turns alpha 255
  // into 254 - mat, so 3 gives 251 and 6 gives 248. Alpha 254 is left for emissive colours, and
  // any input alpha other than 255 passes through unchanged.
  const MulCase cases[] = {
      {"double, capped and truncated", {200, 100, 50, 255}, 2, 1, 1, false, 0, {255, 200, 100, 255}},
      {"fractions truncate toward zero", {101, 33, 7, 255}, 0.5f, 1, 1, false, 0, {50, 16, 3, 255}},
      {"brightness scales", {100, 100, 100, 255}, 1, 1.25f, 1, false, 0, {125, 125, 125, 255}},
      {"boost of the unlit flashlight", {100, 200, 250, 255}, 1, 1, 1.12f, false, 0, {112, 224, 255, 255}},
      {"brightness times boost times factor", {100, 100, 100, 255}, 0.5f, 0.6f, 1.12f, false, 0, {33, 33, 33, 255}},
      {"lit pass stamps metal into an opaque colour", {10, 20, 30, 255}, 1, 1, 1, true, 3, {10, 20, 30, 251}},
      {"lit pass stamps floor", {10, 20, 30, 255}, 1, 1, 1, true, 1, {10, 20, 30, 253}},
      {"lit pass stamps painted metal", {10, 20, 30, 255}, 1, 1, 1, true, 6, {10, 20, 30, 248}},
      {"emissive alpha stays", {10, 20, 30, 254}, 1, 1, 1, true, 3, {10, 20, 30, 254}},
      {"translucent colour never carries a material", {10, 20, 30, 120}, 1, 1, 1, true, 3, {10, 20, 30, 120}},
      {"no material stays opaque", {10, 20, 30, 255}, 1, 1, 1, true, 0, {10, 20, 30, 255}},
      {"unlit pass ignores the material", {10, 20, 30, 255}, 1, 1, 1, false, 3, {10, 20, 30, 255}},
      {"translucent colour still scales", {100, 100, 100, 60}, 2, 1, 1, true, 2, {200, 200, 200, 60}},
  };
  // All four globals are written on every pass, so no case inherits a setting from the one before.
  for (const MulCase& c : cases) {
    gSet.bright = c.bright;
    gBoost = c.boost;
    gShaderOn = c.shaderOn;
    gMat = c.mat;
    Color got = Mul(c.in, c.f);
    EXPECT_TRUE(SameColour(got, c.want)) << c.what << ": got " << Show(got) << ", want " << Show(c.want);
  }
}

// Desk 0 stands apart. Desks from 1 on run in rows of three, 5.5 apart in x and 8 apart in z: desk
// 8 has (8 - 1) % 3 = 1 and (8 - 1) / 3 = 2, so x = -24 + 5.5 = -18.5 and z = -20.25 + 16 = -4.25.
TEST(StationMonitors, WorkshopDeskAndTheFourRowsOfClassDesks) {
  ExpectVec(StationMonitor(0), {10, 1.27f, -22.25f}, "workshop desk");
  ExpectVec(StationMonitor(1), {-24, 1.27f, -20.25f}, "first class desk");
  ExpectVec(StationMonitor(3), {-13, 1.27f, -20.25f}, "end of the first row");
  ExpectVec(StationMonitor(4), {-24, 1.27f, -12.25f}, "second row");
  ExpectVec(StationMonitor(8), {-18.5f, 1.27f, -4.25f}, "third row, middle");
  ExpectVec(StationMonitor(12), {-13, 1.27f, 3.75f}, "last class desk");
}

TEST_F(Lights, CeilingLampsAloneInTheirOrder) {
  LightList L = FrameLights();
  ASSERT_EQ(L.count, 16);
  // x outer, z inner.
  ExpectVec(Pos(L, 0), {-22, 23.5f, -22}, "first lamp");
  // The index is 4 * column + row, so index 1 moves along z and index 4 is the first to move along
  // x.
  ExpectVec(Pos(L, 1), {-22, 23.5f, -8}, "second lamp");
  ExpectVec(Pos(L, 4), {-8, 23.5f, -22}, "fifth lamp");
  ExpectVec(Pos(L, 15), {22, 23.5f, 22}, "last lamp");
  for (int i = 0; i < 16; i++) {
    EXPECT_FLOAT_EQ(L.pos[i].w, 0.0025f);
    ExpectVec(L.col[i], {0.22f, 0.21f, 0.18f}, "lamp colour");
  }
}

TEST_F(Lights, RunningComputerAddsCaseLightAndDeskMonitor) {
  pc = PcState::Running;
  LightList L = FrameLights();
  ASSERT_EQ(L.count, 18);
  ExpectVec(Pos(L, 16), {1, 8.8f, 0}, "case light");
  EXPECT_FLOAT_EQ(L.pos[16].w, 0.02f);
  // At time 0 the hue cycle is at red.
  EXPECT_FLOAT_EQ(L.col[16].x, 1.0f);
  EXPECT_LT(L.col[16].y, 0.3f);
  // This is StationMonitor(0) moved 0.6 along z, from -22.25 to -21.65. The class desks' lights
  // are moved 0.6 up instead.
  ExpectVec(Pos(L, 17), {10, 1.27f, -21.65f}, "desk monitor");
  EXPECT_FLOAT_EQ(L.pos[17].w, 0.9f);
  ExpectVec(L.col[17], {0.25f, 0.4f, 0.65f}, "monitor colour");

  gTime = 2;  // hue 120: green
  L = FrameLights();
  EXPECT_GT(L.col[16].y, 0.99f);
  EXPECT_LT(L.col[16].x, 0.3f);

  // The time is still 2, where the cycle would show green, so this also proves that the error
  // colour overrides the cycle.
  pc = PcState::Error;
  L = FrameLights();
  ExpectVec(L.col[16], {1, 40 / 255.0f, 30 / 255.0f}, "error red");
  // Booting already counts as switched on: 16 lamps plus the case light and the monitor.
  pc = PcState::Booting;
  EXPECT_EQ(FrameLights().count, 18);
}

TEST_F(Lights, MenuCameraAddsThePodiumLights) {
  gMenuShow = true;
  LightList L = FrameLights();
  ASSERT_EQ(L.count, 18);
  ExpectVec(Pos(L, 16), {13.5f, 3.2f, 6}, "podium key");
  ExpectVec(L.col[16], {0.75f, 0.72f, 0.68f}, "podium key colour");
  ExpectVec(Pos(L, 17), {9.4f, 2.4f, 3}, "podium rim");
  EXPECT_FLOAT_EQ(L.pos[17].w, 0.12f);
}

TEST_F(Lights, FiresFlickerAndOnlyTheFirstThreeShine) {
  // Each fire is a position and a size. Four fires give 16 + 3 = 19 lights, one below the cap, so
  // the fourth is dropped by the limit on fires and not by the full list.
  fires = {{{1, 0, 2}, 2.0f}, {{3, 0, 4}, 0.5f}, {{5, 0, 6}, 1.0f}, {{7, 0, 8}, 1.0f}};
  LightList L = FrameLights();
  ASSERT_EQ(L.count, 19);
  ExpectVec(Pos(L, 16), {1, 0.9f, 2}, "first fire, raised");
  EXPECT_FLOAT_EQ(L.pos[16].w, 0.03f);
  // At time 0: f = (0.15 sin 3k + 0.85 + 0.08 sin k) * min(size, 1).
  ExpectVec(L.col[16], {2.2f * 0.85f, 0.924f * 0.85f, 0.22f * 0.85f}, "big fire capped at size 1");
  // The fire's index k shifts the phase, so fires do not flicker in step. For k = 1 the bracket is
  // 0.021 + 0.85 + 0.067 = 0.938, halved by size 0.5 to 0.469.
  float f1 = (0.15f * std::sin(3.0f) + 0.85f + 0.08f * std::sin(1.0f)) * 0.5f;
  ExpectVec(L.col[17], {2.2f * f1, 0.924f * f1, 0.22f * f1}, "small second fire");
  ExpectVec(Pos(L, 18), {5, 0.9f, 6}, "third fire");
}

TEST_F(Lights, CapOfTwentyDropsLateLights) {
  // Computer on and three fires: 16 + 2 + 2, the third fire and every desk left out.
  pc = PcState::Running;
  // The order of filling decides who loses: the computer takes 16 and 17, fires take 18 and 19,
  // and nothing remains for the desks switched on below.
  fires = {{{1, 0, 2}, 1}, {{3, 0, 4}, 1}, {{5, 0, 6}, 1}};
  for (bool& on : smallOn) on = true;
  LightList L = FrameLights();
  ASSERT_EQ(L.count, MAX_LIGHTS);
  ExpectVec(Pos(L, 18), {1, 0.9f, 2}, "first fire");
  ExpectVec(Pos(L, 19), {3, 0.9f, 4}, "second fire");
}

TEST_F(Lights, SwitchedOnClassDesksFillTheRest) {
  for (int i = 1; i < DESKS; i++) smallOn[i] = true;
  smallOn[0] = true;  // the workshop desk's light comes with the giant computer, not from here
  LightList L = FrameLights();
  ASSERT_EQ(L.count, MAX_LIGHTS);
  // The lamps leave 20 - 16 = 4 places, given to the desks in ascending order from 1. Finding desk
  // 1 at index 16 shows that desk 0 was skipped although its switch is on.
  for (int k = 0; k < 4; k++) {
    Vector3 m = StationMonitor(k + 1);
    ExpectVec(Pos(L, 16 + k), {m.x, m.y + 0.6f, m.z}, "desk " + std::to_string(k + 1));
    EXPECT_FLOAT_EQ(L.pos[16 + k].w, 0.9f);
  }

  for (bool& on : smallOn) on = false;
  // A lone desk takes the first free place, so a light's index says nothing about its desk number.
  smallOn[7] = true;
  L = FrameLights();
  ASSERT_EQ(L.count, 17);
  Vector3 m = StationMonitor(7);
  ExpectVec(Pos(L, 16), {m.x, m.y + 0.6f, m.z}, "only desk 7");
}

TEST(LabelLayout, LinesSplitAtLineFeedsAndCentreVertically) {
  struct Case {
    const char* text;
    int height;
    float px;
    std::vector<std::string> lines;
  } cases[] = {
      {"MEGA PC", 64, 44, {"MEGA PC"}},
      {"MegaCore\ni9\n4.5 ГГц", 128, 26, {"MegaCore", "i9", "4.5 ГГц"}},
      {"", 52, 40, {""}},
      {"ВЫХОД\n", 92, 20, {"ВЫХОД", ""}},
      {"\n\n", 100, 10, {"", "", ""}},
  };
  for (const Case& c : cases) {
    std::vector<LabelLine> got = LabelLines(c.text, c.height, c.px);
    // Must be fatal, since the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.lines.size()) << c.text;
    // The whole block is centred with a line step of 1.15 * px. A trailing line feed adds an empty
    // line that counts too: 20 px text in 92 starts at (92 - 46) / 2 = 23, where a single line
    // would start at 34.5.
    float y = (c.height - 1.15f * c.px * c.lines.size()) / 2;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].text, c.lines[i]) << c.text;
      EXPECT_FLOAT_EQ(got[i].y, y + 1.15f * c.px * i) << c.text << " line " << i;
    }
  }
  // Fractions are kept: 3 lines of 26 px in 128 start at 19.15.
  EXPECT_FLOAT_EQ(LabelLines("a\nb\nc", 128, 26)[0].y, 19.15f);
}

// The addresses are compared to see which global font was chosen, so no glyphs are needed. Exactly
// 30 still takes the small font.
TEST(LabelLayout, BigFontAboveThirtyPixels) {
  EXPECT_EQ(&LabelFont(30), &fontSmall);
  EXPECT_EQ(&LabelFont(26), &fontSmall);
  EXPECT_EQ(&LabelFont(31), &fontBig);
  EXPECT_EQ(&LabelFont(30.5f), &fontBig);
}

namespace {
class DetailFiles : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    dir = MakeTempDir("detail");
    // A fatal failure here skips the test body; with an empty dir, Path would point into the root
    // directory.
    ASSERT_FALSE(dir.empty());
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string Path(const char* name) { return dir + "/" + name; }
  static void Write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the PNG bytes unchanged on every platform. The temporary stream closes at
    // the end of the statement, so the file is complete before it is read.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // Takes over the image and unloads it. The null check returns from this helper alone, so the
  // caller goes on to its remaining files.
  static void ExpectFlatGrey(Image img, const std::string& what) {
    ASSERT_NE(img.data, nullptr) << what;
    EXPECT_EQ(img.width, 4) << what;
    EXPECT_EQ(img.height, 4) << what;
    for (int y = 0; y < 4; y++)
      for (int x = 0; x < 4; x++)
        EXPECT_TRUE(SameColour(GetImageColor(img, x, y), Color{128, 128, 128, 255})) << what;
    UnloadImage(img);
  }
};
}  // namespace

TEST_F(DetailFiles, BrokenOrMissingFilesFallBackToFlatGrey) {
  // The size 8 x 6 and the red colour differ from the 4 x 4 grey fallback, so a real load cannot
  // be mistaken for it.
  Image good = GenImageColor(8, 6, Color{200, 10, 10, 255});
  ASSERT_TRUE(ExportImage(good, Path("good.png").c_str()));
  UnloadImage(good);
  std::ifstream in(Path("good.png"), std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Half of more than 40 bytes reaches past the 8-byte PNG signature, so the cut file starts as a
  // valid PNG and fails later than the signature-only one.
  ASSERT_GT(png.size(), 40u);

  Write(Path("empty.png"), "");
  Write(Path("cut.png"), png.substr(0, png.size() / 2));
  Write(Path("text.png"), "this is not a picture\n");
  Write(Path("header.png"), png.substr(0, 8));

  ExpectFlatGrey(DetailImage(Path("missing.png").c_str()), "missing file");
  ExpectFlatGrey(DetailImage(Path("empty.png").c_str()), "empty file");
  ExpectFlatGrey(DetailImage(Path("cut.png").c_str()), "truncated file");
  ExpectFlatGrey(DetailImage(Path("text.png").c_str()), "not a PNG");
  ExpectFlatGrey(DetailImage(Path("header.png").c_str()), "signature only");

  // The intact file keeps its own size and colour, which shows that the fallback is not simply
  // returned for everything.
  Image img = DetailImage(Path("good.png").c_str());
  ASSERT_NE(img.data, nullptr);
  EXPECT_EQ(img.width, 8);
  EXPECT_EQ(img.height, 6);
  EXPECT_TRUE(SameColour(GetImageColor(img, 3, 3), Color{200, 10, 10, 255}));
  UnloadImage(img);
}

TEST(ShaderSources, EveryVariantDefinesItsSwitchesAfterTheOnlyVersionLine) {
  std::string lit = LIT_FS, body = lit.substr(lit.find('\n') + 1);
  // GLSL wants the version directive ahead of all other code, so the defines go between this line
  // and body. Calling rfind with position 0 tests for a prefix.
  ASSERT_EQ(lit.rfind("#version 330\n", 0), 0u);
  // The variant with every block is the lit source itself.
  EXPECT_EQ(LitFragmentSource(false, true, true), lit);
  struct Case {
    // A true model adds a define, whereas shadow and flash add theirs when false. Their order in
    // the head is fixed, because the sources are compared as whole strings.
    bool model, shadow, flash;
    const char* head;
  } cases[] = {
      {true, true, true, "#version 330\n#define MODEL_SHADER\n"},
      {false, false, true, "#version 330\n#define NO_SHADOW_LOOKUP\n"},
      {false, true, false, "#version 330\n#define NO_FLASHLIGHT\n"},
      {true, false, false, "#version 330\n#define MODEL_SHADER\n#define NO_SHADOW_LOOKUP\n#define NO_FLASHLIGHT\n"},
  };
  for (const Case& c : cases) {
    std::string src = LitFragmentSource(c.model, c.shadow, c.flash);
    EXPECT_EQ(src, std::string(c.head) + body) << c.head;
    // The search starts at 1 to step over the directive at position 0; a second one further on
    // would not compile.
    EXPECT_EQ(src.find("#version", 1), std::string::npos) << c.head;
  }
  // Each switch names a block that the source really guards.
  for (const char* sw : {"#ifdef MODEL_SHADER", "#ifndef NO_SHADOW_LOOKUP", "#ifdef NO_SHADOW_LOOKUP", "#ifndef NO_FLASHLIGHT"})
    EXPECT_NE(body.find(sw), std::string::npos) << sw;
  for (const char* src : {LIT_VS, MODEL_VS, PP_BRIGHT_FS, PP_BLUR_FS, PP_FINAL_FS})
    EXPECT_EQ(std::string(src).rfind("#version 330\n", 0), 0u);
}
