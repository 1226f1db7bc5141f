// Sound records and their synthesis: every sound is computed at start-up, no sound file is read.
#include "core/sound.h"
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

// Computes sounds as 16-bit samples from sine waves, noise and decay curves, and turns them into
// raylib sounds. The sample functions need no audio device; SoundFrom is the gate to it and gives
// an empty Sound while audioOk is false. MakeSounds must run after audioOk is set, since it fills
// the globals below that PlayStep reads. PlayStep leaves the random part, variant and pitch, to
// ChooseStep, then starts one ready sound.
bool audioOk = false;
bool fireSoundsOk = false;
bool uiSoundsOk = false;
bool exitShotReady = false;
Sound sStep[3][4];
Sound sLand[3];
Sound sFire, sHiss, sAlarm;
Sound sUiHover, sUiClick;
Sound exitShot;

static const double TAU = 6.283185307179586;
// Per surface (floor, computer, other): smoothing, thump frequency, noise decay per second.
static const double STEP_SMOOTH[3] = {0.22, 0.45, 0.16};
static const double STEP_THUMP[3] = {85, 70, 150};
static const double STEP_DECAY[3] = {42, 26, 38};

int SampleCount(float seconds) {
  int n = (int)(seconds * (float)SOUND_RATE);
  return n > 0 ? n : 0;
}

// Clamped to -1..1, scaled and truncated toward zero.
static short ToPcm(double v, double scale) {
  // The clamp comes before the cast: with scales up to 32000 the product then fits a short, so a
  // loud peak flattens at the limit and does not wrap.
  if (v > 1) v = 1;
  if (v < -1) v = -1;
  return (short)(v * scale);
}

static double Rand01() { return GetRandomValue(0, 10000) / 10000.0; }

std::vector<short> StepSamples(int surface, int variant, float seconds, float toneAmp) {
  if (surface < 0 || surface > 2) return {};
  int n = SampleCount(seconds);
  std::vector<short> out(n);
  double c = STEP_SMOOTH[surface], thump = 9.0 * variant + STEP_THUMP[surface], decay = STEP_DECAY[surface];
  // The seed depends only on surface and variant, so a step sounds the same after each start:
  // computer, variant 2 gives 262 + 977 + 1234 = 2473. Unsigned arithmetic lets the generator wrap
  // without undefined behaviour.
  uint32_t g = (uint32_t)(131 * variant + 977 * surface + 1234);
  double a = 0, b = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    g = g * 1664525u + 1013904223u;
    double x = ((g >> 9) & 0xFFFF) / 32768.0 - 1;
    a += (x - a) * c;
    b += (a - b) * c;
    double y = std::sin(TAU * thump * t) * std::exp(-32 * t) * toneAmp +
               std::fmin(500 * t, 1) * std::exp(-decay * t) * 1.8 * b;
    // 8230.973 is already in radians per second, about 1310 Hz; the second tone starts at 780 Hz
    // and rises 40 Hz per variant.
    if (surface == StepSurface::Computer)
      y += (0.6 * std::sin(8230.973 * t) + std::sin(TAU * (40.0 * variant + 780) * t)) * std::exp(-16 * t) * 0.12;
    out[i] = ToPcm(y, 30000);
  }
  return out;
}

std::vector<short> ChirpSamples(float seconds, float f0, float f1, float amp) {
  int n = SampleCount(seconds);
  std::vector<short> out(n);
  double phase = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    // Summing the phase step by step keeps the glide exact: sin(TAU * f * t) with a changing f
    // would move twice as fast and overshoot f1.
    phase += (f0 + (f1 - f0) * t / seconds) * TAU / SOUND_RATE;
    out[i] = ToPcm(std::fmin(400 * t, 1) * std::exp(-5 * t / seconds) * std::sin(phase) * amp, 32000);
  }
  return out;
}

std::vector<short> FireSamples() {
  const int n = 2 * SOUND_RATE;
  std::vector<short> out(n);
  double r = 0, e = 0, k = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    double x = 2 * Rand01() - 1;
    r += (x - r) * 0.06;
    // 25 of 10001 draws start a crackle, about 55 a second. Each gets a loudness k of 0.3 to 1,
    // and e then halves in about 46 samples, 2 ms.
    if (GetRandomValue(0, 10000) > 24) {
      e *= 0.985;
    } else {
      k = Rand01() * 0.7 + 0.3;
      e = 0.985;
    }
    // The last factor fades 50 ms in and out, so the two ends meet near silence when the clip is
    // played again.
    out[i] = ToPcm((x * e * k * 0.8 + 1.6 * r) * std::fmin(20 * std::fmin(t, 2 - t), 1), 28000);
  }
  return out;
}

std::vector<short> HissSamples() {
  const int n = SOUND_RATE;
  std::vector<short> out(n);
  double l = 0;
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    double x = 2 * Rand01() - 1;
    l += (x - l) * 0.35;
    out[i] = ToPcm(std::fmin(25 * std::fmin(t, 1 - t), 1) * (x - l) * 0.75, 28000);
  }
  return out;
}

