// The racing game's rules without a window: the four maps' tracks and their lookups, the map
// keys and the grid, the player's car physics, laps, wrong way, opponents, places and records.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "core/input.h"
#include "desk/race.h"
#include "desk/racescene.h"
#include "raymath.h"

namespace {

const float DT = 1.0f / 60;

float Dist(Vector3 a, Vector3 b) { return Vector3Distance(a, b); }

class RaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(11);
    gScripted = true;
    gScript = ScriptInput{};
    gMap = 0;
    trk = Track{};
    race = RaceGame{};
    for (int m = 0; m < 4; m++) gRaceBest[m] = gRaceBestLap[m] = 0;
  }
  void TearDown() override {
    gScripted = false;
    gMap = 0;
    trk = Track{};
    race = RaceGame{};
  }
  static void Frame(float dt = DT) {
    UpdateRace(dt);
    ScriptNextFrame();
  }
  static void Press(int key) { gScript.pressed[key] = true; }
  static void Hold(int key, bool on) { gScript.down[key] = on; }

  // A long loop: two straights of 4 km along x joined by half circles, sampled every 2 m,
  // so the car physics can run for half a minute without a bend.
  static void UseStadium() {
    trk = Track{};
    const float straight = 4000, radius = 60;
    for (float x = 0; x < straight; x += 2) trk.pts.push_back({x, 0, 0});
    for (int a = 0; a < 94; a++) {
      float t = a * PI / 94;
      trk.pts.push_back({straight + radius * sinf(t), 0, radius - radius * cosf(t)});
    }
    for (float x = straight; x > 0; x -= 2) trk.pts.push_back({x, 0, 2 * radius});
    for (int a = 0; a < 94; a++) {
      float t = a * PI / 94;
      trk.pts.push_back({-radius * sinf(t), 0, radius + radius * cosf(t)});
    }
    const int n = (int)trk.pts.size();
    trk.tan.resize(n);
    trk.right.resize(n);
    trk.cum.resize(n);
    trk.curv.assign(n, 0);
    for (int k = 0; k < n; k++) {
      trk.tan[k] = Vector3Normalize(Vector3Subtract(trk.pts[(k + 1) % n], trk.pts[(k + n - 1) % n]));
      trk.right[k] = {-trk.tan[k].z, 0, trk.tan[k].x};
      trk.cum[k] = k == 0 ? 0 : trk.cum[k - 1] + Dist(trk.pts[k], trk.pts[k - 1]);
    }
    trk.len = trk.cum[n - 1] + Dist(trk.pts[0], trk.pts[n - 1]);
  }

  // The player's car at sample k of the stadium's first straight, facing +x, lateral offset
  // lat (right is +z there), velocity vel; the opponents far away on the other straight.
  static Racer& OnStadium(int k, float lat, Vector3 vel) {
    UseStadium();
    race = RaceGame{};
    RaceGrid(race);
    for (int i = 1; i < 4; i++) race.cars[i].dist = trk.len / 2 + 10 * i;
    race.state = RaceState::Racing;
    Racer& c = race.cars[0];
    c.pos = {trk.pts[k].x, 0, lat};
    c.yaw = -PI / 2;
    c.vel = vel;
    c.seg = k;
    return c;
  }

  static float Lateral(const Racer& c) {
    return Vector3DotProduct(Vector3Subtract(c.pos, trk.pts[c.seg]), trk.right[c.seg]);
  }
};

// ---- Tracks ----

