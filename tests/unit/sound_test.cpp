// Synthesized sounds without an audio device: lengths, levels, fixed seeds, the tones in them,
// sample values worked out from the formulas, and what a footstep plays.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <set>
#include "core/sound.h"

namespace {
int Peak(const std::vector<short>& v) {
  int p = 0;
  for (short s : v) p = std::max(p, std::abs((int)s));
  return p;
}

// The mean amplitude of frequency f over samples [a, b).
double Magnitude(const std::vector<short>& v, int a, int b, double f) {
  double re = 0, im = 0;
  for (int i = a; i < b; i++) {
    double w = 6.283185307179586 * f * i / SOUND_RATE;
    re += v[i] * std::cos(w);
    im += v[i] * std::sin(w);
  }
  return std::sqrt(re * re + im * im) / (b - a);
}

int ZeroCrossings(const std::vector<short>& v, int a, int b) {
  int n = 0;
  for (int i = a + 1; i < b; i++) n += (v[i - 1] < 0) != (v[i] < 0);
  return n;
}
}  // namespace

TEST(Sound, EverySoundHasItsLengthAndStaysUnderItsScale) {
  SetRandomSeed(3);
  struct Case { const char* name; std::vector<short> pcm; size_t n; int scale; int minPeak; } cases[] = {
    {"floor step", StepSamples(0, 1, 0.12f, 0.45f), 2646, 30000, 12000},
    {"computer step", StepSamples(1, 3, 0.22f, 0.45f), 4851, 30000, 30000},  // loud enough to clip
    {"other step", StepSamples(2, 0, 0.12f, 0.45f), 2646, 30000, 10000},
    {"landing", StepSamples(0, 7, 0.3f, 1.0f), 6615, 30000, 30000},
    {"crackle", FireSamples(), 44100, 28000, 14000},
    {"hiss", HissSamples(), 22050, 28000, 14000},
    {"bang", BangSamples(), 5512, 22000, 11000},
    {"hover chirp", ChirpSamples(0.04f, 1900, 2300, 0.08f), 882, 2560, 1500},
    {"click chirp", ChirpSamples(0.09f, 900, 520, 0.28f), 1984, 8960, 6000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.pcm.size(), c.n) << c.name;
    EXPECT_LE(Peak(c.pcm), c.scale) << c.name;
    EXPECT_GE(Peak(c.pcm), c.minPeak) << c.name;
  }
  EXPECT_EQ(SampleCount(0.04f), 882);
  EXPECT_EQ(SampleCount(-1), 0);
  // The alarm's loudest point: max |sin x + 0.3 sin 3x| = 0.92021 times 0.45 and 28000.
  std::vector<short> alarm = AlarmSamples();
  EXPECT_EQ(alarm.size(), 13230u);
  EXPECT_NEAR(Peak(alarm), 11594, 10);
}

TEST(Sound, FootstepsComeFromAFixedSeed) {
  for (int s = 0; s < 3; s++) {
    EXPECT_EQ(StepSamples(s, 2, 0.12f, 0.45f), StepSamples(s, 2, 0.12f, 0.45f)) << s;
    EXPECT_NE(StepSamples(s, 2, 0.12f, 0.45f), StepSamples(s, 3, 0.12f, 0.45f)) << s;
  }
  EXPECT_NE(StepSamples(0, 0, 0.12f, 0.45f), StepSamples(2, 0, 0.12f, 0.45f));
  EXPECT_TRUE(StepSamples(3, 0, 0.12f, 0.45f).empty()) << "no such surface";
  SetRandomSeed(11);
  std::vector<short> a = FireSamples();
  SetRandomSeed(11);
  EXPECT_EQ(FireSamples(), a);
}

