// The HUD of play: crosshair, hints, work bar, hotbar, energy, admin button, banner.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "render/fonts.h"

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

// The player card at the top right of a window w wide: the name and under it the skin with the
// camera's key, each wrapped inside the card, which grows down for their extra lines.
struct PlayerCard {
  Rectangle rect;
  std::vector<PlacedText> texts;
};
PlayerCard PlayerCardLayout(float w, const std::string& name, const std::string& second);
// The card's second line: "Зуббик <skin>  •  <camera> (V)".
std::string PlayerCardLine(int skin, bool thirdPerson);
