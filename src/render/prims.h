// Drawing primitives, colour scaling with brightness and material code, and baked label quads.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "render/zubbik.h"

// Material code stamped into vertex alpha while the lit program is bound (alpha 254 - gMat):
// 0 none, 1 floor, 2 wood, 3 metal, 4 plaster, 5 fabric, 6 painted metal.
extern int gMat;
extern bool gShaderOn;   // the lit program is bound
extern float gBoost;     // colour gain of the unlit flashlight
extern int gLimbSlices;  // tessellation level of Ball

Color Mul(Color c, float f);
void DrawBox(Vector3 centre, Vector3 size, Color c, bool glow = false);
void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col);
void Ball(Vector3 centre, float radius, Color c);
void Cyl(Vector3 a, Vector3 b, float radius, int sides, Color c);
void Cable(const std::vector<Vector3>& pts, float radius, Color c);
void DrawShadow(float x, float z, float w, float d, unsigned char alpha);
void OrientToNormal(Vector3 n);
void DrawLabel(const RenderTexture2D& rt, Vector3 centre, Vector3 normal, float width, float height, bool glow);
RenderTexture2D MakeLabel(const char* text, int width, int height, Color background, Color textColour, float px);

#include "render/depthclear.h"  // ClearDepthBuffer

// Where MakeLabel puts its lines: split at every line feed (the piece after the last one is a
// line too), centred vertically in a label of the given height.
struct LabelLine {
  std::string text;
  float y;
};
std::vector<LabelLine> LabelLines(const char* text, int height, float px);
// The interface font a label of this text size is baked with.
const Font& LabelFont(float px);

// What a drawer must leave as it found it: the material code, the current transform and the
// statics that steer the creature.
struct DrawerState {
  int mat;
  Matrix transform;
  ZubbikSteer steer;
};
DrawerState CaptureDrawerState();
// False when the state moved since `before`; puts gMat and the creature's statics back then.
bool DrawerLeftClean(const DrawerState& before, const char* who);
