// Sound records. The synthesis comes with the sounds; until then the game is silent.
#include "core/sound.h"

bool audioOk = false;
bool fireSoundsOk = false;
bool uiSoundsOk = false;
bool exitShotReady = false;
Sound sStep[3][4];
Sound sLand[3];
Sound sFire, sHiss, sAlarm;
Sound sUiHover, sUiClick;
Sound exitShot;

void MakeSounds() {}
Sound SynthStep(int, int, float, float) { return Sound{}; }
std::vector<StepCall>* gStepRecord = nullptr;

void PlayStep(int surface, float volume, bool landing) {
  if (gStepRecord) gStepRecord->push_back({surface, volume, landing});
}
void InitFireSounds() {}
