// Fire and foam effects with a fixed seed: emission rates and sizes, the caps, foam resting on
// the floor, smoke under the ceiling, the heat near a fire, and the fire sounds' volumes.
#include "rules_fixture.h"
#include "raymath.h"

using FireFxTest = RulesTest;

// Particles made this frame have lived exactly one step.
static int NewOfKind(int kind, float dt) {
  // The exact comparison holds because a new particle starts at age 0 and 0 + dt is dt without
  // rounding. The caller must pass the same dt it gave UpdateFireFX. After a second step the age
  // is larger, so no particle is counted twice.
  int n = 0;
  for (const Particle& p : parts) n += p.kind == kind && p.age == dt;
  return n;
}

TEST_F(FireFxTest, AFullFireEmitsItsRatesPerSecond) {
  SetRandomSeed(5);
  fires = {{{0, 2, 0}, 1.2f}};
  const float dt = 1.0f / 60;
  int flames = 0, smoke = 0, sparks = 0;
  // 600 steps of 1/60 s make 10 s, hence the division by 10 below. Smoke comes at 0.32 and sparks
  // at 0.14 per frame, so the emitter must not simply drop fractions. The rarer kinds vary more
  // and get wider tolerances.
  for (int i = 0; i < 600; i++) {
    UpdateFireFX(dt, false);
    flames += NewOfKind(ParticleKind::Flame, dt);
    smoke += NewOfKind(ParticleKind::Smoke, dt);
    sparks += NewOfKind(ParticleKind::Spark, dt);
  }
  EXPECT_NEAR(flames / 10.0, 132, 132 * 0.05);
  EXPECT_NEAR(smoke / 10.0, 19.2, 19.2 * 0.15);
  EXPECT_NEAR(sparks / 10.0, 8.4, 8.4 * 0.2);
}

TEST_F(FireFxTest, FireSizeIsClampedForEmission) {
  SetRandomSeed(9);
  // The fires stand 10 apart, so x < 5 tells their flames apart. Both sizes lie outside the range
  // used for emission, 0.1 to 1.2.
  fires = {{{0, 2, 0}, 0.05f}, {{10, 2, 0}, 2.0f}};
  for (int i = 0; i < 120; i++) UpdateFireFX(1.0f / 60, false);
  float smallMin = 9, bigMax = 0;
  int small = 0;
  for (const Particle& p : parts) {
    if (p.kind != ParticleKind::Flame) continue;
    if (p.pos.x < 5) {
      small++;
      smallMin = std::fmin(smallMin, p.size);
    } else {
      bigMax = std::fmax(bigMax, p.size);
    }
  }
  // Without a small flame smallMin would stay at 9 and the next check would prove nothing.
  EXPECT_GT(small, 0);
  // The bound is 0.5 * 0.66 = 0.33; an unclamped size of 0.05 would allow flames down to 0.315.
  // The upper bound below is 0.85 * 1.32 = 1.122, against 1.53 for an unclamped 2.0.
  EXPECT_GE(smallMin, 0.5f * (0.6f * 0.1f + 0.6f) - 1e-5f) << "as if the size were 0.1";
  EXPECT_LE(bigMax, 0.85f * (0.6f * 1.2f + 0.6f) + 1e-5f) << "as if the size were 1.2";
}

TEST_F(FireFxTest, CapsForFireAndFoam) {
  Particle resting{{0, 0.03f, 0}, {0, 0, 0}, 0, 1000, 0.1f, ParticleKind::Foam};
  // One place is left under the fire cap. A fire this big wants about 132 * 0.05 = 6.6 flames in
  // the step, so only the cap can hold the count at 3000.
  parts.assign(FIRE_PARTICLES_MAX - 1, resting);
  fires = {{{0, 2, 0}, 1.2f}};
  UpdateFireFX(0.05f, true);
  EXPECT_EQ((int)parts.size(), FIRE_PARTICLES_MAX) << "fire fills up to 3000 and stops";
  for (int i = 0; i < 10; i++) UpdateFireFX(0.05f, true);
  int fireParts = 0;
  for (const Particle& p : parts) fireParts += p.kind != ParticleKind::Foam;
  // The foam lives 1000 s and keeps its places, so fire has a single one to reuse whenever its
  // particle dies.
  EXPECT_LE(fireParts, 1);
  parts.assign(FIRE_PARTICLES_MAX, resting);
  UpdateFireFX(0.05f, true);
  EXPECT_EQ((int)parts.size(), FIRE_PARTICLES_MAX);
  // The fire cap counts the whole list, foam included, but foam has its own higher cap. With 3000
  // present, 500 of the 2200 fit and the rest are dropped.
  EmitFoam({0, 2, 0}, {0, 0, 1}, 10);  // 2200 wanted
  EXPECT_EQ((int)parts.size(), FOAM_PARTICLES_MAX) << "foam still comes, up to 3500";
}