// Values worked out from the formulas in double precision; the game may differ by rounding.
TEST(Sound, SampleValuesFollowTheFormulas) {
  struct Case { const char* name; std::vector<short> pcm; int index; int value; } cases[] = {
    {"floor step", StepSamples(0, 0, 0.12f, 0.45f), 0, 0},
    {"floor step", StepSamples(0, 0, 0.12f, 0.45f), 1, 313},
    {"floor step", StepSamples(0, 0, 0.12f, 0.45f), 5, 1848},
    {"computer step v2", StepSamples(1, 2, 0.22f, 0.45f), 3, 5540},
    {"computer step v2", StepSamples(1, 2, 0.22f, 0.45f), 200, -18347},
    {"other landing", StepSamples(2, 7, 0.3f, 1.0f), 50, 3380},
    {"bang", BangSamples(), 0, 0},
    {"bang", BangSamples(), 1, 237},   // g = 2504048581, noise 38208 / 32767.5 - 1
    {"bang", BangSamples(), 2, -729},
    {"alarm", AlarmSamples(), 100, 2063},
    {"alarm", AlarmSamples(), 500, 9135},
    {"alarm", AlarmSamples(), 6615, 0},  // the second beep starts from silence
    {"alarm", AlarmSamples(), 7000, 8983},
    {"hover chirp", ChirpSamples(0.04f, 1900, 2300, 0.08f), 100, -1360},
    {"click chirp", ChirpSamples(0.09f, 900, 520, 0.28f), 50, 3073},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.pcm[c.index], c.value, 2) << c.name << " sample " << c.index;
  // Both noises fade in from silence.
  SetRandomSeed(1);
  EXPECT_EQ(FireSamples()[0], 0);
  EXPECT_EQ(HissSamples()[0], 0);
}

TEST(Sound, TheToneOfEachSound) {
  // A landing uses variant 7: its tone sits 63 Hz above the surface's thump.
  const double thump[3] = {85, 70, 150};
  for (int s = 0; s < 3; s++) {
    std::vector<short> land = StepSamples(s, 7, 0.3f, 1.0f);
    double best = 0, bestMag = 0;
    for (double f = 30; f <= 400; f += 1) {
      double m = Magnitude(land, 0, 441, f);
      if (m > bestMag) bestMag = m, best = f;
    }
    EXPECT_NEAR(best, thump[s] + 63, 6) << "surface " << s;
    EXPECT_GT(Magnitude(land, 0, 441, thump[s] + 63), 2.5 * Magnitude(land, 0, 441, thump[s])) << s;
  }
  // The alarm: 980 Hz for 0.3 s, then 760 Hz.
  std::vector<short> alarm = AlarmSamples();
  EXPECT_GT(Magnitude(alarm, 0, 6615, 980), 100 * Magnitude(alarm, 0, 6615, 760));
  EXPECT_GT(Magnitude(alarm, 6615, 13230, 760), 100 * Magnitude(alarm, 6615, 13230, 980));
  // The hover chirp sweeps up, the click down.
  std::vector<short> hover = ChirpSamples(0.04f, 1900, 2300, 0.08f);
  std::vector<short> click = ChirpSamples(0.09f, 900, 520, 0.28f);
  EXPECT_GT(ZeroCrossings(hover, 662, 882), ZeroCrossings(hover, 0, 220));
  EXPECT_LT(ZeroCrossings(click, 1488, 1984), ZeroCrossings(click, 0, 496));
}

TEST(Sound, WhatAFootstepPlays) {
  SetRandomSeed(7);
  EXPECT_FALSE(ChooseStep(0, 0.01f, false).play);
  EXPECT_FALSE(ChooseStep(1, 0, true).play);
  EXPECT_FALSE(ChooseStep(3, 0.5f, false).play) << "no such surface";
  StepChoice loud = ChooseStep(2, 3.0f, true);
  EXPECT_TRUE(loud.play);
  EXPECT_FLOAT_EQ(loud.volume, 1);
  EXPECT_TRUE(loud.landing);
  EXPECT_EQ(loud.surface, 2);
  std::set<int> variants, pitches;
  for (int i = 0; i < 2000; i++) {
    StepChoice c = ChooseStep(1, 0.4f, false);
    ASSERT_TRUE(c.play);
    EXPECT_FLOAT_EQ(c.volume, 0.4f);
    ASSERT_GE(c.pitch, 0.88f - 1e-6f);
    ASSERT_LE(c.pitch, 1.12f + 1e-6f);
    variants.insert(c.variant);
    pitches.insert((int)std::lround(c.pitch * 100));
  }
  EXPECT_EQ(variants, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(pitches.size(), 25u) << "every pitch from 0.88 to 1.12 in steps of 0.01";
  // Without an audio device nothing is made and a footstep is a no-op.
  audioOk = false;
  MakeSounds();
  PlayStep(0, 1, false);
  EXPECT_FALSE(fireSoundsOk || uiSoundsOk || exitShotReady);
  EXPECT_FALSE(IsSoundValid(SynthStep(0, 0, 0.12f, 0.45f)));
}
