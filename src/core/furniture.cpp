// Items, furniture and seats. Filled by the rules issue.
#include "core/furniture.h"

bool flashOn = false;
bool spraying = false;
bool boxWantOpen[20];
float boxOpen[20];
const char* const BOX_NAMES[4] = {"Винты", "Гайки", "Болты", "Термопаста"};
const char* const BOX_ACC[4] = {"винтов", "гаек", "болтов", "термопасту"};
float switchAnim = 0;
float heldNameT = 0;
int osMachine = 0;
bool usedDesktop = false;

void SitDown(int) {}
void Give(int, int) {}
void DropItemNet(int, float, float) {}
void DropHeld() {}
