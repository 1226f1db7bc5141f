// The player controller under scripted input at 144 and 20 frames a second: speeds, energy,
// jumps, steps, falls, flight, the ladder, seats and collision; the local reset and the powers.
#include <gtest/gtest.h>
#include <cmath>
#include <initializer_list>
#include <string>
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/level.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"

// Drives UpdatePlayer with scripted keys and mouse motion and checks the global player state P. A
// test usually calls FreshWorld, then Place, then Hold, and advances time with Frame, Run,
// TapSpace or Peak. The parameterised tests run at two frame lengths, so expected values are
// worked out in seconds and tolerances leave room for one coarse step. The later plain tests cover
// fast moves at the longest step, ResetLocal and the powers. All state is global, so tests put
// back the mode, powers and script they changed.
constexpr float HALF_PI = 1.5707963f;

// A fresh solo player in the workshop as the game starts, input scripted.
static void FreshWorld() {
  gScripted = true;
  gScript = ScriptInput{};
  gSet = GameSettings{};
  // The mode, id and powers must be set before ResetLocal, which derives the spawn point, the
  // super switch and the starting tools from them.
  netMode = NetMode::Offline;
  myId = 0;
  myPowers = 0;
  BuildLevel();
  ResetWorld();
  // The solids follow which components are installed, so they are rebuilt after ResetWorld.
  // Otherwise a part removed by an earlier test would still be missing from the collision.
  RebuildSolids();
  ResetLocal();
  superOn = false;
  skipMouse = 0;
  gTime += 100;  // far from any Space press of an earlier test
}

// Clears motion and flight but leaves energy, stun, seat and held keys alone, so those need
// FreshWorld or a line of their own. Pass onGround false to start a fall, and set P.flying after
// this call, never before it.
static void Place(Vector3 pos, float yaw, bool onGround = true) {
  P.pos = pos;
  P.yaw = yaw;
  P.pitch = 0;
  P.vel = {0, 0, 0};
  P.vy = 0;
  P.onGround = onGround;
  P.flying = false;
}

// Sets the held state and not the fresh press, so holding Space this way does not count as tapping
// it. Calls add up: keys from an earlier Hold stay down until released or until gScript is
// replaced.
static void Hold(std::initializer_list<int> keys, bool on = true) {
  for (int k : keys) gScript.down[k] = on;
}

// Vertical speed lives in P.vy, so vel.x and vel.z are all that walking speed needs.
static float HSpeed() { return std::sqrt(P.vel.x * P.vel.x + P.vel.z * P.vel.z); }

// The parameter is the frame length in seconds. TearDown switches scripted input off and restores
// solo mode without powers, since the tests that follow share these globals.
class PlayerTest : public ::testing::TestWithParam<float> {
 protected:
  float dt = 0;
  void SetUp() override {
    dt = GetParam();
    FreshWorld();
  }
  void TearDown() override {
    gScript = ScriptInput{};
    gScripted = false;
    netMode = NetMode::Offline;
    myPowers = 0;
    superOn = false;
  }
  // The order matters: the update reads this frame's input, then the clock moves, then
  // ScriptNextFrame drops the one-frame presses. TapSpace relies on that last step, as it never
  // clears its press itself.
  void Frame() {
    UpdatePlayer(dt);
    gTime += dt;
    ScriptNextFrame();
  }
  // Time is rounded to whole frames: 0.1 s is 2 frames at 20 a second and 14 at 144, which is
  // 0.097 s. Tests near a time limit count frames instead.
  void Run(float seconds) {
    int n = (int)std::lround(seconds / dt);
    for (int i = 0; i < n; i++) Frame();
  }
  // Space pressed and held for one frame.
  void TapSpace() {
    gScript.pressed[KEY_SPACE] = true;
    // The earlier held state is put back after the frame, so a tap in the middle of a held Space
    // does not release it.
    bool held = gScript.down[KEY_SPACE];
    gScript.down[KEY_SPACE] = true;
    Frame();
    gScript.down[KEY_SPACE] = held;
  }
  // Highest feet over the next seconds.
  float Peak(float seconds) {
    // Starts from the current height, so the rise already made in the frame of the tap counts too.
    float top = P.pos.y;
    int n = (int)std::lround(seconds / dt);
    for (int i = 0; i < n; i++) {
      Frame();
      top = std::fmax(top, P.pos.y);
    }
    return top;
  }
};

// The suffix is made from the frame length because a test name may not contain a decimal point:
// 1/20 is 0.05 and above 0.01, 1/144 is about 0.007 and below.
INSTANTIATE_TEST_SUITE_P(Rates, PlayerTest, ::testing::Values(1.0f / 144, 1.0f / 20),
                         [](const ::testing::TestParamInfo<float>& i) { return i.param > 0.01f ? "At20fps" : "At144fps"; });

// An open lane across the workshop floor at z -14, clear from wall to wall.
static const Vector3 LANE{0, 0, -14};