TEST_F(RaceTest, EachMapSamplesItsClosedSplineThroughTheScaledControlPoints) {
  const int samples[4] = {560, 440, 520, 520};
  for (int m = 0; m < 4; m++) {
    SCOPED_TRACE(m);
    gMap = m;
    trk = Track{};
    BuildTrack();
    const RaceMap& map = RACE_MAPS[m];
    const int n = (int)trk.pts.size();
    ASSERT_EQ(n, samples[m]);
    ASSERT_EQ(trk.tan.size(), (size_t)n);
    ASSERT_EQ(trk.cum.size(), (size_t)n);
    ASSERT_EQ(trk.curv.size(), (size_t)n);
    // The spline passes through every control point scaled by 1.2, so its length is at least
    // the scaled control polygon's and only a little more.
    float poly = 0;
    for (size_t i = 0; i < map.pts.size(); i++) {
      Vector2 a = map.pts[i], b = map.pts[(i + 1) % map.pts.size()];
      poly += 1.2f * Vector2Distance(a, b);
      EXPECT_NEAR(trk.pts[40 * i].x, 1.2f * a.x, 1e-3f);
      EXPECT_NEAR(trk.pts[40 * i].z, 1.2f * a.y, 1e-3f);
    }
    EXPECT_GE(trk.len, poly);
    EXPECT_LT(trk.len, 1.08f * poly);
    float walked = 0;
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int k = 0; k < n; k++) {
      EXPECT_NEAR(trk.cum[k], walked, 0.01f);
      walked += Dist(trk.pts[k], trk.pts[(k + 1) % n]);
      EXPECT_NEAR(Vector3Length(trk.tan[k]), 1, 1e-4f);
      EXPECT_NEAR(Vector3DotProduct(trk.tan[k], trk.right[k]), 0, 1e-5f);
      lo[0] = std::min(lo[0], trk.pts[k].x);
      lo[1] = std::min(lo[1], trk.pts[k].z);
      hi[0] = std::max(hi[0], trk.pts[k].x);
      hi[1] = std::max(hi[1], trk.pts[k].z);
      EXPECT_GE(trk.curv[k], 0);
    }
    EXPECT_NEAR(trk.len, walked, 0.01f);
    for (int a = 0; a < 2; a++) {
      EXPECT_EQ(trk.min[a], lo[a]);
      EXPECT_EQ(trk.max[a], hi[a]);
    }
    // The right vector points right of the driving direction: (tan x right).y < 0 with y up.
    EXPECT_LT(Vector3CrossProduct(trk.tan[5], trk.right[5]).y, 0);
  }
  gMap = 0;
  trk = Track{};
  BuildTrack();
  EXPECT_EQ(trk.pts[0].x, 0);
  EXPECT_EQ(trk.pts[0].z, 0);
  EXPECT_FLOAT_EQ(trk.pts[40].x, 72);
  EXPECT_FLOAT_EQ(trk.pts[40].z, 0);
}

TEST_F(RaceTest, RoadsideSpotsKeepClearOfTheRoadAndOfEachOther) {
  for (int m = 0; m < 4; m++) {
    SCOPED_TRACE(m);
    gMap = m;
    trk = Track{};
    BuildTrack();
    const bool city = RACE_MAPS[m].theme == RaceTheme::City;
    const float clear = city ? 25.3f : 17.3f;
    ASSERT_GT(trk.deco.size(), 20u);
    bool fractionalScale = false;
    for (size_t a = 0; a < trk.deco.size(); a++) {
      const Vector4& s = trk.deco[a];
      EXPECT_GE(s.z, 0.8f - 1e-6f);
      EXPECT_LE(s.z, 1.5f + 1e-6f);
      if (s.z != 1.0f) fractionalScale = true;
      EXPECT_TRUE(s.w == 0 || s.w == 1 || s.w == 2) << s.w;
      for (size_t k = 0; k < trk.pts.size(); k += 2) {
        float dx = s.x - trk.pts[k].x, dz = s.y - trk.pts[k].z;
        ASSERT_GE(dx * dx + dz * dz, clear * clear) << "spot " << a << " sample " << k;
      }
      if (!city) continue;
      for (size_t b = 0; b < a; b++) {
        float dx = s.x - trk.deco[b].x, dz = s.y - trk.deco[b].y;
        ASSERT_GE(dx * dx + dz * dz, 289.0f);
      }
    }
    EXPECT_TRUE(fractionalScale);
  }
}

TEST_F(RaceTest, TrackAtWrapsAndBlendsAlongTheClosingSegment) {
  BuildTrack();
  const int n = (int)trk.pts.size();
  Vector3 p1, t1, r1, p2, t2, r2;
  TrackAt(-17, p1, t1, r1);
  TrackAt(trk.len - 17, p2, t2, r2);
  EXPECT_LT(Dist(p1, p2), 1e-3f);
  EXPECT_LT(Dist(t1, t2), 1e-4f);
  TrackAt(trk.len, p1, t1, r1);
  TrackAt(0, p2, t2, r2);
  EXPECT_LT(Dist(p1, p2), 1e-3f);
  EXPECT_LT(Dist(p2, trk.pts[0]), 1e-5f);
  TrackAt(2 * trk.len + trk.cum[123], p1, t1, r1);
  EXPECT_LT(Dist(p1, trk.pts[123]), 1e-2f);
  // Halfway along the closing segment lies halfway between the last sample and sample 0.
  float last = trk.len - trk.cum[n - 1];
  TrackAt(trk.cum[n - 1] + last / 2, p1, t1, r1);
  EXPECT_LT(Dist(p1, Vector3Lerp(trk.pts[n - 1], trk.pts[0], 0.5f)), 1e-3f);
  EXPECT_NEAR(Vector3Length(t1), 1, 1e-5f);
  EXPECT_NEAR(r1.x, -t1.z, 1e-6f);
  EXPECT_NEAR(r1.z, t1.x, 1e-6f);
}

