// Primitives. Filled by the scene-core issue; until then boxes draw plainly.
#include "render/prims.h"

int gMat = 0;
bool gShaderOn = false;
float gBoost = 1;

Color Mul(Color c, float) { return c; }
void DrawBox(Vector3 centre, Vector3 size, Color c, bool) { DrawCube(centre, size.x, size.y, size.z, c); }
void Quad(Vector3, Vector3, Vector3, Vector3, Color) {}
void Ball(Vector3, float, Color) {}
void Cyl(Vector3, Vector3, float, int, Color) {}
void Cable(const std::vector<Vector3>&, float, Color) {}
void DrawShadow(float, float, float, float, unsigned char) {}
void OrientToNormal(Vector3) {}
void DrawLabel(const RenderTexture2D&, Vector3, Vector3, float, float, bool) {}
RenderTexture2D MakeLabel(const char*, int, int, Color, Color, float) { return RenderTexture2D{}; }
