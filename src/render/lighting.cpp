// Lighting and shadows. Filled by the scene-core issue; until then the pass stays unlit.
#include "render/lighting.h"

bool litReady = false;
bool modelReady = false;
Shader modelShader{};
bool gRealShadows = false;
Texture2D vignetteTex{};

void InitGraphics() {}
void RenderShadowMap(bool) {}
void BeginLit(const Camera3D&, bool) {}
Vector3 StationMonitor(int) { return {0, 0, 0}; }
