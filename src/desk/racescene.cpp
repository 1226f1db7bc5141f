// The baked race scene: the Geo mesh builder, RaceHash, the ground layer (chequer, verges,
// road, markings, soft shadows), the scenery of each map theme in the solid and glass layers,
// the three static models built from them once per map choice, and the map keys that choose.
#include "desk/racescene.h"
#include <cmath>
#include <cstring>
#include "core/input.h"
#include "core/settings.h"
#include "raymath.h"

bool raceBuilt = false;
Model raceGround{}, raceSolid{}, raceGlass{};

static void UploadStatic(Mesh* mesh) { UploadMesh(mesh, false); }
void (*raceUpload)(Mesh* mesh) = UploadStatic;
void (*raceUnload)(Model model) = UnloadModel;

const Color RACE_SHIRTS[7] = {{220, 60, 50, 255},  {50, 110, 220, 255}, {250, 200, 40, 255},
                              {60, 170, 80, 255},  {240, 240, 240, 255}, {150, 70, 190, 255},
                              {250, 140, 40, 255}};
// Wall colours of the city's roadside buildings.
static const Color walls[5] = {
    {196, 190, 180, 255}, {150, 160, 175, 255}, {205, 170, 140, 255}, {120, 130, 150, 255}, {225, 222, 215, 255}};

// Keeps no state: the same n gives the same value, so scenery comes out alike on each fill.
float RaceHash(float n) {
  float v = sinf(n * 12.9898f + 78.233f) * 43758.547f;
  // Subtracting the floor, not the truncated value, keeps negative inputs in range: -0.3 becomes
  // 0.7.
  return v - floorf(v);
}

// ---- colours ----

static unsigned char Cap(float v) { return v >= 255 ? 255 : (unsigned char)v; }

// r, g and b times k, capped and truncated; alpha kept.
static Color Shaded(Color c, float k) { return Color{Cap(c.r * k), Cap(c.g * k), Cap(c.b * k), c.a}; }

// A palette or paint colour with the brightness setting baked in, opaque.
static Color Lit(Color c) {
  const float b = gSet.bright;
  return Color{Cap(c.r * b), Cap(c.g * b), Cap(c.b * b), 255};
}

static Color Rgb(int r, int g, int b, int a = 255) {
  return Color{(unsigned char)r, (unsigned char)g, (unsigned char)b, (unsigned char)a};
}

// ---- the builder ----

void Geo::Vertex(Vector3 p, Color c) {
  // The transform is applied here, once, so a later Push or Pop does not move vertices already
  // stored. Each call adds three floats to pos and four bytes to col; ToModel relies on the two
  // staying in step.
  const Matrix& m = xf;
  pos.push_back(m.m0 * p.x + m.m4 * p.y + m.m8 * p.z + m.m12);
  pos.push_back(m.m1 * p.x + m.m5 * p.y + m.m9 * p.z + m.m13);
  pos.push_back(m.m2 * p.x + m.m6 * p.y + m.m10 * p.z + m.m14);
  col.push_back(c.r);
  col.push_back(c.g);
  col.push_back(c.b);
  col.push_back(c.a);
}

void Geo::Tri(Vector3 a, Vector3 b, Vector3 c, Color k) {
  Vertex(a, k);
  Vertex(b, k);
  Vertex(c, k);
}

// Corners go round the outline in order; the split runs along a to c and both triangles keep the
// same winding.
void Geo::Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color k) {
  Tri(a, b, c, k);
  Tri(a, c, d, k);
}

void Geo::Box(Vector3 c, Vector3 s, Color k) {
  static const float FACE[6] = {1.0f, 0.45f, 0.86f, 0.68f, 0.78f, 0.6f};  // top, bottom, +x, -x, +z, -z
  Color f[6];
  for (int i = 0; i < 6; i++) {
    const float m = gSet.bright;
    // Each face gets a fixed light factor and the brightness. At brightness 1 a grey of 200 stays
    // 200 on top and drops to about 90 underneath. Alpha is left alone.
    f[i] = Color{Cap(k.r * m * FACE[i]), Cap(k.g * m * FACE[i]), Cap(k.b * m * FACE[i]), k.a};
  }
  float x0 = c.x - s.x / 2, x1 = c.x + s.x / 2;
  float y0 = c.y - s.y / 2, y1 = c.y + s.y / 2;
  float z0 = c.z - s.z / 2, z1 = c.z + s.z / 2;
  Quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, f[0]);
  Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, f[1]);
  Quad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, f[2]);
  Quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, f[3]);
  Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, f[4]);
  Quad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, f[5]);
}