TEST_F(RaceTest, TrackNearestSearchesItsWindowAroundTheLoop) {
  BuildTrack();
  const int n = (int)trk.pts.size();
  EXPECT_EQ(TrackNearest(trk.pts[300], 290, 40), 300);
  EXPECT_EQ(TrackNearest(Vector3Add(trk.pts[n - 2], {0.1f, 0, 0}), 3, 10), n - 2);  // across sample 0
  EXPECT_EQ(TrackNearest(trk.pts[300], 100, 40), 140);  // out of reach: the window's nearest edge
  EXPECT_EQ(TrackNearest(trk.pts[0], n + 5, 0), 5);
  EXPECT_EQ(TrackNearest(trk.pts[0], -3, 0), n - 3);
  EXPECT_EQ(TrackNearest(trk.pts[0], n + 5, -1), n + 5);
  EXPECT_EQ(TrackNearest(trk.pts[0], 0, n / 2), 0);
}

// ---- Map keys and the grid ----

TEST_F(RaceTest, MapKeysStepTheMapAndRebuildTheTrack) {
  struct Case {
    int keys[2];
    int from, to;
    bool changed;
  };
  const Case cases[] = {
      {{KEY_RIGHT, 0}, 0, 1, true},      {{KEY_D, 0}, 3, 0, true},     {{KEY_LEFT, 0}, 0, 3, true},
      {{KEY_A, 0}, 2, 1, true},          {{KEY_RIGHT, KEY_LEFT}, 1, 1, false},
      {{KEY_D, KEY_A}, 1, 1, false},     {{KEY_RIGHT, KEY_A}, 2, 2, false},
      {{KEY_RIGHT, KEY_D}, 2, 3, true},  {{0, 0}, 2, 2, false},
  };
  const int samples[4] = {560, 440, 520, 520};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from * 10 + c.to);
    gMap = c.from;
    trk = Track{};
    BuildTrack();
    const Vector4 spot = trk.deco[0];
    for (int k : c.keys)
      if (k) Press(k);
    EXPECT_EQ(MapKeys(), c.changed);
    ScriptNextFrame();
    EXPECT_EQ(gMap, c.to);
    EXPECT_EQ(trk.pts.size(), (size_t)samples[c.to]);
    if (!c.changed) {  // not rebuilt: the random roadside spots stay
      EXPECT_EQ(trk.deco[0].x, spot.x);
      EXPECT_EQ(trk.deco[0].y, spot.y);
    }
  }
}

TEST_F(RaceTest, GridPutsFourCarsBehindTheLineFacingAlongTheTrack) {
  gMap = 2;
  RaceGrid(race);
  EXPECT_TRUE(race.ready);
  EXPECT_EQ(race.map, 2);
  const float gd[4] = {-17, -7, -7, -17}, go[4] = {3, -3, 3, -3};
  for (int i = 0; i < 4; i++) {
    SCOPED_TRACE(i);
    const Racer& c = race.cars[i];
    Vector3 p, t, r;
    TrackAt(gd[i], p, t, r);
    EXPECT_LT(Dist(c.pos, Vector3Add(p, Vector3Scale(r, go[i]))), 1e-4f);
    Vector3 fwd{-sinf(c.yaw), 0, -cosf(c.yaw)};
    EXPECT_GT(Vector3DotProduct(fwd, t), 0.9999f);
    EXPECT_FLOAT_EQ(c.topSpeed, 47 + 2.3f * i);
    EXPECT_EQ(c.lap, 0);
    EXPECT_TRUE(c.lapArmed);
    EXPECT_GT(c.seg, (int)trk.pts.size() * 3 / 4);  // just behind the line
    EXPECT_EQ(c.color.r, RACE_TEAM[i].r);
    EXPECT_EQ(c.color.b, RACE_TEAM[i].b);
  }
  // The player starts on the right of the back row.
  EXPECT_GT(Lateral(race.cars[0]), 2.9f);
  EXPECT_LT(race.cars[0].dist, race.cars[1].dist);
}

