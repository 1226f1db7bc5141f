// The creature's pose and blink rules, the remote players' smoothing, footsteps and detail, the
// name plates, the menu creature's aim, and the drawer check of the creature's statics.
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>
#include <vector>
#include "core/peers.h"
#include "core/screen.h"
#include "core/sound.h"
#include "raymath.h"
#include "render/players.h"
#include "render/prims.h"
#include "render/zubbik.h"

namespace {
// The players' yaws are in radians, while the tests below write their angles in degrees.
constexpr float DEG = PI / 180;

// Game time of every moment in [0, span) at which the creature's lid is shut further than open.
std::vector<double> BlinkTimes(int seed, int skin, double span) {
  std::vector<double> at;
  // One sample per millisecond, each computed from i instead of summed up, so two calls sample
  // exactly the same times and their lists can be compared value by value.
  for (int i = 0; i < (int)(span * 1000); i++) {
    double t = i / 1000.0;
    // The open lid rests at 0.95, so 0.96 leaves room for rounding. Anger is passed as 0 because
    // it would hold the lid past the limit between blinks and make those samples count too.
    if (EyelidAngle(true, seed, t, skin, 0) > 0.96f) at.push_back(t);
  }
  return at;
}
}  // namespace

TEST(ZubbikFace, EachSeedBlinksOnceEveryPeriodAtItsOwnMoment) {
  // The period is about 4.67 s, so ten seconds hold at least two blinks. First to last sample must
  // then span one period, give or take the length of a blink: 4.49 to 4.85.
  std::vector<double> a = BlinkTimes(1, 0, 10), b = BlinkTimes(2, 0, 10);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  // A blink is short and comes back once the phase (0.9 a second) has run through 4.2.
  const double period = 4.2 / 0.9;
  EXPECT_LT(a.back() - a.front(), period + 0.18);
  EXPECT_GT(a.back() - a.front(), period - 0.18);
  for (double t : a) {
    bool sameMoment = false;
    // Both lists lie on the same millisecond grid, so a shared moment would differ by exactly
    // zero.
    for (double u : b) sameMoment = sameMoment || std::fabs(t - u) < 0.001;
    EXPECT_FALSE(sameMoment) << "seeds 1 and 2 both blink at " << t;
  }
  // The deepest point of a blink closes the lid to 0.95 + 1.35.
  float deepest = 0;
  for (double t : a) deepest = std::fmax(deepest, EyelidAngle(true, 1, t, 0, 0));
  EXPECT_NEAR(deepest, 2.3f, 0.01f);
}

TEST(ZubbikFace, ReducedDetailHasNoLidAndAngerHalfClosesIt) {
  // -1 stands for no lid at all. The 8.4 seconds are longer than one period, so a whole blink time
  // passes without the lid showing up.
  for (int i = 0; i < 8400; i++) EXPECT_EQ(EyelidAngle(false, 1, i / 1000.0, 0, 0), -1.0f);
  // Between blinks: open, or held at 0.95 + 0.42 a by anger.
  EXPECT_FLOAT_EQ(EyelidAngle(true, 0, 1.0, 0, 0), 0.95f);
  EXPECT_FLOAT_EQ(EyelidAngle(true, 0, 1.0, 0, 1), 0.95f + 0.42f);
  EXPECT_FLOAT_EQ(EyelidAngle(true, 0, 1.0, 0, 0.5f), 0.95f + 0.21f);
  // A negative phase (a negative seed) still blinks in the same rhythm.
  EXPECT_FALSE(BlinkTimes(-40, 0, 5).empty());
}

