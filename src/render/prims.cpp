// Primitives on the dependency's batch: colour scaling (Mul), boxes, quads, spheres, cylinders,
// cables, blob shadows, label quads and the label baking.
#include "render/prims.h"
#include <cstring>
#include "core/settings.h"
#include "render/fonts.h"
#include "rlgl.h"

// Emits coloured shapes into rlgl's batch under the current transform and bakes text into textures
// for label quads. Callers set gMat before drawing; Mul applies brightness and, while gShaderOn is
// set, hides the material code in the alpha of opaque colours, so most shapes pass their colour
// through it. These globals outlive each call, which is why CaptureDrawerState and DrawerLeftClean
// can bracket a drawer and report what it left changed.
int gMat = 0;
bool gShaderOn = false;
float gBoost = 1;
int gLimbSlices = 12;

// Saturates instead of wrapping, so a gain above 1 cannot turn a bright channel dark; fractions
// are cut off.
static unsigned char Scaled(unsigned char v, float k) {
  float x = v * k;
  if (x >= 255) return 255;
  if (x <= 0) return 0;
  return (unsigned char)x;
}

// With brightness and boost at 1, white scaled by 0.9 becomes 229 in each channel; under gMat 3
// its alpha becomes 251. With gMat 0 an opaque colour keeps alpha 255.
Color Mul(Color c, float f) {
  float k = f * gSet.bright * gBoost;
  Color r{Scaled(c.r, k), Scaled(c.g, k), Scaled(c.b, k), c.a};
  // Translucent colours keep their alpha: only opaque ones can carry a material.
  if (gShaderOn && c.a == 255 && gMat != 0) r.a = (unsigned char)(254 - gMat);
  return r;
}

void DrawBox(Vector3 p, Vector3 s, Color c, bool glow) {
  // Unlit, the faces are shaded by a fixed light; lit, the program shades them.
  static const float FACE_K[6] = {1.0f, 0.45f, 0.86f, 0.68f, 0.78f, 0.6f};
  Color col[6];
  for (int i = 0; i < 6; i++) {
    // A glowing box bypasses Mul, so neither brightness nor material touches it. An opaque one
    // gets alpha 254, which no nonzero material code produces; a translucent one keeps its own
    // alpha.
    if (glow) {
      col[i] = c;
      if (c.a == 255) col[i].a = 254;
    } else {
      col[i] = Mul(c, gShaderOn ? 1.0f : FACE_K[i]);
    }
  }
  float x0 = p.x - s.x / 2, x1 = p.x + s.x / 2;
  rlSetTexture(rlGetTextureIdDefault());  // never the texture of a label drawn just before
  float y0 = p.y - s.y / 2, y1 = p.y + s.y / 2;
  float z0 = p.z - s.z / 2, z1 = p.z + s.z / 2;
  rlBegin(RL_QUADS);
  // Each face counter-clockwise seen from outside: top, bottom, +X, -X, +Z, -Z.
  rlColor4ub(col[0].r, col[0].g, col[0].b, col[0].a);
  rlVertex3f(x0, y1, z1); rlVertex3f(x1, y1, z1); rlVertex3f(x1, y1, z0); rlVertex3f(x0, y1, z0);
  rlColor4ub(col[1].r, col[1].g, col[1].b, col[1].a);
  rlVertex3f(x0, y0, z0); rlVertex3f(x1, y0, z0); rlVertex3f(x1, y0, z1); rlVertex3f(x0, y0, z1);
  rlColor4ub(col[2].r, col[2].g, col[2].b, col[2].a);
  rlVertex3f(x1, y0, z1); rlVertex3f(x1, y0, z0); rlVertex3f(x1, y1, z0); rlVertex3f(x1, y1, z1);
  rlColor4ub(col[3].r, col[3].g, col[3].b, col[3].a);
  rlVertex3f(x0, y0, z0); rlVertex3f(x0, y0, z1); rlVertex3f(x0, y1, z1); rlVertex3f(x0, y1, z0);
  rlColor4ub(col[4].r, col[4].g, col[4].b, col[4].a);
  rlVertex3f(x0, y0, z1); rlVertex3f(x1, y0, z1); rlVertex3f(x1, y1, z1); rlVertex3f(x0, y1, z1);
  rlColor4ub(col[5].r, col[5].g, col[5].b, col[5].a);
  rlVertex3f(x1, y0, z0); rlVertex3f(x0, y0, z0); rlVertex3f(x0, y1, z0); rlVertex3f(x1, y1, z0);
  rlEnd();
}

