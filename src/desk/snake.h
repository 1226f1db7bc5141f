// Snake 3D.
#pragma once
#include <string>
#include "raylib.h"

void RenderSnake3D();