// With yaw at HALF_PI the player faces +x, so D moves toward +z. The rows also fix the priorities:
// a diagonal is no faster than straight ahead, Shift does nothing when walking backward, and
// crouching beats Shift.
TEST_P(PlayerTest, WalkingSpeedsByDirectionAndCrouch) {
  struct Case {
    std::initializer_list<int> keys;
    float speed;
    float dx, dz;  // direction facing +x
  } cases[] = {
      {{KEY_W}, 3.4f, 1, 0},
      {{KEY_S}, 3.4f * 0.7f, -1, 0},
      {{KEY_D}, 3.4f * 0.85f, 0, 1},
      {{KEY_A}, 3.4f * 0.85f, 0, -1},
      {{KEY_W, KEY_D}, 3.4f, 0.7071f, 0.7071f},
      {{KEY_C, KEY_W}, 1.6f, 1, 0},
      {{KEY_LEFT_CONTROL, KEY_S}, 1.6f * 0.7f, -1, 0},
      {{KEY_C, KEY_A}, 1.6f * 0.85f, 0, -1},
      {{KEY_LEFT_SHIFT, KEY_W}, 6.2f, 1, 0},
      {{KEY_LEFT_SHIFT, KEY_S}, 3.4f * 0.7f, -1, 0},
      {{KEY_LEFT_SHIFT, KEY_C, KEY_W}, 1.6f, 1, 0},
  };
  int n = 0;
  for (const Case& c : cases) {
    FreshWorld();
    Place(LANE, HALF_PI);
    Hold(c.keys);
    // The first second lets the speed settle, so the distance is measured at a constant speed. For
    // S that is 3.4 * 0.7 = 2.38, or 1.19 units back in the half second.
    Run(1.0f);
    EXPECT_NEAR(HSpeed(), c.speed, 1e-3) << "case " << n;
    Vector3 from = P.pos;
    Run(0.5f);
    EXPECT_NEAR(P.pos.x - from.x, c.dx * c.speed * 0.5f, 0.02f) << "case " << n;
    EXPECT_NEAR(P.pos.z - from.z, c.dz * c.speed * 0.5f, 0.02f) << "case " << n;
    EXPECT_TRUE(P.onGround);
    EXPECT_FLOAT_EQ(P.pos.y, 0);
    gScript = ScriptInput{};
    n++;
  }
}

TEST_P(PlayerTest, SpeedPowerTiredLegsAndStun) {
  struct Case {
    int powers;
    float energy;
    std::initializer_list<int> keys;
    float speed;
  } cases[] = {
      {Power::Speed, 1, {KEY_W}, 3.4f * 1.8f},
      {Power::Speed, 1, {KEY_LEFT_SHIFT, KEY_W}, 6.2f * 1.8f},
      {0, 0.1f, {KEY_W}, 3.4f * 0.75f},
      {0, 0.1f, {KEY_C, KEY_W}, 1.6f * 0.75f},
  };
  for (const Case& c : cases) {
    FreshWorld();
    myPowers = c.powers;
    Place(LANE, HALF_PI);
    P.energy = c.energy;
    Hold(c.keys);
    Run(1.0f);
    EXPECT_NEAR(HSpeed(), c.speed, 1e-3) << c.powers << " " << c.energy;
    gScript = ScriptInput{};
  }
  // A fresh stun holds the speed at 0.4 of the walk and lets it recover over 0.8 s.
  FreshWorld();
  Place(LANE, HALF_PI);
  P.stunTime = 0.8f + dt;
  Hold({KEY_W});
  Run(0.1f);
  // The limit is 1.87, well under a walk. After 0.9 s in all the stun has run out and the full 3.4
  // must be back.
  EXPECT_LT(HSpeed(), 3.4f * 0.55f);
  Run(0.8f);
  EXPECT_NEAR(HSpeed(), 3.4f, 1e-3);
}

TEST_P(PlayerTest, SprintDrainsToTheFloorThenLocksOutUntilAboveAFifth) {
  Place(LANE, HALF_PI);
  Hold({KEY_LEFT_SHIFT, KEY_W});
  Run(9.6f);
  EXPECT_TRUE(sprinting);
  EXPECT_FALSE(P.exhausted);
  EXPECT_NEAR(P.energy, 0.04f, 0.003f);
  Run(0.5f);  // the floor was reached at 9.8 s; since then it creeps back
  EXPECT_NEAR(P.energy, 0.02f + 0.02f * 0.3f, 0.0015f);
  EXPECT_TRUE(P.exhausted);
  EXPECT_FALSE(sprinting);
  EXPECT_NEAR(HSpeed(), 3.4f * 0.75f, 1e-3) << "shift still held, but only a tired walk";
  bool lockedOut = true;
  for (int i = 0, n = (int)std::lround(8.5f / dt); i < n; i++) {
    // Checked in every frame, because a sprint that came back for a moment would not show at the
    // end. The loop stops at about 18.6 s, just before the lock opens.
    Frame();
    lockedOut = lockedOut && P.exhausted && !sprinting;
  }
  EXPECT_TRUE(lockedOut) << "until the energy is back above 0.2, at 18.8 s";
  // This passes 18.8 s. The sprint resumes by itself as Shift is still held, and half a second of
  // it costs only about 0.05, so the floor is not reached again.
  Run(0.7f);
  EXPECT_FALSE(P.exhausted) << P.energy;
  EXPECT_TRUE(sprinting);
}

// The gain is 0.02 a second: 0.5 becomes 0.58 after four seconds. Two more would make 0.62, so the
// bar must stop at 0.6.
TEST_P(PlayerTest, EnergyCreepsBackOnlyToSixTenths) {
  Place(LANE, HALF_PI);
  P.energy = 0.5f;
  Run(4.0f);
  EXPECT_NEAR(P.energy, 0.58f, 0.002f);
  Run(2.0f);
  EXPECT_FLOAT_EQ(P.energy, 0.6f);
  // A coffee's full bar is not taken back by walking.
  GiveEnergy(0, 0.6f);
  EXPECT_FLOAT_EQ(P.energy, 1.0f);
  Hold({KEY_W});
  Run(2.0f);
  EXPECT_FLOAT_EQ(P.energy, 1.0f);
  // With endless energy a sprint costs nothing.
  superOn = true;
  P.energy = 0.5f;
  // W is still held from the Hold above, so adding Shift makes a sprint. The bar does not merely
  // stop falling, it goes from 0.5 to full.
  Hold({KEY_LEFT_SHIFT});
  Run(2.0f);
  EXPECT_TRUE(sprinting);
  EXPECT_FLOAT_EQ(P.energy, 1.0f);
}

