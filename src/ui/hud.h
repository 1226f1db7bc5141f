// The HUD of play: crosshair, hints, work bar, hotbar, energy, admin button, banner.
#pragma once
#include <string>
#include "raylib.h"

extern float aim;  // the crosshair's eased lock on a target, 0..1

void DrawHud();
void DrawEnergyBar(float x, float y);
void DrawAdminButton(bool clickable);

// The energy bar's fill gradient for an energy of 0..1.
struct EnergyFill {
  Color left, right;
};
EnergyFill EnergyColors(float energy, bool endless);
std::string EnergyLabel(float energy, bool endless);