// Builds only the side wall, with no discs at the ends, so an open top needs something placed over
// it, as AddCactus does with spheres. With r1 = 0 it comes to a point and the second triangle of
// each segment has no area.
void Geo::Cone(Vector3 base, float height, float r0, float r1, int segments, Color k) {
  for (int i = 1; i <= segments; i++) {
    float a0 = 2 * PI * (i - 1) / segments, a1 = 2 * PI * i / segments;
    Vector3 b0{base.x + r0 * cosf(a0), base.y, base.z + r0 * sinf(a0)};
    Vector3 b1{base.x + r0 * cosf(a1), base.y, base.z + r0 * sinf(a1)};
    Vector3 t0{base.x + r1 * cosf(a0), base.y + height, base.z + r1 * sinf(a0)};
    Vector3 t1{base.x + r1 * cosf(a1), base.y + height, base.z + r1 * sinf(a1)};
    // The facet's middle angle picks its shade. The cosine is mapped to 0..1 and then to 0.6..1,
    // so the darkest side still has 60 percent of the colour before brightness.
    float shade = ((cosf((a0 + a1) / 2 + 0.8f) * 0.5f + 0.5f) * 0.4f + 0.6f) * gSet.bright;
    Color f = Shaded(k, shade);
    Tri(b0, b1, t1, f);
    Tri(b0, t1, t0, f);
  }
}

void Geo::Sphere(Vector3 c, float radius, int rings, int slices, Color k) {
  if (rings < 1 || slices < 1) return;
  const Vector3 L{0.62388015f, 0.4427536f, -0.64400524f};
  // th runs down from the top pole, where y = 1, and ph runs round the y axis.
  auto dir = [](float th, float ph) { return Vector3{sinf(th) * cosf(ph), cosf(th), sinf(th) * sinf(ph)}; };
  for (int d = 1; d <= rings; d++) {
    float th0 = PI * (d - 1) / rings, th1 = PI * d / rings;
    for (int i = 1; i <= slices; i++) {
      float ph0 = 2 * PI * (i - 1) / slices, ph1 = 2 * PI * i / slices;
      Vector3 u[4] = {dir(th0, ph0), dir(th1, ph0), dir(th1, ph1), dir(th0, ph1)};
      // The sum of the four corner directions, normalised, points out through the middle of the
      // patch, so each patch gets one flat shade.
      Vector3 n = Vector3Add(Vector3Add(u[0], u[1]), Vector3Add(u[2], u[3]));
      float l = Vector3Length(n);
      if (l != 0) n = Vector3Scale(n, 1.0f / l);
      // The result runs from about 0.56 underneath to about 1.03 towards the light, so bright
      // colours can pass 255; Cap holds them there instead of letting the byte wrap.
      float shade = (n.y * 0.06f + fmaxf(Vector3DotProduct(n, L), 0) * 0.38f + 0.62f) * gSet.bright;
      Vector3 p[4];
      for (int j = 0; j < 4; j++) p[j] = Vector3Add(c, Vector3Scale(u[j], radius));
      Quad(p[0], p[1], p[2], p[3], Shaded(k, shade));
    }
  }
}

void Geo::Push() { stack.push_back(xf); }

void Geo::Pop() {
  // A Pop without a matching Push leaves the current transform as it is.
  if (stack.empty()) return;
  xf = stack.back();
  stack.pop_back();
}

void Geo::PushTurn(Vector3 o, float angle) {
  Push();
  // raymath applies the left matrix first: turn about y, move to o, then the enclosing transform.
  // Swapping the first two would swing the origin round the y axis as well.
  xf = MatrixMultiply(MatrixMultiply(MatrixRotateY(angle), MatrixTranslate(o.x, o.y, o.z)), xf);
}

// When d is a track tangent, local z comes out as the track's right vector. Grandstands on the
// left therefore build towards negative z and the pits on the right towards positive z.
void Geo::PushFrame(Vector3 o, Vector3 d) { PushTurn(o, atan2f(-d.z, d.x)); }

// ---- track helpers ----

static Vector3 P(int k) { return trk.pts[TrackWrap(k)]; }
// TrackWrap lets callers pass k + 1 at the last sample or k - 4 near the start. For an empty track
// it returns 0, which is no valid index, so callers check for samples first.
static Vector3 T(int k) { return trk.tan[TrackWrap(k)]; }
static Vector3 R(int k) { return trk.right[TrackWrap(k)]; }
// The point at lateral offset a (right positive) across sample k, at height y.
static Vector3 Across(int k, float a, float y = 0) {
  Vector3 p = Vector3Add(P(k), Vector3Scale(R(k), a));
  p.y = y;
  return p;
}

// The strip between lateral offsets a and b on side s of segment k -> k+1.
static void Strip(Geo& g, int k, float a, float b, int s, Color c) {
  g.Quad(Across(k, a * s), Across(k + 1, a * s), Across(k + 1, b * s), Across(k, b * s), c);
}