TEST(ZubbikPose, LegsAndArmsByWalkSeatItemAndGun) {
  struct Case {
    const char* what;
    float swing;
    bool holding, seated, gun;
    float workSwing;
    LegPose right, left;
    ArmPose rightArm, leftArm;
  };
  // The numbers follow from the swing. The left thigh takes it as it is, the right one negated,
  // and a thigh at a positive angle adds 1.1 of it to the knee: 6 + 1.1 * 30 = 39. Each arm takes
  // the opposite sign of its leg, and an arm at a negative angle bends the elbow by 0.7 of it: -8
  // - 0.7 * 30 = -29. Work swing adds to the held pose of -35 and -25: -35 - 0.6 * 10 = -41 and
  // -25 - 0.4 * 10 = -29.
  const Case cases[] = {
      {"standing: arms 7 out, elbows and knees bent a little", 0, false, false, false, 0, {0, 6}, {0, 6},
       {0, -8, -7}, {0, -8, 7}},
      {"walking: each arm swings against its own leg", 30, false, false, false, 0, {-30, 6}, {30, 39},
       {30, -8, -7}, {-30, -29, 7}},
      {"walking the other way", -30, false, false, false, 0, {30, 39}, {-30, 6}, {-30, -29, -7}, {30, -8, 7}},
      {"seated, whatever the swing", 25, false, true, false, 0, {-85, 85}, {-85, 85}, {-45, -40, -7},
       {-45, -40, 7}},
      {"seated with an item keeps the item's arm", 25, true, true, false, 0, {-85, 85}, {-85, 85},
       {-35, -25, -7}, {-45, -40, 7}},
      {"working bends the item arm further", 0, true, false, false, 10, {0, 6}, {0, 6}, {-41, -29, -7},
       {0, -8, 7}},
      {"the nail gun arm follows its statics and has no roll", 10, false, false, true, 0, {-10, 6}, {10, 17},
       {-70, -20, 0}, {-10, -15, 7}},
  };
  for (const Case& c : cases) {
    // Side -1 is the right limb and 1 the left.
    LegPose r = LegPoseFor(-1, c.swing, c.seated), l = LegPoseFor(1, c.swing, c.seated);
    // EXPECT_FLOAT_EQ takes -0 and 0 as equal, so negating a swing of 0 does no harm here.
    EXPECT_FLOAT_EQ(r.thigh, c.right.thigh) << c.what;
    EXPECT_FLOAT_EQ(r.knee, c.right.knee) << c.what;
    EXPECT_FLOAT_EQ(l.thigh, c.left.thigh) << c.what;
    EXPECT_FLOAT_EQ(l.knee, c.left.knee) << c.what;
    // The gun angles -70 and -20 go in on every row, so the rows without a gun also prove that
    // they are ignored there, and the gun row that the left arm never takes them.
    ArmPose ra = ArmPoseFor(-1, c.swing, c.holding, c.workSwing, c.seated, c.gun, -70, -20);
    ArmPose la = ArmPoseFor(1, c.swing, c.holding, c.workSwing, c.seated, c.gun, -70, -20);
    EXPECT_FLOAT_EQ(ra.shoulder, c.rightArm.shoulder) << c.what;
    EXPECT_FLOAT_EQ(ra.elbow, c.rightArm.elbow) << c.what;
    EXPECT_FLOAT_EQ(ra.roll, c.rightArm.roll) << c.what;
    EXPECT_FLOAT_EQ(la.shoulder, c.leftArm.shoulder) << c.what;
    EXPECT_FLOAT_EQ(la.elbow, c.leftArm.elbow) << c.what;
    EXPECT_FLOAT_EQ(la.roll, c.leftArm.roll) << c.what;
  }
}

TEST(ZubbikPose, SuitShades) {
  // The dark shade is 0.72 of each channel with the fraction dropped: 45 * 0.72 = 32.4 gives 32.
  // The light shade raises the channels, and since a channel is one byte the result must stop at
  // 255; only the blue of 40 stays below that, at 110.
  Color dark = DarkBody({45, 110, 225, 255}), light = LightBody({240, 195, 40, 255});
  EXPECT_EQ(dark.r, 32);
  EXPECT_EQ(dark.g, 79);
  EXPECT_EQ(dark.b, 162);
  EXPECT_EQ(light.r, 255);  // capped
  EXPECT_EQ(light.g, 255);
  EXPECT_EQ(light.b, 110);
}

// A remote player standing on the floor 3 units from the local player at the origin, its
// drawn pose already where its state is, with the footsteps recorded.
class RemotePlayer : public ::testing::Test {
 protected:
  NetPlayer p;
  std::vector<StepCall> steps;
  const Vector3 me{0, 0, 0};
  void SetUp() override {
    p.id = 3;
    p.joined = true;
    // Both positions start out equal, so smoothing moves nothing and the distance to the listener
    // stays at 3.
    p.pos = p.drawPos = {3, 0, 0};
    // Well above the 0.2 at which a player counts as barely moving and makes no sound.
    p.bobAmount = 0.8f;
    gStepRecord = &steps;
  }
  // The recorder points into this fixture, which is destroyed after each test. Left set, the next
  // footstep would be written into a dead vector.
  void TearDown() override { gStepRecord = nullptr; }
  // Sets the step phase to the middle of step n and runs one frame; the number of steps heard.
  size_t StepTo(double n, float dt = 1 / 60.0f) {
    size_t before = steps.size();
    // A step is PI of phase long. Aiming at its middle keeps float rounding from tipping the index
    // over to a neighbour: n = 1 gives 1.5 * PI, safely step 1.
    p.stepPhase = (float)((n + 0.5) * PI);
    StepNetPlayer(p, dt, me);
    return steps.size() - before;
  }
};