// Only queues four vertices, so the caller must be between rlBegin(RL_QUADS) and rlEnd. Corners go
// counter-clockwise seen from the visible side, or back-face culling drops the quad. The colour is
// used as given, without Mul.
void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color col) {
  rlColor4ub(col.r, col.g, col.b, col.a);
  rlVertex3f(a.x, a.y, a.z);
  rlVertex3f(b.x, b.y, b.z);
  rlVertex3f(c.x, c.y, c.z);
  rlVertex3f(d.x, d.y, d.z);
}

// The default level of 12 gives 8 rings and 10 slices; 13 to 20 give 12 and 16, and anything above
// 20 gives 14 and 20.
void Ball(Vector3 centre, float radius, Color c) {
  int rings = 8, slices = 10;
  if (gLimbSlices > 20) {
    rings = 14;
    slices = 20;
  } else if (gLimbSlices >= 13) {
    rings = 12;
    slices = 16;
  }
  DrawSphereEx(centre, radius, rings, slices, Mul(c, 0.95f));
}

// The wire pass in a darker shade outlines the sides over the filled body.
void Cyl(Vector3 a, Vector3 b, float radius, int sides, Color c) {
  DrawCylinderEx(a, b, radius, radius, sides, Mul(c, 0.9f));
  DrawCylinderWiresEx(a, b, radius, radius, sides, Mul(c, 0.55f));
}

// The spheres round off the ends and fill the gaps where segments meet at an angle. A single point
// draws just one sphere.
void Cable(const std::vector<Vector3>& pts, float radius, Color c) {
  if (pts.empty()) return;
  Color col = Mul(c, 0.9f);
  DrawSphereEx(pts[0], radius, 6, 6, col);
  for (size_t i = 1; i < pts.size(); i++) {
    DrawCylinderEx(pts[i - 1], pts[i], radius, radius, 8, col);
    DrawSphereEx(pts[i], radius, 6, 6, col);
  }
}

void DrawShadow(float x, float z, float w, float d, unsigned char alpha) {
  const float y = 0.012f;
  rlSetTexture(rlGetTextureIdDefault());
  rlBegin(RL_QUADS);
  // Three stacked quads growing by 12% each imitate a soft edge: alpha 90 is drawn as 60, 36 and
  // 25, so the middle, covered by all three, is darkest. They share one height just above y 0,
  // which keeps them from flickering against a floor there.
  for (int i = 0; i < 3; i++) {
    float s = 1 + 0.12f * i;
    float hw = s * w / 2, hd = s * d / 2;
    rlColor4ub(0, 0, 0, (unsigned char)(alpha / (i + 1.5f)));
    rlVertex3f(x - hw, y, z + hd);
    rlVertex3f(x + hw, y, z + hd);
    rlVertex3f(x + hw, y, z - hd);
    rlVertex3f(x - hw, y, z - hd);
  }
  rlEnd();
}

// Turns local +y towards n, for normals close to an axis; x is tested first, then z, and an upward
// n needs no turn. It changes the current matrix, so the caller has to push and pop around it.
void OrientToNormal(Vector3 n) {
  if (n.x > 0.5f) rlRotatef(-90, 0, 0, 1);
  else if (n.x < -0.5f) rlRotatef(90, 0, 0, 1);
  else if (n.z > 0.5f) rlRotatef(90, 1, 0, 0);
  else if (n.z < -0.5f) rlRotatef(-90, 1, 0, 0);
  else if (n.y < -0.5f) rlRotatef(180, 1, 0, 0);
}

void DrawLabel(const RenderTexture2D& rt, Vector3 C, Vector3 n, float width, float height, bool glow) {
  // An upright label uses world up. For a floor or ceiling normal that would be parallel to n and
  // the cross product below would vanish, so -z serves as up instead. With n = +z, R comes out as
  // +x, so the text reads correctly from the side n points to.
  Vector3 U = (n.y > 0.5f || n.y < -0.5f) ? Vector3{0, 0, -1} : Vector3{0, 1, 0};
  Vector3 R{U.y * n.z - U.z * n.y, U.z * n.x - U.x * n.z, U.x * n.y - U.y * n.x};
  float hw = width / 2, hh = height / 2;
  Color col{255, 255, 255, 254};
  if (!glow) {
    col = Mul(WHITE, 1);
    // Mul may have stamped the current material into the alpha; a label must not carry it.
    col.a = 255;
  }
  auto corner = [&](float sr, float su) {
    return Vector3{C.x + R.x * hw * sr + U.x * hh * su, C.y + R.y * hw * sr + U.y * hh * su,
                   C.z + R.z * hw * sr + U.z * hh * su};
  };
  Vector3 p0 = corner(-1, -1), p1 = corner(1, -1), p2 = corner(1, 1), p3 = corner(-1, 1);
  // Render textures are stored bottom-up, so v runs up the label.
  rlSetTexture(rt.texture.id);
  rlBegin(RL_QUADS);
  rlColor4ub(col.r, col.g, col.b, col.a);
  rlTexCoord2f(0, 0); rlVertex3f(p0.x, p0.y, p0.z);
  rlTexCoord2f(1, 0); rlVertex3f(p1.x, p1.y, p1.z);
  rlTexCoord2f(1, 1); rlVertex3f(p2.x, p2.y, p2.z);
  rlTexCoord2f(0, 1); rlVertex3f(p3.x, p3.y, p3.z);
  rlEnd();
  // Setting texture 0 alone would let the next quads of the batch join this textured draw.
  rlSetTexture(rlGetTextureIdDefault());
  rlSetTexture(0);
}

