// The player controller. Filled by the player issue.
#include "core/player.h"

PlayerState P;
bool sprinting = false;
bool onLadder = false;
bool superOn = false;

bool PowerOn(int) { return false; }
bool InfEnergy() { return false; }
void GiveEnergy(int, float) {}
void ToggleSuper() {}
void ResetLocal() {}
void UpdatePlayer(float) {}