static float CentreX() { return (trk.min[0] + trk.max[0]) / 2; }
static float CentreZ() { return (trk.min[1] + trk.max[1]) / 2; }

// ---- the ground layer, in painting order ----

void FillRaceGround(Geo& g) {
  const int n = (int)trk.pts.size();
  // All shapes in this layer lie at y = 0, so only their order in the mesh decides what covers
  // what. Moving a block below changes which paint ends up on top.
  if (n == 0) return;
  const RaceMap& map = RACE_MAPS[gMap];
  const Color* pal = map.pal;
  const float cx = CentreX(), cz = CentreZ();
  const Color white = Rgb(240, 240, 242), red = Rgb(215, 45, 40);

  for (int i = -12; i < 12; i++)
    for (int j = -12; j < 12; j++) {
      // 24 by 24 tiles of 45 units give a square 1080 wide, centred on the middle of the track's
      // bounds.
      float x0 = cx + 45.0f * i, z0 = cz + 45.0f * j, x1 = x0 + 45, z1 = z0 + 45;
      Color c = Lit(((i + j) & 1) ? pal[0] : pal[1]);
      g.Quad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, c);
    }

  for (int k = 0; k < n; k++) {
    // curv is the angle in radians between the directions four samples before and after k. Above
    // 0.14, about 8 degrees, the verge takes the bend colour.
    Color c = Lit(trk.curv[k] > 0.14f ? pal[3] : pal[2]);
    Strip(g, k, 13.3f, 7, -1, c);
    Strip(g, k, 13.3f, 7, 1, c);
  }

  for (int k = 0; k < n; k++) {
    // Dividing by 3 and flooring gives three neighbouring samples the same grey, with v between 68
    // and 74, so the asphalt shows faint patches.
    int v = (int)(68 + 7 * RaceHash(floorf(k / 3.0f)));
    g.Quad(Across(k, 7), Across(k + 1, 7), Across(k + 1, -7), Across(k, -7), Lit(Rgb(v, v + 2, v + 7)));
    // A nearly transparent black band darkens the middle three units of the road; it has to follow
    // the asphalt quad to blend over it.
    g.Quad(Across(k, 1.5f), Across(k + 1, 1.5f), Across(k + 1, -1.5f), Across(k, -1.5f), Rgb(0, 0, 0, 24));
    for (int s = -1; s <= 1; s += 2) {
      Strip(g, k, 6.7f, 6.45f, s, Lit(white));
      // Kerbs appear in bends from about 4 degrees and overlap both the road edge at 7 and the
      // verge. k & 2 changes colour every two samples: 0 and 1 white, 2 and 3 red.
      if (trk.curv[k] > 0.07f) Strip(g, k, 7.9f, 6.7f, s, Lit((k & 2) ? red : white));
    }
  }

  // The chequered start line: two rows of ten squares across sample 0.
  const Vector3 p0 = P(0), t0 = T(0), r0 = R(0);
  auto at = [&](float lat, float along) {
    return Vector3Add(p0, Vector3Add(Vector3Scale(r0, lat), Vector3Scale(t0, along)));
  };
  for (int row = 0; row < 2; row++)
    for (int j = 0; j < 10; j++) {
      // Ten squares of 1.4 span the road exactly, from -7 at j = 0 to 7 at the end of j = 9.
      float a = 1.4f * j - 7, b = 1.4f * j - 5.6f;
      float u0 = row == 0 ? -0.9f : 0, u1 = row == 0 ? 0 : 0.9f;
      // The xor with row shifts the second row by one square, so equal colours never meet along an
      // edge.
      Color c = ((j & 1) ^ row) ? Rgb(25, 25, 28) : white;
      g.Quad(at(a, u0), at(b, u0), at(b, u1), at(a, u1), c);
    }

  // The four grid slots' marks, each just ahead of its car's nose.
  static const float gd[4] = {-7, -7, -17, -17};
  // Together with gd these are the same four slots as in RaceGrid, listed in another order. Moving
  // the grid means changing both files.
  static const float go[4] = {-3, 3, -3, 3};
  for (int i = 0; i < 4; i++) {
    Vector3 p, t, r;
    // The slot at -7 gets its mark at -4.4, still before the start line; TrackAt wraps negative
    // distances to the end of the loop.
    TrackAt(gd[i] + 2.6f, p, t, r);
    Vector3 a = Vector3Add(p, Vector3Scale(r, go[i] - 1.2f)), b = Vector3Add(p, Vector3Scale(r, go[i] + 1.2f));
    Vector3 deep = Vector3Scale(t, 0.25f);
    g.Quad(a, b, Vector3Add(b, deep), Vector3Add(a, deep), white);
  }

  // Soft shadows under the roadside trees and rocks; city buildings cast none.
  if (map.theme != RaceTheme::City)
    for (const Vector4& d : trk.deco) {
      // A deco entry holds world x in x, world z in y and the scale in z, hence d.y in the third
      // place.
      Vector3 c{d.x + 1, 0, d.y - 1};
      float rad = 2.4f * d.z;
      const Color shadow = Rgb(0, 0, 0, 60);
      // Ten wedges of 36 degrees close the disc round its centre.
      for (int m = 0; m < 10; m++) {
        float a0 = 36 * m * DEG2RAD, a1 = 36 * (m + 1) * DEG2RAD;
        Vector3 q0{c.x + rad * cosf(a0), 0, c.z + rad * sinf(a0)};
        Vector3 q1{c.x + rad * cosf(a1), 0, c.z + rad * sinf(a1)};
        g.Tri(c, q0, q1, shadow);
      }
    }
}