TEST_F(FireFxTest, OneSprayerEmitsFoamFromTheNozzle) {
  SetRandomSeed(4);
  spraying = true;
  P.pos = {0, 0, 0};
  P.yaw = 0;
  P.pitch = 0;
  const float dt = 1.0f / 60;
  int foam = 0;
  for (int i = 0; i < 600; i++) {
    UpdateFireFX(dt, true);
    foam += NewOfKind(ParticleKind::Foam, dt);
  }
  EXPECT_NEAR(foam / 10.0, 220, 220 * 0.05);
  Vector3 o, d;
  // From an eye at 1.7 the nozzle is 0.3 lower, 1.12 ahead and 0.24 to the right. Yaw 0 looks
  // along +z, where right is -x; yaw PI / 2 looks along +x, where right is +z.
  NozzleRay({0, 1.7f, 0}, 0, 0, o, d);
  EXPECT_NEAR(o.x, -0.24f, 1e-5);
  EXPECT_NEAR(o.y, 1.4f, 1e-5);
  EXPECT_NEAR(o.z, 1.12f, 1e-5);
  NozzleRay({0, 0, 0}, PI / 2, 0, o, d);
  EXPECT_NEAR(d.x, 1, 1e-5);
  EXPECT_NEAR(o.z, 0.24f, 1e-5) << "the nozzle sits to the right";
}

TEST_F(FireFxTest, RemoteSprayersAsTheHostSeesThem) {
  NetPlayer np;
  np.id = 2;
  np.flags = PFlag::Spraying | PFlag::Crouch;
  np.drawPos = {5, 0, 5};
  netPlayers.push_back(np);
  netMode = NetMode::Host;
  for (int i = 0; i < 10; i++) UpdateFireFX(0.05f, true);
  EXPECT_TRUE(parts.empty()) << "not joined yet";
  // push_back stored a copy, so the flag is set on the list's element; changing np would do
  // nothing.
  netPlayers[0].joined = true;
  for (int i = 0; i < 10; i++) UpdateFireFX(0.05f, true);
  ASSERT_FALSE(parts.empty());
  EXPECT_LT(parts[0].pos.y, 1.0f) << "a crouching sprayer's nozzle is low";
}

TEST_F(FireFxTest, FoamComesToRestOnTheFloor) {
  parts = {{{0, 0.5f, 0}, {2, -3, 0}, 0, 100, 0.1f, ParticleKind::Foam}};
  for (int i = 0; i < 60; i++) UpdateFireFX(0.05f, false);
  // A copy, so that the place where the foam stopped can be compared after 20 more steps and any
  // sliding would show.
  Particle p = parts[0];
  EXPECT_FLOAT_EQ(p.pos.y, 0.03f);
  EXPECT_EQ(Vector3Length(p.vel), 0);
  for (int i = 0; i < 20; i++) UpdateFireFX(0.05f, false);
  EXPECT_FLOAT_EQ(parts[0].pos.x, p.pos.x);
  EXPECT_FLOAT_EQ(parts[0].pos.y, 0.03f);
  // One step takes the age to 100.04, past the life of 100, and the particle is removed.
  parts[0].age = 99.99f;
  UpdateFireFX(0.05f, false);
  EXPECT_TRUE(parts.empty());
}

TEST_F(FireFxTest, SmokeSpreadsUnderTheCeiling) {
  // The first puff is at 23.6 after one step and loses its rise, while its sideways speed grows by
  // a factor of 1.05 on each of the two steps. The second, far below, only gains 0.15 per second
  // of upward speed: 1.015 after both.
  parts = {{{0, 23.5f, 0}, {1, 2, 0}, 0, 100, 0.5f, ParticleKind::Smoke},
           {{0, 10, 0}, {0, 1, 0}, 0, 100, 0.5f, ParticleKind::Smoke}};
  UpdateFireFX(0.05f, false);
  EXPECT_EQ(parts[0].vel.y, 0);
  EXPECT_FLOAT_EQ(parts[0].vel.x, 1.05f);
  UpdateFireFX(0.05f, false);
  EXPECT_FLOAT_EQ(parts[0].vel.x, 1.05f * 1.05f);
  EXPECT_FLOAT_EQ(parts[1].vel.y, 1 + 2 * 0.15f * 0.05f);
}

