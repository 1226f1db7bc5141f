// The giant computer's monitor pictures and the class desks' shared picture.
#pragma once
#include <string>
#include "raylib.h"

void RenderMonitor(float t);
