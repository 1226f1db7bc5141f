// The eight characters a player can be: names, descriptions, suit and hair colours, hair style
// and glasses.
#pragma once
#include "raylib.h"

struct Skin {
  const char* name;
  const char* desc;
  Color body;    // suit and limbs
  Color second;  // collar, belt band, cuffs, sock stripes, pocket flaps, hair ties
  Color hair;    // hair and antenna
  int hairStyle; // 0..5
  bool glasses;
};

constexpr int SKIN_COUNT = 8;
extern const Skin SKINS[SKIN_COUNT];

// The row for a skin number, the first one for a number out of range.
const Skin& SkinAt(int skin);