// ---- the scenery ----

std::vector<float> RaceStandPlaces(float length) {
  std::vector<float> xs;
  // For a length of 10 the places run from -4.6 in steps of 0.7 up to 4.5, fourteen in all, as 5.2
  // is past the end at 4.7. A length of 0.5 starts beyond its end and gives an empty list.
  const float x0 = 0.4f - length / 2, end = length / 2 - 0.3f;
  for (int j = 0;; j++) {
    float x = x0 + 0.7f * j;
    if (!(x < end)) break;
    xs.push_back(x);
  }
  return xs;
}

float RaceStandLength(int i) {
  // Stand i covers samples c - 4 to c + 4 and the next starts where it ends: 4 to 12, then 12 to
  // 20. The extra 0.25 closes the joint between them.
  int c = 8 + 8 * i;
  return Vector3Distance(P(c + 4), P(c - 4)) + 0.25f;
}

void AddRaceSky(Geo& g, const RaceMap& map) {
  const float cx = CentreX(), cz = CentreZ();
  const int theme = map.theme;
  // FillRaceGlass puts the glow round the sun at this same position, so the two must move
  // together.
  g.Sphere({cx + 320, 230, cz - 330}, 30, 10, 14, Rgb(255, 250, 225));
  const int clouds = theme == RaceTheme::Desert ? 5 : theme == RaceTheme::Snow ? 22 : 16;
  for (int j = 0; j < clouds; j++) {
    // The offsets 40 and 80 draw separate hash values for angle, distance and height. With at most
    // 22 clouds the three index ranges do not overlap.
    float th = 2 * PI * RaceHash(j), d = 180 + 260 * RaceHash(j + 40), y = 110 + 50 * RaceHash(j + 80);
    for (int k = 0; k < 5; k++) {
      Vector3 c{cx + d * cosf(th) + 11.0f * (k - 2), y - 2 + 5.0f * (k & 1),
                cz + d * sinf(th) + 10 * RaceHash(7 * j + k)};
      g.Sphere(c, 10 + 8 * RaceHash(5 * j + k), 6, 10, Rgb(250, 251, 253));
    }
  }
}

// Mesas, skyline towers or mountains on a ring far out.
void AddRaceHorizon(Geo& g, const RaceMap& map) {
  const float cx = CentreX(), cz = CentreZ();
  const Color* pal = map.pal;
  for (int k = 0; k < 28; k++) {
    float th = 2 * PI * k / 28 + 0.15f * RaceHash(k + 3);
    float d = 470 + 40 * RaceHash(k + 9);
    // Starting at -2 sinks the foot below the ground plane, so no gap shows under the shape.
    Vector3 base{cx + d * cosf(th), -2, cz + d * sinf(th)};
    float h = 80 + 100 * RaceHash(k + 17), r = 90 + 50 * RaceHash(k + 23);
    if (map.theme == RaceTheme::Desert) {
      g.Cone(base, 0.55f * h, r, 0.62f * r, 12, pal[6]);
      // The rim starts at the height and radius where the body ends. With h = 100 the body runs
      // from -2 to 53 and the rim from 53 to 56.
      g.Cone({base.x, 0.55f * h - 2, base.z}, 3, 0.62f * r, 0.6f * r, 12, Rgb(150, 80, 52));
    } else if (map.theme == RaceTheme::City) {
      for (int l = -1; l <= 1; l++) {
        // (-sin, 0, cos) is the direction along the ring, so the three towers of one spot stand
        // side by side, 45 apart, as seen from the track.
        Vector3 at = Vector3Add(base, Vector3Scale(Vector3{-sinf(th), 0, cosf(th)}, 45.0f * l));
        // Numbers the towers 0, 1, 2 for k = 0, then 3, 4, 5 and so on, so each has its own width
        // seed.
        int f = 3 * k + l + 1;
        float w = 25 + 30 * RaceHash(f), hb = 60 + 150 * RaceHash(f + 2 * k);
        Color c = RaceHash(k + 7 * (l + 1)) > 0.5f ? pal[6] : Rgb(150, 165, 185);
        g.Box({at.x, 0.5f * hb - 2, at.z}, {w, hb, w}, c);
      }
    } else {
      bool snow = map.theme == RaceTheme::Snow;
      float hm = snow ? h * 1.35f : h;
      float e = snow ? 0.45f : 0.7f, f = snow ? 0.55f : 0.3f;
      g.Cone(base, hm, r, 0, 14, pal[6]);
      // At height fraction e the mountain's radius is (1 - e) * r, which equals f * r. The extra
      // 1.5 in radius and 0.5 in height keep the snow just outside the rock, so the surfaces do
      // not flicker through each other. Keep e + f at 1.
      g.Cone({base.x, e * hm - 2, base.z}, f * hm + 0.5f, f * r + 1.5f, 0, 14, Rgb(236, 240, 248));
    }
  }
}