TEST_F(RaceTest, AMapChangeResetsTheRaceToANewGrid) {
  Frame();
  Press(KEY_ENTER);
  Frame();
  ASSERT_EQ(race.state, RaceState::Countdown);
  for (int f = 0; f < 200; f++) Frame();
  ASSERT_EQ(race.state, RaceState::Racing);
  gMap = 1;  // the typing race changed it
  trk = Track{};
  BuildTrack();
  Frame();
  EXPECT_EQ(race.state, RaceState::Menu);
  EXPECT_EQ(race.map, 1);
  EXPECT_EQ(race.time, 0);
  Vector3 p, t, r;
  TrackAt(-17, p, t, r);
  EXPECT_LT(Dist(race.cars[0].pos, Vector3Add(p, Vector3Scale(r, 3))), 1e-4f);
  // In the menu the map keys switch maps and the grid follows.
  Press(KEY_LEFT);
  Frame();
  EXPECT_EQ(gMap, 0);
  EXPECT_EQ(race.map, 0);
  EXPECT_EQ(race.state, RaceState::Menu);
}

TEST_F(RaceTest, TheCountdownRunsThreeSecondsAndCarsWaitForIt) {
  Frame();
  Press(KEY_SPACE);
  Frame();
  ASSERT_EQ(race.state, RaceState::Countdown);
  const Vector3 start = race.cars[2].pos;
  Hold(KEY_W, true);
  for (int f = 0; f < 47; f++) Frame(0.0625f);
  EXPECT_EQ(race.state, RaceState::Countdown);
  EXPECT_EQ(race.time, 0);
  EXPECT_EQ(race.cars[0].speed, 0);
  EXPECT_LT(Dist(race.cars[2].pos, start), 1e-6f);
  Frame(0.0625f);
  EXPECT_EQ(race.state, RaceState::Racing);
  EXPECT_GT(race.goT, 1.9f);
  EXPECT_GT(race.cars[0].speed, 0);
  EXPECT_GT(Dist(race.cars[2].pos, start), 0);  // the opponents drive off
}

// ---- The player's car ----

TEST_F(RaceTest, FullThrottleSettlesBelowTheRoadTopSpeed) {
  Racer& c = OnStadium(100, 0, {0, 0, 0});
  Hold(KEY_W, true);
  float prev = 0;
  for (int f = 0; f < 60 * 30; f++) {
    Frame();
    ASSERT_GE(c.speed, prev - 1e-4f);
    ASSERT_LT(c.speed, 61);
    prev = c.speed;
  }
  // Thrust 24 (1 - v/61) balances drag 0.12 v.
  const float balance = 24 / (24 / 61.0f + 0.12f);
  EXPECT_NEAR(c.speed, balance, 0.5f);
  EXPECT_NEAR(Lateral(c), 0, 0.01f);
}

TEST_F(RaceTest, OffTheRoadTheCarSlowsToTheRoughGroundBalance) {
  Racer& c = OnStadium(100, 10, {40, 0, 0});
  Hold(KEY_W, true);
  for (int f = 0; f < 60 * 5; f++) Frame();
  EXPECT_NEAR(c.speed, 24 / (1 + 1.42f), 0.3f);
  EXPECT_GT(Lateral(c), 7.8f);
}

TEST_F(RaceTest, TheBrakeStopsTheCarThenReversesItAndSteeringFlips) {
  Racer& c = OnStadium(1000, 0, {40, 0, 0});
  Hold(KEY_S, true);
  int stopFrame = -1;
  for (int f = 0; f < 60 * 12; f++) {
    Frame();
    if (stopFrame < 0 && c.speed <= 0.5f) stopFrame = f;
    ASSERT_GE(c.speed, -12);
  }
  // 45 m/s² plus drag stops 40 m/s in under a second.
  EXPECT_GT(stopFrame, 45);
  EXPECT_LT(stopFrame, 55);
  EXPECT_LT(c.speed, -11.5f);
  // Reversing, the wheel to the left swings the nose to the right.
  float yaw = c.yaw;
  Hold(KEY_A, true);
  for (int f = 0; f < 30; f++) Frame();
  EXPECT_LT(c.yaw, yaw - 0.1f);
  // Forward, the same wheel turns left.
  OnStadium(1000, 0, {10, 0, 0});
  Hold(KEY_S, false);
  yaw = race.cars[0].yaw;
  for (int f = 0; f < 30; f++) Frame();
  EXPECT_GT(race.cars[0].yaw, yaw + 0.1f);
}