// A null text counts as empty, and the result always holds at least one line, possibly blank.
std::vector<LabelLine> LabelLines(const char* text, int height, float px) {
  std::vector<std::string> pieces(1);
  for (const char* s = text ? text : ""; *s; s++) {
    if (*s == '\n') pieces.emplace_back();
    else pieces.back() += *s;
  }
  std::vector<LabelLine> lines;
  // For height 100, px 20 and two lines this gives (100 - 46) / 2 = 27, with the second line at
  // 50. Text taller than the label starts at a negative y and is cut at both ends.
  float y = (height - 1.15f * px * pieces.size()) / 2;
  for (std::string& p : pieces) {
    lines.push_back({std::move(p), y});
    y += 1.15f * px;
  }
  return lines;
}

const Font& LabelFont(float px) { return px > 30 ? fontBig : fontSmall; }

// The caller owns the returned target and must unload it. Do not call this while drawing into
// another target, because EndTextureMode goes back to the window, not to that target.
RenderTexture2D MakeLabel(const char* text, int width, int height, Color background, Color textColour, float px) {
  RenderTexture2D rt = LoadRenderTexture(width, height);
  SetTextureFilter(rt.texture, TEXTURE_FILTER_BILINEAR);
  Font font = LabelFont(px);
  if (font.texture.id == 0) font = GetFontDefault();  // the interface fonts did not load
  BeginTextureMode(rt);
  ClearBackground(background);
  // Text on a clear label keeps its coverage as alpha instead of coverage squared.
  rlSetBlendFactorsSeparate(RL_SRC_ALPHA, RL_ONE_MINUS_SRC_ALPHA, RL_ONE, RL_ONE_MINUS_SRC_ALPHA, RL_FUNC_ADD,
                            RL_FUNC_ADD);
  // This mode applies the factors set just before, so the order matters.
  BeginBlendMode(BLEND_CUSTOM_SEPARATE);
  for (const LabelLine& line : LabelLines(text, height, px)) {
    // Measured with the same font, size and 0.5 spacing as the drawing below, otherwise the line
    // would sit off centre.
    Vector2 size = MeasureTextEx(font, line.text.c_str(), px, 0.5f);
    DrawTextEx(font, line.text.c_str(), Vector2{width / 2.0f - size.x / 2, line.y}, px, 0.5f, textColour);
  }
  EndBlendMode();
  EndTextureMode();
  return rt;
}

DrawerState CaptureDrawerState() { return DrawerState{gMat, rlGetMatrixTransform(), CaptureSteer()}; }

bool DrawerLeftClean(const DrawerState& before, const char* who) {
  Matrix now = rlGetMatrixTransform();
  bool matOk = gMat == before.mat;
  // A bitwise comparison: a drawer that undoes its turns with opposite rotations can fail through
  // rounding alone, whereas push and pop restores the exact values.
  bool stackOk = std::memcmp(&now, &before.transform, sizeof now) == 0;
  if (!matOk) TraceLog(LOG_WARNING, "DRAW: %s left material %d", who, gMat);
  if (!stackOk) TraceLog(LOG_WARNING, "DRAW: %s left the transform moved", who);
  bool steerOk = SameSteer(CaptureSteer(), before.steer);
  if (!steerOk) TraceLog(LOG_WARNING, "DRAW: %s left the creature's statics changed", who);
  // Runs after all comparisons, so the report reflects what the drawer left. The transform is only
  // reported, not put back.
  gMat = before.mat;
  RestoreSteer(before.steer);
  return matOk && stackOk && steerOk;
}
