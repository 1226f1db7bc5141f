// The workshop room: floor, walls, lamps, furniture, clock, posters and extinguisher stations.
#pragma once
#include <string>
#include "raylib.h"

void DrawRoom(bool shadowPass);