TEST_P(PlayerTest, JumpHeightsStandingAndCrouchedAndTheirCost) {
  Place(LANE, 0);
  P.energy = 0.5f;
  TapSpace();
  EXPECT_FALSE(P.onGround);
  EXPECT_NEAR(P.energy, 0.49f, 0.001f);
  float stand = Peak(1.5f);
  EXPECT_GT(stand, 0.8f);
  EXPECT_LT(stand, 0.95f);  // 4.3^2 / (2 * 9.81) without the step's rounding
  EXPECT_TRUE(P.onGround);
  EXPECT_FLOAT_EQ(P.pos.y, 0);

  Hold({KEY_C});
  // Gives the crouch time to take effect, so that the tap uses the lower jump speed.
  Run(0.3f);
  TapSpace();
  float crouched = Peak(1.5f);
  EXPECT_GT(crouched, 0.48f);
  EXPECT_LT(crouched, 0.6f);  // 3.4^2 / (2 * 9.81)

  // Too tired to jump.
  gScript = ScriptInput{};
  // A little above the exhaustion floor of 0.02 and still too low, so the tap must leave the
  // player on the ground.
  P.energy = 0.025f;
  TapSpace();
  EXPECT_TRUE(P.onGround);
  EXPECT_LT(Peak(0.5f), 0.01f);
}

TEST_P(PlayerTest, CoyoteTimeAfterWalkingOffALedge) {
  // Whole frames on either side of the 0.12 s limit: at 20 a second 2 frames are 0.10 s and 3 are
  // 0.15 s; at 144 they are 14 (0.097 s) and 21 (0.146 s).
  for (int late : {(int)std::floor(0.1f / dt), (int)std::ceil(0.14f / dt)}) {
    FreshWorld();
    Place({18, 1.0f, 27}, 3.14159265f);  // on the workbench, facing its -z edge
    Hold({KEY_W});
    int guard = 0;
    while (P.onGround && guard++ < 1000) Frame();
    ASSERT_FALSE(P.onGround) << "walked off the bench";
    for (int i = 1; i < late; i++) Frame();
    TapSpace();
    // A falling player has a negative vy, so a positive one right after the tap can only come from
    // a jump.
    bool jumped = P.vy > 0;
    EXPECT_EQ(jumped, late * dt < 0.12f) << late << " frames after the edge";
    gScript = ScriptInput{};
  }
}

TEST_P(PlayerTest, JumpPressedShortlyBeforeLandingStillHappens) {
  // Frames until a fall from 2 units lands.
  FreshWorld();
  Place({0, 2, -14}, 0, false);
  // The landing frame is measured and not calculated, because it depends on the frame length. The
  // second pass repeats the same fall and can count back from it.
  int land = 0;
  while (!P.onGround && land < 1000) {
    Frame();
    land++;
  }
  ASSERT_TRUE(P.onGround);
  for (int early : {(int)std::floor(0.1f / dt), (int)std::ceil(0.14f / dt)}) {
    FreshWorld();
    // A jump can first happen in frame land + 1. If the landing took 13 frames, early 2 presses in
    // frame 12, two frames before frame 14, and early 3 presses in frame 11.
    Place({0, 2, -14}, 0, false);
    // Pressed at the frame that leaves `early` frames' worth of buffer until the first frame on the ground.
    int press = land + 1 - early;
    ASSERT_GE(press, 1);
    for (int f = 1; f < press; f++) Frame();
    TapSpace();
    for (int f = press + 1; f <= land; f++) Frame();
    float top = Peak(0.3f);
    EXPECT_EQ(top > 0.3f, early * dt < 0.12f) << "pressed " << early << " frames before landing";
  }
}

TEST_P(PlayerTest, StepsUpOntoTheCaseFloorAndDownWithoutAJump) {
  comps[0].installed = false;  // the side cover
  // Clearing installed does not change the collision by itself; the opening exists only once the
  // solids are rebuilt.
  RebuildSolids();
  Place({8, 0, 0}, -HALF_PI);
  Hold({KEY_W});
  bool alwaysGround = true, rose = false;
  int n = (int)std::lround(3.0f / dt);
  for (int i = 0; i < n; i++) {
    Frame();
    alwaysGround = alwaysGround && P.onGround;
    // A positive vy would mean the player was thrown upward. Steps must lift the feet without it,
    // while onGround stays true throughout.
    rose = rose || P.vy > 0;
  }
  EXPECT_TRUE(alwaysGround);
  EXPECT_FALSE(rose);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f);
  EXPECT_LT(P.pos.x, 3.5f);
  // Back down the steps: each drop is under 0.5, so the feet follow the ground.
  P.yaw = HALF_PI;
  // A third more frames than on the way in, so that the player is clear of the steps by the end.
  for (int i = 0; i < n + n / 3; i++) {
    Frame();
    alwaysGround = alwaysGround && P.onGround;
  }
  EXPECT_TRUE(alwaysGround);
  EXPECT_FLOAT_EQ(P.pos.y, 0);
  EXPECT_GT(P.pos.x, 8.0f);

  // With the cover on, the case is closed: the player stays on the upper step.
  FreshWorld();
  Place({8, 0, 0}, -HALF_PI);
  Hold({KEY_W});
  Run(3.0f);
  // The player's centre stops 0.35 from a wall, so 4.45 puts the outer face of the cover at 4.1.
  EXPECT_GE(P.pos.x, 4.45f - 1e-3f);
  EXPECT_FLOAT_EQ(P.pos.y, 0.74f);
}