void AddRaceHills(Geo& g, const RaceMap& map) {
  const float cx = CentreX(), cz = CentreZ();
  const Color* pal = map.pal;
  for (int l = 0; l < 22; l++) {
    float a = 2 * PI * l / 22 + 0.3f + 0.2f * RaceHash(l + 50);
    float d = 330 + 30 * RaceHash(l + 60);
    g.Cone({cx + d * cosf(a), -2, cz + d * sinf(a)}, 28 + 25 * RaceHash(l + 70), 70 + 30 * RaceHash(l + 80), 10, 12,
           pal[7]);
  }
}

// Walls along both sides of the whole loop, with a fence post every six samples.
static void AddBarriers(Geo& g) {
  const int n = (int)trk.pts.size();
  const float b = gSet.bright;
  // Quad takes colours as given, so the side shade and the brightness are applied here by hand;
  // Box does this itself.
  auto paint = [b](Color c, float k) { return Color{Cap(c.r * k * b), Cap(c.g * k * b), Cap(c.b * k * b), 255}; };
  const Color top = paint(Rgb(150, 150, 156), 0.7f), outer = paint(Rgb(190, 190, 196), 1);
  for (int k = 0; k < n; k++) {
    // Colour blocks are three samples long: 0 to 2 white, 3 to 5 red.
    const Color inner = paint((k / 3) & 1 ? Rgb(215, 45, 40) : Rgb(240, 240, 242), 0.92f);
    for (int s = -1; s <= 1; s += 2) {
      // The inner face stands where the verge ends, at 13.3, and the wall is half a unit thick.
      float a = 13.3f * s, o = 13.8f * s;
      g.Quad(Across(k, a, 0), Across(k + 1, a, 0), Across(k + 1, a, 1.1f), Across(k, a, 1.1f), inner);
      g.Quad(Across(k, a, 1.1f), Across(k + 1, a, 1.1f), Across(k + 1, o, 1.1f), Across(k, o, 1.1f), top);
      g.Quad(Across(k, o, 0), Across(k + 1, o, 0), Across(k + 1, o, 1.1f), Across(k, o, 1.1f), outer);
      // The post reaches from 1.1, the wall's top, to 3.5, the same span as the panes in
      // FillRaceGlass.
      if (k % 6 == 0) g.Box(Across(k, 13.55f * s, 2.3f), {0.1f, 2.4f, 0.1f}, Rgb(110, 112, 120));
    }
  }
}