TEST_F(RaceTest, ACoastingCarBelowWalkingPaceStopsDead) {
  Racer& c = OnStadium(100, 0, {0.25f, 0, 0});
  c.steer = 1;
  const Vector3 at = c.pos;
  const float yaw = c.yaw;
  Frame();
  EXPECT_NEAR(c.speed, 0, 1e-6f);
  EXPECT_EQ(c.yaw, yaw);
  EXPECT_LT(Dist(c.pos, at), 1e-5f);
  // With the throttle held it does not stop.
  Hold(KEY_W, true);
  Frame();
  EXPECT_GT(c.speed, 0);
}

TEST_F(RaceTest, GripKillsTheSideSlideFasterOnTheRoadThanOffItOrOnTheHandbrake) {
  struct Case {
    float lat;
    bool handbrake;
    float grip;
  };
  const Case cases[] = {{0, false, 9}, {10, false, 3.5f}, {0, true, 1.2f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.grip);
    Racer& c = OnStadium(100, k.lat, {20, 0, 6});  // 6 m/s sideways to the right
    Hold(KEY_SPACE, k.handbrake);
    Frame();
    EXPECT_NEAR(c.vel.z, 6 * (1 - k.grip * DT), 1e-3f);
  }
}

TEST_F(RaceTest, WallsHoldTheCarAtTwelvePointTwoMetresAndShakeTheView) {
  struct Case {
    float into, shake;
  };
  const Case cases[] = {{10, 0.3f}, {30, 0.5f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.into);
    Racer& c = OnStadium(100, 12.1f, {20, 0, k.into});
    Frame();
    EXPECT_NEAR(Lateral(c), 12.2f, 1e-3f);
    EXPECT_LT(c.vel.z, 0);  // bounced back toward the road
    EXPECT_NEAR(race.shake, k.shake, 0.02f);
    EXPECT_GT(c.vel.x, 10);
  }
  // The other wall, seen from the left.
  Racer& c = OnStadium(100, -12.1f, {20, 0, -10});
  Frame();
  EXPECT_NEAR(Lateral(c), -12.2f, 1e-3f);
  EXPECT_GT(c.vel.z, 0);
}

TEST_F(RaceTest, HardBrakingLaysSkidMarksThatRingAfterSevenHundred) {
  Racer& c = OnStadium(1000, 0, {35, 0, 0});
  Hold(KEY_S, true);
  for (int f = 0; f < 20; f++) Frame();
  ASSERT_GE(race.skids.size(), 4u);
  EXPECT_EQ(race.skids.size() % 2, 0u);
  for (const Skid& s : race.skids) {
    EXPECT_GT(Dist(s.a, s.b), 0.6f);
    EXPECT_LT(Dist(s.a, s.b), 5);
    EXPECT_NEAR(std::fabs(s.a.z), 0.86f, 0.01f);  // the rear wheels
    EXPECT_LT(s.a.x, c.pos.x);
  }
  EXPECT_FALSE(race.puffs.empty());
  for (const RacePuff& p : race.puffs) EXPECT_FALSE(p.dust);
  // A full ring: new marks overwrite the oldest slots in order.
  Racer& d = OnStadium(1000, 0, {35, 0, 0});
  race.skids.assign(700, Skid{{0, 0, 0}, {0, 0, 0}});
  race.skidHead = 0;
  race.wasSkid = true;
  race.lastL = race.lastR = {-50, 0, 0};
  Frame();
  EXPECT_EQ(race.skids.size(), 700u);
  EXPECT_EQ(race.skidHead, 2);
  EXPECT_EQ(race.skids[0].a.x, -50);
  EXPECT_GT(race.skids[0].b.x, d.pos.x - 2);
  EXPECT_EQ(race.skids[2].a.x, 0);
  // Off the road the wheels throw dust, and leave no marks.
  OnStadium(1000, 10, {30, 0, 0});
  for (int f = 0; f < 30; f++) Frame();
  EXPECT_TRUE(race.skids.empty());
  ASSERT_FALSE(race.puffs.empty());
  for (const RacePuff& p : race.puffs) EXPECT_TRUE(p.dust);
  for (int f = 0; f < 80; f++) Frame();
  for (const RacePuff& p : race.puffs) EXPECT_LE(p.age, 1.2f);
}

// ---- Laps, wrong way ----

