// The HUD of play: crosshair, hints, work bar, hotbar, energy, admin button, banner.
#pragma once
#include <string>
#include "raylib.h"

void DrawHud();
void DrawEnergyBar(float x, float y);
void DrawAdminButton(bool clickable);