std::vector<short> AlarmSamples() {
  const int n = 13230;
  std::vector<short> out(n);
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    // d restarts at 0.3 s, so both tones, 980 Hz then 760 Hz, get their own fade of about 17 ms at
    // each end and the switch does not click.
    double d = std::fmod(t, 0.3);
    double f = t < 0.3 ? 980 : 760;
    double v = (0.3 * std::sin(3 * TAU * f * t) + std::sin(TAU * f * t)) * 0.45 * std::fmin(60 * d, 1) *
               std::fmin(60 * (0.3 - d), 1);
    out[i] = ToPcm(v, 28000);
  }
  return out;
}

std::vector<short> BangSamples() {
  const int n = 5512;
  std::vector<short> out(n);
  uint32_t g = 731;
  for (int i = 0; i < n; i++) {
    double t = (double)i / SOUND_RATE;
    g = g * 1664525u + 1013904223u;
    double x = (g >> 16) / 32767.5 - 1;
    out[i] = ToPcm((0.35 * std::sin(722.5663 * t) + 0.65 * x) * std::fmin(2000 * t, 1) * std::exp(-32 * t), 22000);
  }
  return out;
}

// The wave buffer lives only until the device has its own copy.
static Sound SoundFrom(const std::vector<short>& pcm) {
  if (!audioOk || pcm.empty()) return Sound{};
  Wave w{};
  w.frameCount = (unsigned int)pcm.size();
  w.sampleRate = SOUND_RATE;
  w.sampleSize = 16;
  w.channels = 1;
  // UnloadWave frees this block with raylib's allocator, so it must come from MemAlloc and cannot
  // be the vector's own memory.
  w.data = MemAlloc((unsigned int)(pcm.size() * sizeof(short)));
  if (!w.data) return Sound{};
  std::memcpy(w.data, pcm.data(), pcm.size() * sizeof(short));
  Sound s = LoadSoundFromWave(w);
  UnloadWave(w);
  return s;
}

Sound SynthStep(int surface, int variant, float seconds, float toneAmp) {
  return SoundFrom(StepSamples(surface, variant, seconds, toneAmp));
}

bool gSoundLog = false;

static const char* const SURFACE_NAMES[3] = {"floor", "computer", "other"};
// "step-floor-2" for a footstep, "land-floor" for a landing.
static const char* StepName(int surface, int variant, bool landing) {
  return landing ? TextFormat("land-%s", SURFACE_NAMES[surface])
                 : TextFormat("step-%s-%d", SURFACE_NAMES[surface], variant);
}

// A sound that really exists is logged by name as it is made.
static Sound Made(Sound s, const char* name) {
  if (gSoundLog && IsSoundValid(s)) {
    std::printf("sound made %s\n", name);
    std::fflush(stdout);
  }
  return s;
}

void PlayNamed(Sound s, const char* name) {
  PlaySound(s);
  if (gSoundLog && IsSoundPlaying(s)) {
    std::printf("sound play %s\n", name);
    std::fflush(stdout);
  }
}

StepChoice ChooseStep(int surface, float volume, bool landing) {
  StepChoice c{false, landing, surface, 0, 0, 1};
  // A refused choice still carries the bad surface, so callers must test play before indexing a
  // sound table with it.
  if (volume <= 0.01f || surface < 0 || surface > 2) return c;
  c.play = true;
  if (!landing) c.variant = GetRandomValue(0, 3);
  c.volume = std::fmin(volume, 1.0f);
  c.pitch = GetRandomValue(88, 112) / 100.0f;
  return c;
}

std::vector<StepCall>* gStepRecord = nullptr;

void PlayStep(int surface, float volume, bool landing) {
  if (gStepRecord) gStepRecord->push_back({surface, volume, landing});
  if (!audioOk) return;
  StepChoice c = ChooseStep(surface, volume, landing);
  if (!c.play) return;
  Sound s = landing ? sLand[c.surface] : sStep[c.surface][c.variant];
  // s is a copy that shares its buffer with the table entry, so volume and pitch stick to the
  // entry and must be set anew before each play.
  SetSoundVolume(s, c.volume);
  SetSoundPitch(s, c.pitch);
  PlayNamed(s, StepName(c.surface, c.variant, landing));
}

void InitFireSounds() {
  if (!audioOk) return;
  sFire = Made(SoundFrom(FireSamples()), "fire");
  sHiss = Made(SoundFrom(HissSamples()), "hiss");
  sAlarm = Made(SoundFrom(AlarmSamples()), "alarm");
  fireSoundsOk = true;
}

void InitUiSounds() {
  if (!audioOk) return;
  sUiHover = Made(SoundFrom(ChirpSamples(0.04f, 1900, 2300, 0.08f)), "ui-hover");
  sUiClick = Made(SoundFrom(ChirpSamples(0.09f, 900, 520, 0.28f)), "ui-click");
  uiSoundsOk = true;
}

void MakeSounds() {
  if (!audioOk) return;
  SetMasterVolume(0.8f);
  for (int s = 0; s < 3; s++) {
    for (int v = 0; v < 4; v++)
      sStep[s][v] = Made(SynthStep(s, v, s == StepSurface::Computer ? 0.22f : 0.12f, 0.45f), StepName(s, v, false));
    // Variant 7 lies outside the steps' 0..3 and gives a landing its own seed and thump, 85 + 63 =
    // 148 Hz on the floor.
    sLand[s] = Made(SynthStep(s, 7, 0.3f, 1.0f), StepName(s, 7, true));
  }
  InitFireSounds();
  InitUiSounds();
  exitShot = Made(SoundFrom(BangSamples()), "exit");
  exitShotReady = IsSoundValid(exitShot);
}