// Three heights give three outcomes: no effect, a camera dip, and a dip with a stun. The hard
// landing also cuts the horizontal speed to 0.3 of itself, 2 to 0.6, and takes 0.03 energy.
TEST_P(PlayerTest, LandingsDipStunAndCostByFallSpeed) {
  struct Case {
    float height;
    bool dip, stun;
  } cases[] = {{0.1f, false, false}, {1.5f, true, false}, {4.0f, true, true}};
  for (const Case& c : cases) {
    FreshWorld();
    Place({0, c.height, -14}, 0, false);
    P.vel = {2, 0, 0};
    P.energy = 0.5f;
    float before = P.energy;
    int guard = 0;
    while (!P.onGround && guard++ < 1000) {
      // Sampled before each frame, so after the loop it holds the energy from just before the
      // landing and not the value already charged.
      before = P.energy;
      Frame();
    }
    ASSERT_TRUE(P.onGround);
    before += 0.02f * dt;  // the landing frame's own creep back
    EXPECT_EQ(P.landDip > 0, c.dip) << c.height;
    EXPECT_LE(P.landDip, 0.45f);
    EXPECT_FLOAT_EQ(P.stunTime, c.stun ? 0.8f : 0.0f) << c.height;
    EXPECT_NEAR(P.vel.x, c.stun ? 0.6f : 2.0f, 1e-4) << c.height;
    EXPECT_NEAR(P.energy, c.stun ? before - 0.03f : before, 1e-5) << c.height;
  }
  // A hard landing blocks jumps while more than half a second of stun is left.
  FreshWorld();
  Place({0, 4.0f, -14}, 0, false);
  int guard = 0;
  while (!P.onGround && guard++ < 1000) Frame();
  // The stun starts at 0.8 s. This tap comes with about 0.7 left and is refused; by the second
  // tap, some 0.4 s later, about 0.3 is left and the jump works.
  Run(0.1f);
  TapSpace();
  EXPECT_LT(Peak(0.25f), 0.01f);
  Run(0.1f);
  TapSpace();
  EXPECT_GT(Peak(0.3f), 0.3f);
}

// Removing the support must be noticed in the very next frame, without a jump or a step. The fall
// from 8.45 to the case floor at 1.1 takes about 1.2 s, inside the 1.5 s allowed.
TEST_P(PlayerTest, StandsOnTheGraphicsCardAndFallsWhenItIsTakenOut) {
  Place({-2, 8.45f, 1.8f}, 0);
  Run(0.3f);
  EXPECT_TRUE(P.onGround);
  EXPECT_FLOAT_EQ(P.pos.y, 8.45f);
  comps[8].installed = false;
  RebuildSolids();
  Frame();
  EXPECT_FALSE(P.onGround);
  Run(1.5f);
  EXPECT_TRUE(P.onGround);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f);
}

// Two presses within 0.3 s toggle flight, and a completed pair is used up: otherwise the third
// press would pair with the second and switch flight off at once.
TEST_P(PlayerTest, DoubleSpaceTogglesFlightWithThePower) {
  superOn = true;
  Place(LANE, 0);
  TapSpace();
  EXPECT_FALSE(P.flying);
  Run(0.1f);
  TapSpace();
  EXPECT_TRUE(P.flying);
  // A third press starts a new pair; the fourth switches off.
  Run(0.1f);
  TapSpace();
  EXPECT_TRUE(P.flying);
  Run(0.1f);
  TapSpace();
  EXPECT_FALSE(P.flying);
  // Presses further apart than 0.3 s do nothing but jump.
  Run(1.5f);
  TapSpace();
  Run(0.35f);
  TapSpace();
  EXPECT_FALSE(P.flying);

  // Flying: Space rises to the top, Ctrl sinks; speeds 9 and 16 times the speed power.
  P.flying = true;
  Hold({KEY_SPACE});
  Run(5.0f);
  EXPECT_FLOAT_EQ(P.pos.y, 21.8f);
  // Space must be let go first, or the player would keep pushing against the top while the level
  // speed is measured.
  Hold({KEY_SPACE}, false);
  EXPECT_FALSE(P.onGround);
  Hold({KEY_W});
  Run(1.0f);
  // The super switch brings the speed power with it, so the speeds are 9 * 1.8 = 16.2 and, with
  // Shift, 16 * 1.8 = 28.8.
  EXPECT_NEAR(HSpeed(), 9 * 1.8f, 0.01f);
  Hold({KEY_LEFT_SHIFT});
  Run(1.0f);
  EXPECT_NEAR(HSpeed(), 16 * 1.8f, 0.01f);
  EXPECT_NEAR(P.fovAdd, 7, 0.5f);
  gScript = ScriptInput{};
  Place({0, 21.8f, -14}, 0, false);
  // Set after Place, which has just cleared it. Touching the ground later does not end the flight,
  // so flying and onGround are both true below.
  P.flying = true;
  Hold({KEY_LEFT_CONTROL});
  Run(5.0f);
  EXPECT_TRUE(P.flying);
  EXPECT_FALSE(P.crouch) << "Ctrl sinks a flyer instead of crouching";
  EXPECT_FLOAT_EQ(P.pos.y, 0);
  EXPECT_TRUE(P.onGround);
  // Switching the powers off ends the flight.
  ToggleSuper();
  EXPECT_FALSE(superOn);
  EXPECT_FALSE(P.flying);
}

TEST_P(PlayerTest, ClientFliesOnlyWithTheGrantedPower) {
  netMode = NetMode::Client;
  superOn = true;  // the client's own switch gives nothing
  Place(LANE, 0);
  TapSpace();
  Run(0.1f);
  TapSpace();
  EXPECT_FALSE(P.flying);
  EXPECT_GT(P.pos.y, 0) << "it only jumped";
  myPowers = Power::Flight;
  // Lets the jump end and the earlier presses expire, so the next two taps form a pair of their
  // own.
  Run(1.5f);
  TapSpace();
  Run(0.1f);
  TapSpace();
  EXPECT_TRUE(P.flying);
  myPowers = 0;
  Frame();
  EXPECT_FALSE(P.flying) << "the frame the power is taken away";
}

