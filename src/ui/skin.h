// The skin and name screens.
#pragma once
#include <string>
#include "raylib.h"

void DrawSkinScreen();
void DrawNameScreen();