class RaceLapTest : public RaceTest {
 protected:
  // Moves the player's car `step` samples a frame of 0.05 s to sample `to`, forward or
  // (dir -1) backward, at rest on the centre line.
  void DriveTo(int to, int step = 1, int dir = 1) {
    const int n = (int)trk.pts.size();
    Racer& c = race.cars[0];
    int k = c.seg;
    while (k != to) {
      int left = ((dir * (to - k)) % n + n) % n;
      k = ((k + dir * std::min(left, step)) % n + n) % n;
      c.pos = trk.pts[k];
      c.vel = {0, 0, 0};
      Frame(0.05f);
      ASSERT_EQ(c.seg, k);
    }
  }
  void Go() {
    Frame();
    Press(KEY_ENTER);
    Frame();
    for (int f = 0; f < 61; f++) Frame(0.05f);
    ASSERT_EQ(race.state, RaceState::Racing);
  }
};

TEST_F(RaceLapTest, LapsCountForwardCrossingsOnceArmedInTheMiddleOfTheTrack) {
  Go();
  const int n = (int)trk.pts.size();
  Racer& c = race.cars[0];
  DriveTo(0);
  EXPECT_EQ(c.lap, 1);
  EXPECT_FALSE(c.lapArmed);
  EXPECT_EQ(race.lapStart, race.time);
  DriveTo(3);
  EXPECT_EQ(race.lapT, 0);  // the first crossing shows no lap time
  EXPECT_EQ(gRaceBestLap[0], 0);
  // Back over the line takes the lap away and arms it; forward again counts once.
  DriveTo(n - 3, 1, -1);
  EXPECT_EQ(c.lap, 0);
  EXPECT_TRUE(c.lapArmed);
  DriveTo(3);
  EXPECT_EQ(c.lap, 1);
  const float lapStart = race.lapStart;
  // Not armed until the middle fifth.
  DriveTo(2 * n / 5, 8);
  EXPECT_FALSE(c.lapArmed);
  DriveTo(2 * n / 5 + 1);
  EXPECT_TRUE(c.lapArmed);
  DriveTo(0, 8);
  EXPECT_EQ(c.lap, 2);
  EXPECT_NEAR(race.lastLap, race.time - lapStart, 1e-3f);
  EXPECT_FLOAT_EQ(race.lapT, 3);
  EXPECT_FLOAT_EQ(gRaceBestLap[0], race.lastLap);
  const float firstLap = race.lastLap;
  // A slower lap keeps the record; a faster one replaces it.
  DriveTo(n / 2, 4);
  DriveTo(0, 4);
  EXPECT_EQ(c.lap, 3);
  EXPECT_GT(race.lastLap, firstLap);
  EXPECT_FLOAT_EQ(gRaceBestLap[0], firstLap);
  gRaceBest[0] = 1;  // an unbeatable race record
  gRaceBest[1] = 0;
  DriveTo(n / 2, 10);
  DriveTo(0, 10);
  EXPECT_LT(race.lastLap, firstLap);
  EXPECT_FLOAT_EQ(gRaceBestLap[0], race.lastLap);
  // The fourth crossing finishes.
  EXPECT_TRUE(c.finished);
  EXPECT_EQ(race.state, RaceState::Finished);
  EXPECT_FLOAT_EQ(c.finishTime, race.time);
  EXPECT_EQ(gRaceBest[0], 1);
  EXPECT_EQ(gRaceBest[1], 0);
  EXPECT_EQ(gRaceBestLap[1], 0);
  // The clock runs on after the finish; the finishing time stays.
  const float t = c.finishTime;
  Frame(0.05f);
  EXPECT_GT(race.time, t);
  EXPECT_EQ(c.finishTime, t);
  // On the results Space (the handbrake) does not restart; Enter does.
  Press(KEY_SPACE);
  Frame(0.05f);
  EXPECT_EQ(race.state, RaceState::Finished);
  Press(KEY_ENTER);
  Frame(0.05f);
  EXPECT_EQ(race.state, RaceState::Countdown);
  EXPECT_EQ(race.time, 0);
  EXPECT_FALSE(race.cars[0].finished);
}

