// The first-person hand and held item.
#pragma once
#include <string>
#include "raylib.h"

void DrawHeldItem(Vector3 cameraPos);