// Four stands on the left of the first straight, filled with seated spectators.
static void AddGrandstands(Geo& g) {
  for (int i = 0; i < 4; i++) {
    const int c = 8 + 8 * i;
    const float len = RaceStandLength(i);
    // The origin sits 14.5 left of the track, just behind the barrier. Local x follows the track
    // and rows climb towards negative z.
    g.PushFrame(Vector3Subtract(P(c), Vector3Scale(R(c), 14.5f)), T(c));
    for (int m = 0; m < 6; m++) {
      float h = 0.55f * m + 0.6f;
      g.Box({0, h / 2, -1.1f * m - 0.55f}, {len, h, 1.1f}, Rgb(165, 168, 175));
      g.Box({0, h + 0.06f, -1.1f * m - 0.4f}, {len, 0.12f, 0.5f}, Rgb(40, 90, 170));
    }
    const std::vector<float> places = RaceStandPlaces(len);
    for (int m = 0; m < 6; m++) {
      float h = 0.55f * m + 0.6f, z = -1.1f * m - 0.6f;
      // Gives each row its own block of 100 seeds, so people do not repeat between rows while a
      // row has at most 100 places.
      int q = 1000 * i + 100 * m;
      for (float x : places) {
        float v = RaceHash(q);
        // A bit over half the places are taken; a hash outside this band leaves the seat empty.
        if (v >= 0.18f && v <= 0.75f) {
          g.Box({x, h + 0.45f, z}, {0.42f, 0.55f, 0.3f}, RACE_SHIRTS[q % 7]);
          g.Box({x, h + 0.88f, z}, {0.24f, 0.26f, 0.24f}, Rgb(230, 190, 150));
        }
        // Counts empty places too, so a spectator's look depends on the seat and not on who sits
        // before it.
        q++;
      }
    }
    g.Box({0, 1.9f, -7}, {len, 3.8f, 0.4f}, Rgb(150, 152, 160));
    for (float x : {-(len / 2 - 0.3f), 0.0f, len / 2 - 0.3f})
      g.Box({x, 3.4f, -7}, {0.3f, 6.8f, 0.3f}, Rgb(120, 122, 130));
    // The roof's underside is at 6.8, exactly on top of the three pillars.
    g.Box({0, 6.9f, -3.2f}, {len + 0.4f, 0.2f, 8}, Rgb(225, 228, 235));
    g.Box({0, 8.3f, -6.8f}, {0.08f, 2.6f, 0.08f}, Rgb(200, 200, 205));
    g.Pop();
  }
}

// The pit building on the right, its six garages facing the track.
static void AddPits(Geo& g) {
  const Color wall = Rgb(225, 228, 232), roof = Rgb(70, 72, 80), blue = Rgb(80, 140, 200);
  g.PushFrame(Vector3Add(P(20), Vector3Scale(R(20), 15.3f)), T(20));
  // Centre 6 and depth 12 put the front wall at local z = 0. The doors, slats and signs use
  // slightly negative z to stand out from it towards the track.
  g.Box({0, 2.6f, 6}, {36, 5.2f, 12}, wall);
  for (int gi = 0; gi < 6; gi++) {
    float x = 6.0f * gi - 15;
    g.Box({x, 1.6f, -0.02f}, {4.6f, 3.2f, 0.1f}, Rgb(50, 54, 62));
    for (int j = 0; j < 6; j++) g.Box({x, 0.3f + 0.5f * j, -0.08f}, {4.6f, 0.04f, 0.04f}, Rgb(80, 84, 92));
    // gi & 3 runs through the four team colours and starts again, so garages 4 and 5 repeat those
    // of 0 and 1.
    g.Box({x, 3.45f, -0.05f}, {4.6f, 0.3f, 0.08f}, RACE_TEAM[gi & 3]);
  }
  g.Box({0, 4.4f, -0.04f}, {35, 0.9f, 0.08f}, blue);
  g.Box({0, 5.35f, 6}, {36.6f, 0.3f, 12.6f}, roof);
  g.Box({-4, 6.5f, 0.3f}, {14.4f, 2.1f, 0.2f}, Rgb(30, 32, 40));
  g.Box({13, 7.5f, 6}, {7, 4.4f, 7}, wall);
  g.Box({13, 8, 2.48f}, {6.6f, 2.2f, 0.1f}, blue);
  g.Box({13, 9.85f, 6}, {7.6f, 0.3f, 7.6f}, roof);
  g.Pop();
}

static void AddGantry(Geo& g) {
  for (int s = -1; s <= 1; s += 2) g.Box(Across(0, 8.4f * s, 4), {0.8f, 8, 0.8f}, Rgb(60, 64, 72));
  g.PushFrame(Vector3Add(P(0), Vector3{0, 8.2f, 0}), T(0));
  g.Box({0, 0, 0}, {1, 1.6f, 17.6f}, Rgb(40, 44, 52));
  // Five lamp boxes hang under the beam, shifted to negative local x, the side from which cars
  // reach the line.
  for (int z = -2; z <= 2; z++) g.Box({-0.3f, -1.3f, 1.1f * z}, {0.5f, 1, 0.8f}, Rgb(25, 25, 28));
  g.Pop();
}

// Eight boards alternating sides; on a short track the last ones wrap round to its start.
static void AddBoards(Geo& g) {
  for (int z = 0; z < 8; z++) {
    // The desert map has 11 points and so 440 samples; board 6 asks for sample 444 and lands on
    // sample 4.
    const int c = 60 + 64 * z;
    const bool left = (z & 1) == 0;
    const float lateral = left ? -14.9f : 14.9f, s = left ? 1.0f : -1.0f;
    const Vector3 r = R(c), t = T(c);
    const Vector3 b = Across(c, lateral, 2.6f);
    for (int e = -1; e <= 1; e += 2) {
      Vector3 post = Vector3Add(b, Vector3Scale(t, 2.6f * e));
      post.y -= 1.6f;
      g.Box(post, {0.18f, 2, 0.18f}, Rgb(90, 92, 100));
    }
    // Turns local z to point from the board to the track on either side; s flips the right vector
    // for boards on the right. The panel's negative z then places it behind that plane.
    g.PushTurn(b, atan2f(s * r.x, s * r.z));
    g.Box({0, 0, -0.12f}, {6.4f, 1.8f, 0.16f}, Rgb(40, 42, 50));
    g.Pop();
  }
}