TEST_F(FireFxTest, HeatNearAFire) {
  fires = {{{0, 0, 1}, 1.0f}, {{0, 0.5f, 1}, 1.0f}};  // two near fires burn like one
  P.pos = {0, 0, 0};
  P.energy = 0.5f;
  // 1/16 s is exact in binary, so 64 steps add up to exactly 4 s and the warning count below does
  // not hang on rounding. One step costs 0.12 / 16 = 0.0075 of energy; fires that added up would
  // take 0.015.
  UpdateFireFX(1.0f / 16, true);
  EXPECT_NEAR(P.energy, 0.5f - 0.12f / 16, 1e-5);
  EXPECT_EQ(LastToast(), "Горячо! Отойдите от огня и тушите издалека");
  EXPECT_TRUE(SameColor(toasts.back().color, {255, 140, 80, 255}));
  int shown = 1;
  for (int i = 0; i < 128; i++) {  // 8 s more
    // Emptied before each step so that the size afterwards counts only that step's warnings.
    // Energy reaches its floor during this loop, and the warnings go on regardless.
    toasts.clear();
    UpdateFireFX(1.0f / 16, true);
    shown += (int)toasts.size();
  }
  EXPECT_EQ(shown, 3) << "at once, then every 4 s";
  // The step would take 0.006 and leave 0.015, so the floor of 0.02 stops it. An energy already
  // under the floor, as in the next case, stays as it is.
  P.energy = 0.021f;
  UpdateFireFX(0.05f, true);
  EXPECT_FLOAT_EQ(P.energy, 0.02f);
  P.energy = 0.01f;
  UpdateFireFX(0.05f, true);
  EXPECT_FLOAT_EQ(P.energy, 0.01f) << "never raised to the floor";
  P.energy = 0.5f;
  UpdateFireFX(0.05f, false);
  EXPECT_FLOAT_EQ(P.energy, 0.5f) << "only while playing";
  P.pos = {0, 0, -2};
  UpdateFireFX(0.05f, true);
  EXPECT_FLOAT_EQ(P.energy, 0.5f) << "3 away from a fire of size 1 is safe";
}

TEST_F(FireFxTest, EndlessEnergyFeelsNoHeat) {
  superOn = true;
  // The same place beside the same fire that costs energy in the test above, so only superOn makes
  // the difference.
  fires = {{{0, 0, 1}, 1.0f}};
  P.pos = {0, 0, 0};
  P.energy = 0.5f;
  UpdateFireFX(0.05f, true);
  EXPECT_FLOAT_EQ(P.energy, 0.5f);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(FireFxTest, SoundVolumes) {
  EXPECT_EQ(CrackleVolume({0, 0, 0}, {}), 0);
  // The first factor falls with distance but not below 0.1; the second is 0.45 + 0.45 * size, with
  // the size counted as 1 at most. In the next case the distance of 2 comes from one fire and the
  // size of 1.2, cut to 1, from the other.
  EXPECT_NEAR(CrackleVolume({0, 1.5f, 40}, {{{0, 1.5f, 0}, 1.0f}}), 0.1f * 0.9f, 1e-5);
  EXPECT_NEAR(CrackleVolume({0, 0, 2}, {{{0, 0, 0}, 0.5f}, {{0, 0, 30}, 1.2f}}), 1.0f * (0.45f + 0.45f), 1e-5)
      << "the nearest distance and the largest size";
  EXPECT_NEAR(CrackleVolume({0, 0, 10}, {{{0, 0, 0}, 0.4f}}), 0.8f * (0.45f * 0.4f + 0.45f), 1e-5);

  NetPlayer np;
  np.flags = PFlag::Spraying;
  np.drawPos = {7.5f, 0, 0};
  EXPECT_EQ(HissVolume(true, {0, 0, 0}, {}), 0.55f);
  EXPECT_EQ(HissVolume(false, {0, 0, 0}, {}), 0);
  EXPECT_NEAR(HissVolume(false, {0, 0, 0}, {np}), 0.25f, 1e-5);
  // The louder of the two hisses is used, not their sum of 0.8.
  EXPECT_EQ(HissVolume(true, {0, 0, 0}, {np}), 0.55f);
  np.drawPos = {20, 0, 0};
  EXPECT_EQ(HissVolume(false, {0, 0, 0}, {np}), 0);
  np.flags = 0;
  np.drawPos = {0, 0, 0};
  EXPECT_EQ(HissVolume(false, {0, 0, 0}, {np}), 0);
}