// The body is 1.8 tall, so the feet stop at 16.5 - 1.8 = 14.7 under the roof and at 6.56 under the
// platform. An unchanged x and z show that the ceiling limits the height and does not push the
// player out sideways.
TEST_P(PlayerTest, FlightStopsUnderCeilingsInsteadOfSlippingThroughWalls) {
  struct Case {
    const char* what;
    Vector3 at;
    float ceiling;
  } cases[] = {{"case roof", {0, 1.1f, 0}, 16.5f}, {"inner platform", {0.5f, 1.1f, -4}, 8.36f}};
  for (const Case& c : cases) {
    FreshWorld();
    superOn = true;
    Place(c.at, 0);
    P.flying = true;
    Hold({KEY_SPACE});
    Run(6.0f);
    EXPECT_NEAR(P.pos.y, c.ceiling - 1.8f, 1e-3) << c.what;
    EXPECT_NEAR(P.pos.x, c.at.x, 1e-3) << c.what;
    EXPECT_NEAR(P.pos.z, c.at.z, 1e-3) << c.what;
    // And it can fly out sideways under it.
    gScript = ScriptInput{};
    // Space is released, so the height should hold, and with yaw 0 the S key moves toward -z.
    Hold({KEY_S});
    Run(0.5f);
    EXPECT_NEAR(P.pos.y, c.ceiling - 1.8f, 0.05f) << c.what;
    EXPECT_LT(P.pos.z, c.at.z) << c.what;
  }
}

// The platform is 0.14 thick, from 8.36 to 8.5. A fall from 14.5 reaches it at almost 11 units a
// second, over half a unit per frame at 20 a second, so checking the end position alone would miss
// it. Heights 0.1 apart vary where the frames fall around the floor.
TEST_P(PlayerTest, FastFallsLandOnThinFloorsAtAnyFrameRate) {
  struct Case {
    const char* what;
    float x, z, from, to, top;
  } cases[] = {{"inner platform", 0.5f, -4, 11.0f, 14.5f, 8.5f}, {"case roof", 0, 0, 17.5f, 21.8f, 16.8f}};
  for (const Case& c : cases)
    for (float h = c.from; h <= c.to + 1e-3f; h += 0.1f) {
      FreshWorld();
      Place({c.x, h, c.z}, 0, false);
      int guard = 0;
      while (!P.onGround && guard++ < 2000) Frame();
      EXPECT_FLOAT_EQ(P.pos.y, c.top) << c.what << " from " << h;
      EXPECT_NEAR(P.pos.x, c.x, 1e-3) << c.what << " from " << h;
      EXPECT_NEAR(P.pos.z, c.z, 1e-3) << c.what << " from " << h;
    }
}

// Climbing runs at 3.5 units a second both ways. From 1.1 the top at 14.5 is 13.4 away, or 3.8 s,
// so five seconds of W must end exactly at the top; the way down is checked against the floor
// likewise.
TEST_P(PlayerTest, LadderInsideTheCase) {
  Place({3.3f, 1.1f, -7.0f}, 3.14159265f);  // at its foot, facing the back wall
  Frame();
  EXPECT_TRUE(onLadder);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f) << "standing at the foot without W does not climb";
  Hold({KEY_W});
  Run(1.0f);
  EXPECT_NEAR(P.pos.y, 1.1f + 3.5f, 0.06f);
  EXPECT_NEAR(P.pos.z, -7.0f, 1e-3) << "W climbs instead of walking";
  Run(4.0f);
  EXPECT_FLOAT_EQ(P.pos.y, 14.5f);
  gScript = ScriptInput{};
  Run(1.0f);
  EXPECT_FLOAT_EQ(P.pos.y, 14.5f) << "hangs on without a key";
  Hold({KEY_S});
  Run(1.0f);
  EXPECT_NEAR(P.pos.y, 11.0f, 0.06f);
  Run(4.0f);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f);
  EXPECT_TRUE(P.onGround);

  // Space jumps off backward and the player drops to the case floor.
  gScript = ScriptInput{};
  Place({3.3f, 5.0f, -6.9f}, 3.14159265f, false);
  // One frame to take hold of the ladder, since the jump off needs the player to be on it already.
  Frame();
  TapSpace();
  Run(1.5f);
  EXPECT_FALSE(onLadder);
  // The player faces -z, so backward means a larger z, away from the wall and out of the ladder's
  // zone.
  EXPECT_GT(P.pos.z, -6.8f);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f);

  // The zone's x and z bounds are exclusive: at x 2.75 W only walks into the wall.
  FreshWorld();
  Place({2.75f, 1.1f, -7.0f}, 3.14159265f);
  Hold({KEY_W});
  Run(1.0f);
  EXPECT_FALSE(onLadder);
  EXPECT_FLOAT_EQ(P.pos.y, 1.1f);
  EXPECT_NEAR(P.pos.z, -7.35f, 1e-3);
}