static void AddBuilding(Geo& g, float x, float z, float s) {
  // The seed comes from the position, so a building keeps its shape between fills. fabsf keeps q
  // from going negative, which q % 5 needs as an index.
  const int q = (int)fabsf(7 * x + 13 * z);
  const float w = 4 * RaceHash(q) + 8, d = 3.5f * s + 8, hb = 45 * RaceHash(q + 1) + 12;
  g.Box({x, hb / 2, z}, {d, hb, w}, walls[q % 5]);
  for (int j = 0;; j++) {
    // Window bands stop 1.5 below the roof: a height of 12 gets them at 3, 6.2 and 9.4. They are
    // 0.12 wider than the walls so that they show on all four sides.
    float y = 3 + 3.2f * j;
    if (!(y < hb - 1.5f)) break;
    g.Box({x, y, z}, {d + 0.12f, 1.3f, w + 0.12f}, Rgb(70, 110, 150));
  }
  g.Box({x, hb + 0.3f, z}, {0.9f * d, 0.6f, 0.9f * w}, Rgb(90, 92, 98));
  if (RaceHash(q + 2) > 0.6f) g.Box({x + 0.2f * d, hb + 1.6f, z}, {1.6f, 2.6f, 1.6f}, Rgb(150, 150, 155));
}

static void AddCactus(Geo& g, float x, float z, float s) {
  const Color c = Rgb(70, 135, 72);
  g.Cone({x, 0, z}, 4.2f * s, 0.45f * s, 0.4f * s, 8, c);
  g.Sphere({x, 4.2f * s, z}, 0.4f * s, 4, 8, c);
  // The left arm low, the right one higher.
  for (int side = -1; side <= 1; side += 2) {
    float y = (side < 0 ? 1.6f : 2.3f) * s;
    g.Box({x + 0.85f * s * side, y, z}, {0.9f * s, 0.5f * s, 0.5f * s}, c);
    g.Cone({x + 1.25f * s * side, y, z}, 1.4f * s, 0.26f * s, 0.24f * s, 7, c);
    // The cap's height is the arm's start plus its length of 1.4: 1.6 gives 3.0 and 2.3 gives 3.7.
    // Change these numbers together.
    g.Sphere({x + 1.25f * s * side, (side < 0 ? 3.0f : 3.7f) * s, z}, 0.24f * s, 4, 7, c);
  }
}

static void AddTree(Geo& g, float x, float z, float s, int kind, bool snow) {
  g.Cone({x, 0, z}, 2.2f * s, 0.3f * s, 0.22f * s, 7, Rgb(105, 72, 45));
  // Kind 2 is the round-crowned tree, but on the snow map it falls through to the layered cones
  // below.
  if (kind == 2 && !snow) {
    g.Sphere({x, 3.6f * s, z}, 2.2f * s, 6, 9, Rgb(58, 122, 50));
    g.Sphere({x + 0.6f * s, 4.3f * s, z - 0.5f * s}, 1.6f * s, 6, 9, Rgb(84, 152, 62));
    g.Sphere({x - 0.9f * s, 3.4f * s, z + 0.7f * s}, 1.4f * s, 6, 9, Rgb(66, 134, 54));
    return;
  }
  const Color leaves = snow ? Rgb(40, 92, 62) : kind == 0 ? Rgb(44, 110, 52) : Rgb(60, 128, 60);
  for (int j = 0; j < 3; j++) {
    // Each tier starts below the tip of the one under it: at scale 1 the first reaches 4.1 and the
    // second starts at 2.8, so no trunk shows between them.
    float base = (1.5f * j + 1.3f) * s, h = (2.8f - 0.4f * j) * s, r = (2.4f - 0.6f * j) * s;
    g.Cone({x, base, z}, h, r, 0, 9, leaves);
    // As with the mountains, the snow cone is a little wider and taller than the tier it covers.
    if (snow) g.Cone({x, base + 0.45f * h, z}, 0.55f * h + 0.05f, 0.55f * r + 0.08f, 0, 9, Rgb(240, 244, 250));
  }
}

