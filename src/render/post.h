// Post-processing (bloom, grading, vignette, grain), glow billboards and fire drawing.
#pragma once
#include "raylib.h"

bool PostProcess();
void DrawGlows(const Camera3D& camera);
void DrawFireFX(const Camera3D& camera);
