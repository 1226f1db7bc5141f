// The lit programs, detail textures, sprites, the key light's shadow map and the lit pass.
#pragma once
#include "raylib.h"

constexpr int MAX_LIGHTS = 20;
// The x and the z of the sixteen ceiling lamps (every pair of them).
constexpr float LAMP_XZ[4] = {-22, -8, 8, 22};

// The variants of the lit and model programs bound last (by the shadow pass or BeginLit).
extern Shader litShader, modelShader;
extern bool litReady;    // every variant of the lit program built and none is the default
extern bool modelReady;  // the same for the model program
extern Texture2D detailA, detailB;
extern Texture2D vignetteTex;  // 256x256: clear middle, dark rim
extern Texture2D glowTex;      // 128x128: white, fading out to the rim
extern RenderTexture2D shadowRT;  // depth-only 4096x4096 framebuffer of the key light
extern bool shadowReady;
extern Matrix lightVP;     // the key light's view-projection of the last shadow pass
extern bool gRealShadows;  // the shadow map is in use this frame; otherwise blob shadows

// The post-processing programs are built here with the others.
extern Shader ppBright, ppBlur, ppFinal;
extern bool ppReady;
extern int locBlurDir, locBloomTex, locPpTime;

// One frame's point lights: xyz position with the falloff in w, and a colour.
struct LightList {
  int count = 0;
  Vector4 pos[MAX_LIGHTS];
  Vector3 col[MAX_LIGHTS];
};
// The lights of this frame in their fixed order, from the world records; never more than 20.
LightList FrameLights();

void InitGraphics();
Texture2D LoadDetail(const char* path);
// The image LoadDetail uploads: the file when it decodes, else 4x4 flat grey.
Image DetailImage(const char* path);
void RenderShadowMap(bool drawPlayers);
void BeginLit(const Camera3D& camera, bool playerLight);
