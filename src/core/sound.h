// Synthesized sounds: footsteps and landings, fire crackle, hiss, alarm, interface chirps, exit bang.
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