// While seated, movement keys and leftover velocity have no effect and the eyes settle at 1.25,
// but the mouse still turns the view. Standing up needs a fresh press of Space and puts the player
// one unit to the side of the seat.
TEST_P(PlayerTest, SeatedAtASchoolDeskUntilSpace) {
  P.seat = 5;  // row 1, column 1: the desk at (-2, 20)
  P.pos = {-2, 0, 19.38f};
  P.vel = {1, 0, 1};
  Hold({KEY_W, KEY_LEFT_SHIFT});
  gScript.mouseDelta = {100, 0};
  float yaw = P.yaw;
  Run(1.0f);
  EXPECT_LT(P.yaw, yaw) << "the view still turns";
  EXPECT_FLOAT_EQ(P.pos.x, -2);
  EXPECT_FLOAT_EQ(P.pos.z, 19.38f);
  EXPECT_FLOAT_EQ(HSpeed(), 0);
  EXPECT_NEAR(P.eyeHeight, 1.25f, 0.01f);
  EXPECT_FALSE(sprinting);
  gScript = ScriptInput{};
  // Down without a press, as when the key was already held before sitting down.
  Hold({KEY_SPACE});
  Frame();
  EXPECT_EQ(P.seat, 5) << "held Space from before does not stand up";
  TapSpace();
  EXPECT_EQ(P.seat, -1);
  EXPECT_FLOAT_EQ(P.pos.x, -3);
  EXPECT_FLOAT_EQ(P.pos.z, 19.38f);
  EXPECT_FLOAT_EQ(P.pos.y, 0);
}

// The centre must stay 0.35 from any box. Inside one, the player leaves by the nearest side: from
// x 16 the bench face at 15.5 is 0.5 away, so x becomes 15.15. Ties are settled in a fixed order.
// Near a corner the push is diagonal: 0.2 out on both axes is a distance of 0.28, which grows to
// 0.35.
TEST_P(PlayerTest, WallRuleNearestSideAndCorners) {
  struct Case {
    const char* what;
    float x, z, wantX, wantZ;
  } cases[] = {
      {"inside the bench, nearest min x", 16.0f, 27.0f, 15.15f, 27.0f},
      {"inside the bench, nearest min z", 18.0f, 26.0f, 18.0f, 25.55f},
      {"centre of a square box: min x first", -27.0f, -27.0f, -27.85f, -27.0f},
      {"max x before max z", -26.7f, -26.7f, -26.15f, -26.7f},
      {"round a corner", -26.3f, -26.3f, -26.5f + 0.35f * 0.70710678f, -26.5f + 0.35f * 0.70710678f},
      {"against the room wall", 29.9f, 0.0f, 29.65f, 0.0f},
  };
  for (const Case& c : cases) {
    FreshWorld();
    Place({c.x, 0, c.z}, 0);
    // No key is held: the correction must happen in one frame even for a player who stands still.
    Frame();
    EXPECT_NEAR(P.pos.x, c.wantX, 1e-4) << c.what;
    EXPECT_NEAR(P.pos.z, c.wantZ, 1e-4) << c.what;
  }
}

TEST_P(PlayerTest, CrouchStrafeAndSprintMoveTheCameraState) {
  Place(LANE, HALF_PI);
  Hold({KEY_C});
  Run(1.0f);
  EXPECT_NEAR(P.eyeHeight, 1.0f, 0.01f);
  gScript = ScriptInput{};
  Hold({KEY_D});
  Run(1.0f);
  EXPECT_NEAR(P.bobAmount, 3.4f * 0.85f / 3.4f, 0.01f);
  EXPECT_NEAR(P.roll, -0.006f * 3.4f * 0.85f, 1e-3) << "rolls against a strafe to the right";
  EXPECT_GT(P.stepIndex, 0);
  EXPECT_EQ(P.stepIndex, (int)std::floor(P.stepPhase / 3.14159265f));
  EXPECT_NEAR(P.fovAdd, 0, 0.01f);
  gScript = ScriptInput{};
  Hold({KEY_LEFT_SHIFT, KEY_W});
  Run(1.5f);
  EXPECT_NEAR(P.fovAdd, 7, 0.05f);
  gScript = ScriptInput{};
  Run(2.0f);
  EXPECT_NEAR(P.fovAdd, 0, 0.01f);
  EXPECT_NEAR(P.bobAmount, 0, 0.01f);
  EXPECT_NEAR(P.roll, 0, 1e-4);
}

// Each frame with skipMouse above zero discards its motion and counts down by one, so two large
// motions leave the view untouched.
TEST_P(PlayerTest, MouseLookAfterTheSkippedFrames) {
  Place(LANE, 0);
  skipMouse = 2;
  for (int i = 0; i < 2; i++) {
    gScript.mouseDelta = {100, 50};
    Frame();
  }
  EXPECT_FLOAT_EQ(P.yaw, 0);
  EXPECT_FLOAT_EQ(P.pitch, 0);
  EXPECT_EQ(skipMouse, 0);
  // The angle per pixel at the default sensitivity 0.4 is 0.0023, so 100 pixels turn the view by
  // 0.23. Moving right lowers the yaw and moving down lowers the pitch.
  float k = 0.0045f * 0.4f + 0.0005f;
  gScript.mouseDelta = {100, 50};
  Frame();
  EXPECT_NEAR(P.yaw, -100 * k, 1e-5);
  EXPECT_NEAR(P.pitch, -50 * k, 1e-5);
  gSet.invertY = true;
  gScript.mouseDelta = {0, 50};
  Frame();
  // The inverted axis adds back exactly the 0.115 that the previous motion took away.
  EXPECT_NEAR(P.pitch, 0, 1e-5);
  gScript.mouseDelta = {0, 5000};
  Frame();
  // 5000 pixels would be 11.5 radians; the pitch is clamped at 1.5, just short of straight up.
  EXPECT_FLOAT_EQ(P.pitch, 1.5f);
}

