// The lit programs, detail textures, sprites, the key light's shadow map and the lit pass.
#pragma once
#include "raylib.h"

extern bool litReady;
extern bool modelReady;
extern Shader modelShader;
extern bool gRealShadows;  // the shadow map is in use this frame; otherwise blob shadows
extern Texture2D vignetteTex;

void InitGraphics();
void RenderShadowMap(bool drawPlayers);
void BeginLit(const Camera3D& camera, bool playerLight);
Vector3 StationMonitor(int i);