void AddRaceRoadside(Geo& g, const RaceMap& map) {
  const int theme = map.theme;
  for (const Vector4& d : trk.deco) {
    const float x = d.x, z = d.y, s = d.z;
    // AddRoadsideSpots stores the kind, 0 to 2, as a float. The city ignores it; in the desert 2
    // is a rock and the rest are cacti.
    const int kind = (int)d.w;
    if (theme == RaceTheme::City)
      AddBuilding(g, x, z, s);
    else if (theme == RaceTheme::Desert && kind == 2)
      g.Sphere({x, 0.4f * s, z}, 1.4f * s, 5, 8, Rgb(170, 118, 84));
    else if (theme == RaceTheme::Desert)
      AddCactus(g, x, z, s);
    else
      AddTree(g, x, z, s, kind, theme == RaceTheme::Snow);
  }
}

void FillRaceSolid(Geo& g) {
  if (trk.pts.empty()) return;
  const RaceMap& map = RACE_MAPS[gMap];
  AddRaceSky(g, map);
  AddRaceHorizon(g, map);
  // The city's palette entry 7, the hill colour, is fully transparent black, so hills have nothing
  // to be painted with there.
  if (map.theme != RaceTheme::City) AddRaceHills(g, map);
  AddBarriers(g);
  AddGrandstands(g);
  AddPits(g);
  AddGantry(g);
  AddBoards(g);
  AddRaceRoadside(g, map);
}

void FillRaceGlass(Geo& g) {
  const int n = (int)trk.pts.size();
  if (n == 0) return;
  g.Sphere({CentreX() + 320, 230, CentreZ() - 330}, 44, 10, 14, Rgb(255, 240, 190, 60));
  const Color pane = Rgb(200, 205, 215, 38);
  for (int k = 0; k < n; k++)
    for (int s = -1; s <= 1; s += 2) {
      // Panes stand on the middle of the wall's top, halfway between 13.3 and 13.8, in line with
      // the posts.
      float a = 13.55f * s;
      g.Quad(Across(k, a, 1.1f), Across(k + 1, a, 1.1f), Across(k + 1, a, 3.5f), Across(k, a, 3.5f), pane);
    }
}

// ---- the models ----

static Model ToModel(const Geo& g) {
  Mesh m{};
  m.vertexCount = (int)g.pos.size() / 3;
  m.triangleCount = (int)g.pos.size() / 9;
  // The arrays come from MemAlloc because raylib frees them itself when the model is unloaded;
  // memory owned by the Geo vectors could not be handed over.
  m.vertices = (float*)MemAlloc((unsigned int)(g.pos.size() * sizeof(float)));
  m.colors = (unsigned char*)MemAlloc((unsigned int)g.col.size());
  if (!g.pos.empty()) std::memcpy(m.vertices, g.pos.data(), g.pos.size() * sizeof(float));
  if (!g.col.empty()) std::memcpy(m.colors, g.col.data(), g.col.size());
  // Must come before LoadModelFromMesh, which copies the Mesh struct: the buffer ids written by
  // the upload have to be in it by then.
  raceUpload(&m);
  return LoadModelFromMesh(m);
}

void BuildRaceScene() {
  if (raceBuilt) return;
  raceBuilt = true;
  // Returns at once if the track is already sampled, as after MapKeys, so the roadside spots are
  // not drawn anew.
  BuildTrack();
  {
    Geo ground, solid, glass;
    FillRaceGround(ground);
    FillRaceSolid(solid);
    FillRaceGlass(glass);
    raceGround = ToModel(ground);
    raceSolid = ToModel(solid);
    raceGlass = ToModel(glass);
  }
}

void ReleaseRaceScene() {
  if (!raceBuilt) return;
  raceUnload(raceGround);
  raceUnload(raceSolid);
  raceUnload(raceGlass);
  // Clears the handles so that nothing keeps pointing at freed buffers; the track itself stays.
  raceGround = raceSolid = raceGlass = Model{};
  raceBuilt = false;
}

bool MapKeys() {
  // Pressing left and right in the same frame cancels out to 0 and counts as no change.
  int dir = (KeyPressed(KEY_RIGHT) || KeyPressed(KEY_D)) - (KeyPressed(KEY_LEFT) || KeyPressed(KEY_A));
  if (dir == 0) return false;
  // Adding 4 keeps the sum from going negative: left from map 0 gives 3, right from map 3 gives 0.
  int next = (gMap + dir + 4) % 4;
  if (next == gMap && !trk.pts.empty()) return true;
  gMap = next;
  // BuildTrack does nothing while samples exist, so the track has to be emptied first, and gMap
  // set before it, since that picks the map.
  trk = Track{};  // releases every sample vector
  ReleaseRaceScene();
  BuildTrack();
  return true;
}