// The pointer crossing into the window while another has the focus arrives as one long motion;
// so does the warp when the focus comes back. Neither may turn the view.
TEST_P(PlayerTest, NoMouseLookWithoutTheFocusNorAsItReturns) {
  Place(LANE, 0);
  gScript.unfocused = true;
  for (int i = 0; i < 3; i++) {
    gScript.mouseDelta = {-266, 40};
    Frame();
  }
  EXPECT_FLOAT_EQ(P.yaw, 0);
  EXPECT_FLOAT_EQ(P.pitch, 0);
  // The focus is back, yet motion is still dropped for these two frames. The one after them turns
  // the view normally.
  for (int i = 0; i < 2; i++) {
    gScript.unfocused = false;
    gScript.mouseDelta = {400, -30};
    Frame();
  }
  EXPECT_FLOAT_EQ(P.yaw, 0);
  EXPECT_FLOAT_EQ(P.pitch, 0);
  float k = 0.0045f * 0.4f + 0.0005f;
  gScript.mouseDelta = {100, 0};
  Frame();
  EXPECT_NEAR(P.yaw, -100 * k, 1e-5);
}

// At the 0.05 s cap a fast flyer or a sprinter with the speed power covers more than a wall's
// thickness in one frame; it must still stop at the case walls.
TEST(PlayerTunnelling, FastMovesStopAtTheCaseWallsAtTheCappedStep) {
  // With the speed power a fast flyer covers 28.8 * 0.05 = 1.44 units per frame and a sprinter
  // about 0.56, while the left wall is 0.3 thick. The limits are the wall faces moved by the
  // player's 0.35.
  struct Case {
    const char* what;
    Vector3 at;
    float yaw;
    bool fly, shift;
    int axis;  // 0 x, 2 z
    float limit;
    bool below;  // must stay below the limit, else above it
  } cases[] = {
      {"flying in through the left wall", {-10, 5, 0}, HALF_PI, true, true, 0, -4.35f, true},
      {"flying out through the left wall", {0, 5, -7}, -HALF_PI, true, true, 0, -3.35f, false},
      {"flying out through the front wall", {1, 5, 0}, 0, true, true, 2, 7.35f, true},
      {"sprinting out through the back wall", {1, 1.1f, 0}, 3.14159265f, false, true, 2, -7.35f, false},
  };
  for (const Case& c : cases) {
    FreshWorld();
    superOn = true;
    Place(c.at, c.yaw);
    P.flying = c.fly;
    Hold({KEY_W});
    if (c.shift) Hold({KEY_LEFT_SHIFT});
    for (int i = 0; i < 40; i++) {
      UpdatePlayer(0.05f);
      gTime += 0.05f;
      ScriptNextFrame();
      // Tested after every frame, so that passing through the wall fails at once even if the
      // player ends up on the right side later.
      float v = c.axis == 0 ? P.pos.x : P.pos.z;
      if (c.below)
        ASSERT_LE(v, c.limit + 1e-3f) << c.what << " frame " << i;
      else
        ASSERT_GE(v, c.limit - 1e-3f) << c.what << " frame " << i;
    }
    float v = c.axis == 0 ? P.pos.x : P.pos.z;
    // The per-frame check would also pass for a player who never got there, so the end position
    // must be at the wall itself.
    EXPECT_NEAR(v, c.limit, 0.01f) << c.what << ": pressed against the wall";
  }
  // This test has no fixture to clean up after it, so it hands the shared globals back itself.
  gScripted = false;
  superOn = false;
  gScript = ScriptInput{};
}