TEST_F(RaceTest, WrongWayOnlyWhenDrivingAgainstTheTrackFasterThanFourDuringTheRace) {
  BuildTrack();
  RaceGrid(race);
  Racer& c = race.cars[0];
  c.seg = 100;
  struct Case {
    int state;
    float along;
    bool wrong;
  };
  const Case cases[] = {{RaceState::Racing, -10, true},  {RaceState::Racing, -3, false},
                        {RaceState::Racing, 20, false},  {RaceState::Finished, -10, false},
                        {RaceState::Countdown, -10, false}};
  for (const Case& k : cases) {
    race.state = k.state;
    c.vel = Vector3Scale(trk.tan[100], k.along);
    EXPECT_EQ(RaceWrongWay(), k.wrong) << k.state << " " << k.along;
  }
}

// ---- Opponents ----

TEST_F(RaceTest, AnOpponentTooCloseShovesThePlayerAndLosesSpeed) {
  struct Case {
    float gap;
    bool contact;
  };
  const Case cases[] = {{1.0f, true}, {0.005f, false}, {2.6f, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.gap);
    OnStadium(200, 0, {0, 0, 0});
    Racer& o = race.cars[1];
    o.dist = trk.cum[200] + k.gap;  // straight ahead of the player after its own move
    o.lane = o.laneTarget = 0;
    o.speed = 0;
    o.seg = 200;
    for (int i = 2; i < 4; i++) race.cars[i].dist = trk.len / 2 + 10 * i;
    race.cars[0].topSpeed = 0;
    race.shake = 0;
    const Vector3 at = race.cars[0].pos;
    Frame(0);
    if (k.contact) {
      EXPECT_NEAR(Dist(race.cars[0].pos, o.pos), 2.4f, 1e-3f);
      EXPECT_LT(race.cars[0].pos.x, at.x);
      EXPECT_FLOAT_EQ(race.shake, 0.15f);
    } else {
      EXPECT_LT(Dist(race.cars[0].pos, at), 1e-6f);
      EXPECT_EQ(race.shake, 0);
    }
  }
  // A moving opponent keeps 97 % of its speed after a touch.
  OnStadium(200, 0, {0, 0, 0});
  Racer& o = race.cars[1];
  o.dist = trk.cum[200] - 1.0f;
  o.lane = o.laneTarget = 0;
  o.speed = 20;
  o.seg = 200;
  Frame(1e-6f);
  EXPECT_NEAR(o.speed, 20 * 0.97f, 0.01f);
}

TEST_F(RaceTest, OpponentsTakeTheBandFromThePlayersLead) {
  // Far behind the player an opponent cruises at 112 % of its pace on a straight; far ahead
  // at 90 %.
  struct Case {
    float playerLap, expect;
  };
  const Case cases[] = {{3, 1.12f}, {-3, 0.9f}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.expect);
    Racer& me = OnStadium(100, 0, {0, 0, 0});
    me.lap = (int)k.playerLap;
    Racer& o = race.cars[1];
    o.dist = 300;
    for (int f = 0; f < 60 * 20; f++) Frame();
    EXPECT_NEAR(o.speed, k.expect * o.topSpeed, 0.05f);
  }
}

// ---- Places and a whole race ----

TEST_F(RaceTest, PlacesRankFinishersByTimeEvenHundredthsApartThenTheRestByProgress) {
  BuildTrack();
  RaceGrid(race);
  race.state = RaceState::Finished;
  auto Set = [](int i, bool fin, float t, float dist) {
    Racer& c = race.cars[i];
    c.finished = fin;
    c.finishTime = t;
    c.dist = dist;
    c.speed = 0;
  };
  struct Case {
    bool fin[4];
    float time[4];
    float dist[4];
    int place;
    int order[4];
  };
  const float far = 2.9f;  // laps, unfinished
  const Case cases[] = {
      // Finishes 0.01 s apart around 200 s.
      {{true, true, true, false}, {200.01f, 200.00f, 200.02f, 0}, {0, 0, 0, far}, 2, {1, 0, 2, 3}},
      {{true, true, true, true}, {199.99f, 200.00f, 200.01f, 200.02f}, {0, 0, 0, 0}, 1, {0, 1, 2, 3}},
      // A dead heat keeps the lower index first and ranks the player ahead.
      {{true, true, false, false}, {150, 150, 0, 0}, {0, 0, 2.5f, 2.8f}, 1, {0, 1, 3, 2}},
      // An unfinished car never passes a finished one however far it has come.
      {{true, false, false, false}, {300, 0, 0, 0}, {0, 2.99f, 2.5f, 1}, 1, {0, 1, 2, 3}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.place * 1000 + k.order[0] * 100 + k.order[1] * 10 + k.order[2]);
    for (int i = 0; i < 4; i++) Set(i, k.fin[i], k.time[i], k.dist[i] * trk.len);
    race.cars[0].vel = {0, 0, 0};
    Frame(0);
    EXPECT_EQ(race.place, k.place);
    int order[4];
    RaceStandings(order);
    for (int r = 0; r < 4; r++) EXPECT_EQ(order[r], k.order[r]) << r;
  }
  // The player unfinished: its lap and sample against the opponents' distances.
  race.state = RaceState::Racing;
  for (int i = 0; i < 4; i++) Set(i, false, 0, 0);
  Racer& me = race.cars[0];
  me.lap = 2;
  me.seg = 100;
  me.pos = trk.pts[100];
  race.cars[1].dist = trk.len + trk.cum[100] + 30;
  race.cars[2].dist = trk.len + trk.cum[100] - 30;
  race.cars[3].dist = 10;
  Frame(0);
  EXPECT_EQ(race.place, 2);
  int order[4];
  RaceStandings(order);
  EXPECT_EQ(order[0], 1);
  EXPECT_EQ(order[1], 0);
}

