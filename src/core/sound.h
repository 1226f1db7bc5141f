// Synthesized sounds: footsteps and landings, fire crackle, hiss, alarm, interface chirps, exit bang.
// The synthesis is pure (parameters to 16-bit samples); Sound objects exist only with an audio device.
#pragma once
#include <vector>
#include "raylib.h"

namespace StepSurface {
enum : int { Floor = 0, Computer = 1, Other = 2 };
}

extern bool audioOk;
extern bool fireSoundsOk;
extern bool uiSoundsOk;
extern bool exitShotReady;
extern Sound sStep[3][4];
extern Sound sLand[3];
extern Sound sFire, sHiss, sAlarm;
extern Sound sUiHover, sUiClick;
extern Sound exitShot;

constexpr int SOUND_RATE = 22050;
// Samples in a sound of this length, counted in single precision (0.12 s is 2646 samples).
int SampleCount(float seconds);

// Sample data, mono 16-bit at SOUND_RATE. Steps and the bang use their own fixed-seed generator;
// the crackle and the hiss draw from GetRandomValue.
std::vector<short> StepSamples(int surface, int variant, float seconds, float toneAmp);
std::vector<short> ChirpSamples(float seconds, float f0, float f1, float amp);
std::vector<short> FireSamples();
std::vector<short> HissSamples();
std::vector<short> AlarmSamples();
std::vector<short> BangSamples();

// What one footstep plays: which sound, how loud, at what pitch; play is false when it is silent.
struct StepChoice {
  bool play;
  bool landing;
  int surface;
  int variant;
  float volume;
  float pitch;
};
StepChoice ChooseStep(int surface, float volume, bool landing);

// Everything after the audio device opened: every sound in its start-up order.
void MakeSounds();
Sound SynthStep(int surface, int variant, float seconds, float toneAmp);
void PlayStep(int surface, float volume, bool landing);
// When set, every PlayStep call is appended here first, sound or no sound: the tests hear the
// footsteps through it.
struct StepCall {
  int surface;
  float volume;
  bool landing;
};
extern std::vector<StepCall>* gStepRecord;
void InitFireSounds();
void InitUiSounds();
// Starts a sound that was made; the name is for the test log below.
void PlayNamed(Sound s, const char* name);
// Test hook (KELVADRA_TICKS): one line "sound made NAME" for each sound start-up made and one
// "sound play NAME" for each sound that started playing, so a window test hears a silent game.
extern bool gSoundLog;