// The spawn rows fit a grid with a spacing of 1.3: ids 5 and 7 stand at x 13 + 1.3 and 13 + 3 *
// 1.3. Id 19 shares the column of id 7 but is back at z 5, so the rows wrap round. A host starts
// with the super switch on, and tools come from that switch or from a granted power.
TEST(ResetLocal, RefillsTheLocalPlayerAndInventory) {
  struct Case {
    int mode, id, powers;
    Vector3 spawn;
    bool super, tools;
  } cases[] = {
      {NetMode::Offline, 0, 0, {13, 0, 5}, false, false},
      {NetMode::Host, 0, 0, {13, 0, 5}, true, true},
      {NetMode::Client, 5, 0, {14.3f, 0, 6.3f}, false, false},
      {NetMode::Client, 7, Power::Tools, {16.9f, 0, 6.3f}, false, true},
      {NetMode::Client, 19, 0, {16.9f, 0, 5}, false, false},
  };
  for (const Case& c : cases) {
    // Everything the reset touches, dirtied.
    for (Slot& s : inv) s = Slot{Gpu, 1, 0.5f};
    cursorSlot = Slot{Ram, 2, 1};
    cursorFrom = 4;
    for (int& n : fastCount) n = 3;
    for (bool& g : gotTool) g = true;
    sel = 6;
    pasteLeft = 1;
    for (int k = 0; k < 20; k++) {
      boxWantOpen[k] = false;
      boxOpen[k] = 0;
    }
    flashOn = usedDesktop = toldInside = true;
    toasts.push_back({"x", 1, WHITE});
    // Set to the opposite of the expected value, so the check passes only if the reset writes the
    // switch.
    superOn = !c.super;
    P.energy = 0.1f;
    P.flying = P.exhausted = P.crouch = true;
    P.seat = 3;
    P.vel = {1, 2, 3};
    P.vy = -5;
    P.stunTime = P.landDip = P.stepSmooth = P.roll = P.fovAdd = P.bobAmount = P.stepPhase = 0.3f;
    P.stepIndex = 4;
    P.coyoteTime = P.jumpBuffer = 0.1f;
    P.eyeHeight = 1.0f;
    netMode = c.mode;
    myId = c.id;
    myPowers = c.powers;

    ResetLocal();

    const char* what = c.tools ? "with tools" : "plain";
    EXPECT_EQ(superOn, c.super) << c.id;
    EXPECT_EQ(inv[0].id, Tazler) << c.id;
    EXPECT_TRUE(gotTool[Tazler]);
    EXPECT_EQ(gotTool[Gpu], false);
    int items = 0;
    for (const Slot& s : inv) items += s.id != 0;
    // With tools there are nine filled slots, the tazler among them; without, the tazler is alone.
    EXPECT_EQ(items, c.tools ? 9 : 1) << what;
    EXPECT_EQ(c.tools, gotTool[Screwdriver] && gotTool[Flashlight]) << what;
    EXPECT_EQ(cursorSlot.id, 0);
    EXPECT_EQ(cursorSlot.count, 0);
    EXPECT_FLOAT_EQ(cursorSlot.charge, 1.0f);
    EXPECT_EQ(cursorFrom, -1);
    for (int n : fastCount) EXPECT_EQ(n, 0);
    EXPECT_EQ(sel, 0);
    EXPECT_EQ(pasteLeft, 5);
    for (int k = 0; k < 20; k++) {
      EXPECT_TRUE(boxWantOpen[k]);
      EXPECT_FLOAT_EQ(boxOpen[k], 1.0f);
    }
    EXPECT_FALSE(flashOn || usedDesktop || toldInside);
    EXPECT_TRUE(toasts.empty());
    EXPECT_NEAR(P.pos.x, c.spawn.x, 1e-4) << c.id;
    EXPECT_FLOAT_EQ(P.pos.y, 0);
    EXPECT_NEAR(P.pos.z, c.spawn.z, 1e-4) << c.id;
    // Facing the giant computer at the origin.
    float len = std::sqrt(c.spawn.x * c.spawn.x + c.spawn.z * c.spawn.z);
    // Yaw 0 faces +z, so looking at the origin means the sine is -x / len and the cosine -z / len.
    // Comparing both fixes the direction while ignoring whole turns.
    EXPECT_NEAR(std::sin(P.yaw), -c.spawn.x / len, 1e-5);
    EXPECT_NEAR(std::cos(P.yaw), -c.spawn.z / len, 1e-5);
    EXPECT_FLOAT_EQ(P.pitch, -0.15f);
    EXPECT_FLOAT_EQ(P.energy, 1);
    EXPECT_FALSE(P.flying || P.exhausted || P.crouch);
    EXPECT_TRUE(P.onGround);
    EXPECT_EQ(P.seat, -1);
    EXPECT_FLOAT_EQ(P.eyeHeight, 1.7f);
    EXPECT_FLOAT_EQ(P.vy, 0);
    EXPECT_FLOAT_EQ(P.vel.x + P.vel.z, 0);
    EXPECT_EQ(P.stepPhase + P.bobAmount + P.fovAdd + P.landDip + P.stepSmooth + P.roll + P.coyoteTime +
                  P.jumpBuffer + P.stunTime,
              0);
    EXPECT_EQ(P.stepIndex, 0);
  }
  netMode = NetMode::Offline;
  myId = 0;
  myPowers = 0;
  superOn = false;
}

// A power counts when its bit is granted, in any mode, or when the super switch is on outside
// client mode. InfEnergy must agree with the energy bit in every row.
TEST(Powers, InForceBySwitchOrGrant) {
  struct Case {
    int mode;
    bool super;
    int powers;
    bool energy, flight, tools, speed;
  } cases[] = {
      {NetMode::Offline, false, 0, false, false, false, false},
      {NetMode::Offline, true, 0, true, true, true, true},
      {NetMode::Host, true, 0, true, true, true, true},
      {NetMode::Client, true, 0, false, false, false, false},
      {NetMode::Client, false, Power::Flight | Power::Speed, false, true, false, true},
      {NetMode::Client, false, Power::Energy, true, false, false, false},
      {NetMode::Offline, false, Power::Tools, false, false, true, false},
  };
  for (const Case& c : cases) {
    netMode = c.mode;
    superOn = c.super;
    myPowers = c.powers;
    EXPECT_EQ(InfEnergy(), c.energy);
    EXPECT_EQ(PowerOn(Power::Energy), c.energy);
    EXPECT_EQ(PowerOn(Power::Flight), c.flight);
    EXPECT_EQ(PowerOn(Power::Tools), c.tools);
    EXPECT_EQ(PowerOn(Power::Speed), c.speed);
  }
  netMode = NetMode::Offline;
  superOn = false;
  myPowers = 0;
}

// Switching on gives the tools along with the powers. P.flying is set by hand because only the
// switch is under test: turning it off must not leave a player in flight without the power.
TEST(Powers, ToggleSuperGivesToolsAndEndsFlight) {
  netMode = NetMode::Offline;
  myId = 0;
  myPowers = 0;
  ResetLocal();
  ToggleSuper();
  EXPECT_TRUE(superOn);
  EXPECT_TRUE(gotTool[Screwdriver] && gotTool[HexKey] && gotTool[Flashlight]);
  P.flying = true;
  ToggleSuper();
  EXPECT_FALSE(superOn);
  EXPECT_FALSE(P.flying);
  // A client has no switch of its own.
  netMode = NetMode::Client;
  ToggleSuper();
  EXPECT_FALSE(superOn);
  netMode = NetMode::Offline;
}

// The amount is added and not set, 0.3 + 0.6 = 0.9, and a further 1.0 stops at a full bar. The
// first argument names the peer, and energy meant for peer 3 leaves the local bar alone.
TEST(Powers, GiveEnergyFillsTheLocalBarUpToFull) {
  P.energy = 0.3f;
  GiveEnergy(0, 0.6f);
  EXPECT_FLOAT_EQ(P.energy, 0.9f);
  GiveEnergy(0, 1.0f);
  EXPECT_FLOAT_EQ(P.energy, 1.0f);
  P.energy = 0.3f;
  GiveEnergy(3, 1.0f);
  EXPECT_FLOAT_EQ(P.energy, 0.3f) << "another peer's bar is not ours";
}