// Steers the player's car round the track from the keys: toward a point ahead, slowing for
// what the car can turn.
static void Autopilot() {
  const Racer& c = race.cars[0];
  const int n = (int)trk.pts.size();
  float along = trk.cum[c.seg];
  Vector3 p, t, r;
  TrackAt(along + 10 + 0.3f * std::fabs(c.speed), p, t, r);
  Vector3 right{cosf(c.yaw), 0, -sinf(c.yaw)};
  float side = Vector3DotProduct(Vector3Subtract(p, c.pos), right);
  float bend = 0;
  for (int k = 0; k < 40; k++) bend = std::max(bend, trk.curv[(c.seg + k) % n]);
  float spacing = trk.len / n;
  float kappa = bend / (8 * spacing) + 1e-4f;
  float want = std::min(48.0f, 0.7f / kappa);
  gScript.down[KEY_A] = side < -0.3f;
  gScript.down[KEY_D] = side > 0.3f;
  gScript.down[KEY_W] = c.speed < want;
  gScript.down[KEY_S] = c.speed > want + 4;
}

TEST_F(RaceTest, ARaceOnEveryMapRunsFromTheLightsToTheResults) {
  for (int m = 0; m < 4; m++) {
    SCOPED_TRACE(m);
    gMap = m;
    trk = Track{};
    race = RaceGame{};
    Frame();
    Press(KEY_ENTER);
    Frame();
    int frames = 0;
    int lastLap = 0;
    while (race.state != RaceState::Finished && frames < 60 * 400) {
      Autopilot();
      Frame();
      frames++;
      ASSERT_GE(race.cars[0].lap, lastLap - 1);
      lastLap = race.cars[0].lap;
      ASSERT_GE(race.place, 1);
      ASSERT_LE(race.place, 4);
    }
    ASSERT_EQ(race.state, RaceState::Finished) << "lap " << race.cars[0].lap;
    const Racer& me = race.cars[0];
    EXPECT_EQ(me.lap, 4);
    EXPECT_TRUE(me.finished);
    EXPECT_FLOAT_EQ(gRaceBest[m], me.finishTime);
    EXPECT_GT(gRaceBestLap[m], 0);
    // Three laps and the run from the grid; the best lap is at most a third of the race.
    EXPECT_LE(gRaceBestLap[m], me.finishTime / 3);
    EXPECT_GT(me.finishTime, 3 * trk.len / 61);
    // The opponents drive on after the results and finish too.
    for (int f = 0; f < 60 * 120 && !(race.cars[1].finished && race.cars[2].finished && race.cars[3].finished); f++)
      Frame();
    int order[4];
    RaceStandings(order);
    for (int r = 0; r < 4; r++) {
      const Racer& c = race.cars[order[r]];
      EXPECT_TRUE(c.finished) << order[r];
      EXPECT_GE(c.lap, 4);
      if (r > 0) {
        EXPECT_GE(c.finishTime, race.cars[order[r - 1]].finishTime);
      }
    }
    for (int i = 1; i < 4; i++) EXPECT_GE(race.cars[i].dist, 3 * trk.len);
    int ahead = 0;
    for (int i = 1; i < 4; i++) ahead += race.cars[i].finishTime < me.finishTime;
    EXPECT_EQ(race.place, 1 + ahead);
    for (int o = m + 1; o < 4; o++) EXPECT_EQ(gRaceBest[o], 0);
  }
}

}  // namespace
