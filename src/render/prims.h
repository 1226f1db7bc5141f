// Drawing primitives, colour scaling with brightness and material code, and label quads.
#pragma once
#include <vector>
#include "raylib.h"

extern int gMat;         // material code stamped into vertex alpha
extern bool gShaderOn;   // the lit program is bound
extern float gBoost;     // colour gain of the unlit flashlight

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
