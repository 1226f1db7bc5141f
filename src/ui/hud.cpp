// HUD. Filled by the interface issue.
#include "ui/hud.h"

void DrawHud() {}
void DrawEnergyBar(float, float) {}
void DrawAdminButton(bool) {}