TEST_F(RemotePlayer, EachNewStepSoundsOnceAndLagSkipsWithoutQueueing) {
  struct Case {
    const char* what;
    double to;
    size_t heard;
    int64_t index;
  };
  // The rows build on each other, each starting from the index the last one left. A change of one
  // or two steps either way sounds once, a change of three or more is silent, and the index takes
  // the new value in both cases: 1 to 3 is heard, 3 to 6 is not, 6 to 4 is heard again.
  const Case cases[] = {
      {"next step", 1, 1, 1},         {"same step again", 1, 0, 1},     {"two at once", 3, 1, 3},
      {"three at once: lag", 6, 0, 6}, {"back by two", 4, 1, 4},        {"back by three", 1, 0, 1},
      {"next after the resync", 2, 1, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StepTo(c.to), c.heard) << c.what;
    EXPECT_EQ(p.stepIndex, c.index) << c.what;
  }
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0].surface, StepSurface::Floor);
  EXPECT_FALSE(steps[0].landing);
  // Volume falls in a straight line to zero at 15 units: 0.45 * (1 - 3 / 15) = 0.36.
  EXPECT_NEAR(steps[0].volume, 0.45f * (1 - 3.0f / 15), 1e-5f);
}

TEST_F(RemotePlayer, HugeOrBrokenStepPhasesResynchroniseSilently) {
  const float huge = std::numeric_limits<float>::max();
  // Converting a NaN, an infinity or a float too large for int64_t to an integer is undefined in
  // C++, so such phases need handling before they become a step index. The order also jumps
  // between the two extremes, where the difference of the indices is greatest.
  for (float phase : {huge, -huge, 1e30f, -1e30f, std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
    size_t before = steps.size();
    p.stepPhase = phase;
    StepNetPlayer(p, 1 / 60.0f, me);
    StepNetPlayer(p, 1 / 60.0f, me);  // the same phase again: no new step
    EXPECT_EQ(steps.size(), before) << phase;
  }
  // From a huge index back to ordinary steps: one silent resync, then steps sound again.
  p.stepPhase = 1e30f;
  StepNetPlayer(p, 1 / 60.0f, me);
  // 1e30 / PI does not fit an int64_t, which ends near 9.2e18, so the index has to be held at some
  // huge value within range.
  EXPECT_GT(p.stepIndex, (int64_t)1e18);
  EXPECT_EQ(StepTo(0), 0u);
  EXPECT_EQ(StepTo(1), 1u);
}

TEST_F(RemotePlayer, SilentWhenFlyingBarelyMovingPaused20OrFarAway) {
  struct Case {
    const char* what;
    int flags;
    float bob, dt;
    Vector3 at;
    size_t heard;
  };
  const Case cases[] = {
      {"flying", PFlag::Flying, 0.8f, 1 / 60.0f, {3, 0, 0}, 0},
      {"barely moving", 0, 0.2f, 1 / 60.0f, {3, 0, 0}, 0},
      {"the shadow pass", 0, 0.8f, 0, {3, 0, 0}, 0},
      {"15 away", 0, 0.8f, 1 / 60.0f, {15, 0, 0}, 0},
      {"just inside 15", 0, 0.8f, 1 / 60.0f, {14.9f, 0, 0}, 1},
      {"crouching is quieter but heard", PFlag::Crouch, 0.8f, 1 / 60.0f, {3, 0, 0}, 1},
  };
  for (const Case& c : cases) {
    p.flags = c.flags;
    p.bobAmount = c.bob;
    // Moving both positions together keeps the glide from changing the distance under test.
    p.pos = p.drawPos = c.at;
    // Back to 0, so step 1 is an ordinary next step in every row and silence can only come from
    // the row's own condition.
    p.stepIndex = 0;
    EXPECT_EQ(StepTo(1, c.dt), c.heard) << c.what;
    EXPECT_EQ(p.stepIndex, c.dt > 0 ? 1 : 0) << c.what << ": a skipped step still counts, a paused one not";
  }
  // Only the last two rows sound, so entry 0 is the one at 14.9 and entry 1 the crouching one.
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NEAR(steps[0].volume, 0.45f * (1 - 14.9f / 15), 1e-5f);
  // Crouching has a base of 0.15 instead of 0.45, giving 0.12 where a standing player at this
  // distance gives 0.36.
  EXPECT_NEAR(steps[1].volume, 0.15f * (1 - 3.0f / 15), 1e-5f);
}

TEST_F(RemotePlayer, SurfaceComesFromTheReceivedPosition) {
  struct Case {
    Vector3 pos;
    int surface;
  };
  // A height of 0.04 still counts as the floor. Higher up the place decides: x -6.1 with z 8.1 is
  // still Computer, while x 6.2 or z -8.2 alone is enough for Other. All places lie within 15
  // units, or nothing would be heard.
  const Case cases[] = {{{3, 0.04f, 0}, StepSurface::Floor},     {{5, 1, 7}, StepSurface::Computer},
                        {{-6.1f, 2, 8.1f}, StepSurface::Computer}, {{6.2f, 1, 0}, StepSurface::Other},
                        {{0, 1, -8.2f}, StepSurface::Other}};
  int n = 0;
  for (const Case& c : cases) {
    p.pos = p.drawPos = c.pos;
    // The phase moves on by one step per row so that each row sounds once. ASSERT ends the test
    // before back() could be called on an empty list.
    ASSERT_EQ(StepTo(++n), 1u);
    EXPECT_EQ(steps.back().surface, c.surface) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
  }
}

TEST_F(RemotePlayer, SmoothingGlidesAndTurnsTheShortWay) {
  p.drawPos = {0, 0, 0};
  p.pos = {10, 0, 0};
  // Each frame covers 12 * dt of the remaining way, at most all of it: 0.05 s covers 0.6, so 0
  // goes to 6, and the next frame adds 0.6 of the remaining 4 to reach 8.4.
  StepNetPlayer(p, 0.05f, me);
  EXPECT_NEAR(p.drawPos.x, 6, 1e-4f);
  StepNetPlayer(p, 0.05f, me);
  EXPECT_NEAR(p.drawPos.x, 8.4f, 1e-4f);
  StepNetPlayer(p, 0, me);
  EXPECT_NEAR(p.drawPos.x, 8.4f, 1e-4f) << "the shadow pass moves nobody";
  StepNetPlayer(p, 1, me);
  EXPECT_NEAR(p.drawPos.x, 10, 1e-4f) << "a long frame covers the rest, never more";

  // The plain difference is -340 degrees, which wraps to +20. Half of that gives 180 and the rest
  // 190: the drawn yaw is not folded back into -180 to 180, so it may only be compared with the
  // received yaw through std::remainder.
  p.drawYaw = 170 * DEG;
  p.yaw = -170 * DEG;
  StepNetPlayer(p, 1 / 24.0f, me);  // half the way
  EXPECT_NEAR(p.drawYaw, 180 * DEG, 1e-4f);
  StepNetPlayer(p, 1, me);
  EXPECT_NEAR(std::remainder(p.drawYaw - p.yaw, 2 * PI), 0, 1e-4f);
  EXPECT_NEAR(p.drawYaw, 190 * DEG, 1e-4f) << "20 degrees, not 340";
}

TEST(RemoteDetail, FullDetailOnlyNearerThanFourteen) {
  EXPECT_TRUE(NetPlayerFullDetail({0, 0, 0}, {13.99f, 0, 0}));
  EXPECT_FALSE(NetPlayerFullDetail({0, 0, 0}, {14, 0, 0}));
  // Only the height differs here, so the distance is measured in all three dimensions.
  EXPECT_FALSE(NetPlayerFullDetail({1, 0, 1}, {1, 14, 1}));
}

TEST(NameTags, TextAndColourForPlainPowersAndAdminPlayers) {
  struct Case {
    bool admin, powers;
    const char* label;
    Color colour;
    bool powersLine;
  };
  // Admin wins over powers: the last row has both and shows the admin label and colour without the
  // powers line.
  const Case cases[] = {
      {false, false, "Вирра", WHITE, false},
      {false, true, "Вирра", WHITE, true},
      {true, false, "Вирра  [Админ]", {255, 210, 90, 255}, false},
      {true, true, "Вирра  [Админ]", {255, 210, 90, 255}, false},
  };
  for (const Case& c : cases) {
    NameTagLook t = NameTagFor("Вирра", c.admin, c.powers);
    EXPECT_EQ(t.label, c.label);
    // Color is a plain C struct without ==, so both sides are packed into one integer, alpha
    // included.
    EXPECT_EQ(ColorToInt(t.colour), ColorToInt(c.colour)) << c.label;
    EXPECT_EQ(t.powersLine, c.powersLine) << c.admin << c.powers;
  }
}

TEST(NameTags, HiddenBehindTheCameraAndPastForty) {
  Camera3D cam{};
  // The camera looks along +z and the tags are at its own height, so z alone is the distance in
  // the first three checks. A tag at exactly 40 still shows.
  cam.position = {0, 2, 0};
  cam.target = {0, 2, 1};
  cam.up = {0, 1, 0};
  EXPECT_TRUE(NameTagVisible({0, 2, 40}, cam));
  EXPECT_FALSE(NameTagVisible({0, 2, 40.5f}, cam));
  EXPECT_FALSE(NameTagVisible({0, 2, -3}, cam));
  // The direction to this tag is at right angles to the view, the edge between front and behind,
  // and it counts as hidden.
  EXPECT_FALSE(NameTagVisible({5, 2, 0}, cam)) << "exactly beside the camera";
}

// The menu camera of the main menu, the menu inputs put back after every test.
class MenuCreature : public ::testing::Test {
 protected:
  Camera3D cam{};
  MenuZubbik m;
  void SetUp() override {
    cam.position = {16.6f, 2.3f, 6.1f};
    cam.target = {10, 1.35f, 5.5f};
    cam.up = {0, 1, 0};
    cam.fovy = 55;
    cam.projection = CAMERA_PERSPECTIVE;
    Reset();
  }
  void TearDown() override { Reset(); }
  // These are globals that outlive a test. -1 means no button hovered and no exit running; 0 would
  // already be a real button or a running exit.
  static void Reset() {
    gMenuHover = -1;
    gMenuHoverPt = {0, 0};
    exitTime = -1;
    gMenuExitAim = 0;
    gTime = 0;
  }
  void Run(int frames) {
    // The screen size must match the one used for the expected ray below, as the hover point is in
    // pixels of that screen.
    for (int i = 0; i < frames; i++) StepMenuZubbik(m, cam, 1 / 60.0f, 1280, 720);
  }
};

TEST_F(MenuCreature, AimsAtTheHoveredButtonWithItsRightShoulder) {
  gMenuHover = 0;
  gMenuHoverPt = {326 + 90, 350};
  // Five seconds of frames, enough for the eased values to settle within the tolerances below.
  Run(300);
  EXPECT_TRUE(m.aiming);
  EXPECT_FALSE(m.angry);
  EXPECT_NEAR(m.aimAmt, 1, 1e-3f);
  EXPECT_NEAR(gMenuExitAim, 0, 1e-6f);
  // The aim point lies 3.2 units along the ray from the camera through the hovered pixel.
  Ray r = GetScreenToWorldRayEx(gMenuHoverPt, cam, 1280, 720);
  Vector3 want = Vector3Add(r.position, Vector3Scale(r.direction, 3.2f));
  EXPECT_LT(Vector3Distance(m.aimPt, want), 1e-3f);
  // The shoulder, not the middle of the creature, lines up with the aim point.
  Vector3 sh = MenuShoulder(m);
  // Yaw 0 looks along +z, hence x before z in atan2. Pitch is measured against the flat distance
  // and is positive for a target above the shoulder.
  EXPECT_NEAR(std::atan2(m.aimPt.x - sh.x, m.aimPt.z - sh.z), m.curYaw, 2e-3f);
  float h = std::hypot(m.aimPt.x - sh.x, m.aimPt.z - sh.z);
  EXPECT_NEAR(m.curPitch, std::atan2(m.aimPt.y - sh.y, h), 2e-3f);
  float arm, elbow;
  MenuGunArm(m, arm, elbow);
  // An arm at -90 points level, and looking up takes it further: a pitch of 0.1 rad gives about
  // -95.7 degrees. The elbow is straight, so the whole arm follows the line of aim.
  EXPECT_NEAR(arm, -90 - m.curPitch * RAD2DEG, 0.1f);
  EXPECT_NEAR(elbow, 0, 0.1f);
}

TEST_F(MenuCreature, TurnsAngryOnTheViewerByHoverOrExitAndRecoils) {
  struct Case {
    int hover;
    float exit;
    bool angry, aiming;
  };
  // Button 5 angers the creature, as does any exit time from 0 up, whatever is hovered. Buttons 0
  // and 4 only make it aim.
  const Case cases[] = {{-1, -1, false, false}, {0, -1, false, true}, {4, -1, false, true},
                        {5, -1, true, true},    {-1, 0, true, true},  {2, 0.3f, true, true}};
  for (const Case& c : cases) {
    Reset();
    // A fresh creature per row, or the eased values of the row before would carry over.
    m = MenuZubbik{};
    gMenuHover = c.hover;
    // Set even when no button is hovered: the hover index decides about aiming, not the point.
    gMenuHoverPt = {400, 330};
    exitTime = c.exit;
    Run(240);
    EXPECT_EQ(m.angry, c.angry) << c.hover << " " << c.exit;
    EXPECT_EQ(m.aiming, c.aiming) << c.hover << " " << c.exit;
    EXPECT_NEAR(gMenuExitAim, c.angry ? 1 : 0, 1e-3f) << c.hover << " " << c.exit;
    EXPECT_NEAR(m.aimAmt, c.aiming ? 1 : 0, 1e-3f) << c.hover << " " << c.exit;
    if (c.angry) {
      EXPECT_LT(Vector3Distance(m.aimPt, cam.position), 1e-3f) << "turned on the viewer";
    }
  }
  // The shot kicks the arm up and back, then the kick dies away.
  float arm0, elbow0, arm1, elbow1;
  // The creature is still in the angry, fully aimed pose of the last row. No frame is run in
  // between, so any change of the arm comes from exitTime alone: the kick starts between 0.64 and
  // 0.65 and is gone by 1.5.
  exitTime = 0.64f;
  MenuGunArm(m, arm0, elbow0);
  exitTime = 0.65f;
  MenuGunArm(m, arm1, elbow1);
  EXPECT_NEAR(arm1 - arm0, -18, 1e-3f);
  EXPECT_NEAR(elbow1 - elbow0, -24, 1e-3f);
  exitTime = 1.5f;
  MenuGunArm(m, arm1, elbow1);
  EXPECT_NEAR(arm1, arm0, 1e-3f);
}

TEST_F(MenuCreature, WithNoHoverItDriftsBackToTheCameraAndTheLaserGoesOut) {
  gMenuHover = 1;
  gMenuHoverPt = {400, 400};
  Run(300);
  ASSERT_GT(m.aimAmt, 0.85f);
  gMenuHover = -1;
  int frames = 0;
  // The frame limit ends the loop even if the aim never drops.
  while (m.aimAmt > 0.85f && frames < 100) {
    Run(1);
    frames++;
  }
  EXPECT_LT(frames, 10) << "the laser goes out within a few frames";
  Run(600);
  // Seen from the creature's place at x 11, z 4, the camera lies at atan2(5.6, 2.1), about 69
  // degrees. The yaw may differ from that by whole turns, so the comparison goes through
  // std::remainder.
  float facing = std::atan2(cam.position.x - 11, cam.position.z - 4);
  EXPECT_NEAR(std::remainder(m.curYaw - facing, 2 * PI), 0, 1e-3f);
  EXPECT_NEAR(m.curPitch, 0, 1e-3f);
}

TEST(DrawerCheck, CreatureStaticsLeftChangedAreReportedAndPutBack) {
  DrawerState before = CaptureDrawerState();
  EXPECT_TRUE(DrawerLeftClean(before, "nothing"));
  gZubbikSeed = 5;
  gSitPose = true;
  // A failed check also restores the captured values, so the same capture serves for the second
  // round. The values expected after it are those the statics held on entry, which means tests run
  // earlier must not leave them changed.
  EXPECT_FALSE(DrawerLeftClean(before, "a careless drawer"));
  EXPECT_EQ(gZubbikSeed, 0);
  EXPECT_FALSE(gSitPose);
  gGunArmA = 10;
  gLimbSlices = 28;
  EXPECT_FALSE(DrawerLeftClean(before, "another"));
  EXPECT_EQ(gGunArmA, -25);
  EXPECT_EQ(gLimbSlices, 12);
}

TEST(RemoteDetail, HostShowsJoinedPlayersAndAClientEveryEntry) {
  // The second player keeps joined at its default, which the host does not show.
  NetPlayer joined, waiting;
  joined.joined = true;
  for (int mode : {NetMode::Host, NetMode::Client}) {
    netMode = mode;
    EXPECT_TRUE(NetPlayerShown(joined)) << mode;
    EXPECT_EQ(NetPlayerShown(waiting), mode == NetMode::Client) << mode;
  }
  // The mode is a global, put back so that later tests do not run as a client.
  netMode = NetMode::Offline;
}
