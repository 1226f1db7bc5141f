// Items, furniture and seats: world items, desks, cups, drawers, school desks, the chalkboard,
// wall extinguishers, the flashlight, the hotbar, dropping and giving items.
#pragma once
#include "core/items.h"

extern bool flashOn;
extern bool spraying;
extern bool boxWantOpen[20];
extern float boxOpen[20];
extern const char* const BOX_NAMES[4];
extern const char* const BOX_ACC[4];
extern float switchAnim;
extern float heldNameT;
extern int osMachine;  // the desk computer the player sits at, 0 the workshop desk
extern bool usedDesktop;

void SitDown(int j);
void Give(int peer, int id);
void DropItemNet(int id, float x, float z);
void DropHeld();
