// The racing game and the typing race: their records and the 3D view.
#pragma once
#include <string>
#include "raylib.h"

struct RaceGame {
  int state = 0;
};
struct TypingGame : RaceGame {};
extern RaceGame race;
extern TypingGame typing;

void RenderRace3D(RaceGame& g);
