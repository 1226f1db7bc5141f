// The five objectives and the toast list on screen.
#pragma once
#include <string>
#include "raylib.h"

void DrawObjectives();
