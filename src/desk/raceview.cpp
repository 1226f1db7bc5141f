// The race's 3D view (sky, baked scene, skid marks, spectators, start lights, billboards, cars,
// snow, puffs) into the desk games' render target, and the race minimap.
#include <cmath>
#include "core/screen.h"
#include "desk/race.h"
#include "desk/racescene.h"
#include "raymath.h"
#include "render/labels.h"
#include "render/prims.h"
#include "render/targets.h"
#include "rlgl.h"

namespace {

const Color fDark{28, 30, 36, 255};
const Color fGlass{105, 155, 205, 255};
const Color fWhite{240, 240, 245, 255};
const Color fMetal{200, 205, 215, 255};

float H(float n) { return RaceHash(n); }

Vector3 Add(Vector3 a, Vector3 b) { return Vector3Add(a, b); }
Vector3 Scale(Vector3 a, float k) { return Vector3Scale(a, k); }

// Each mark is a flat quad from s.a to s.b. The sideways offset is the segment given a quarter
// turn in the ground plane and scaled to 0.14: a segment of (0, 0, 2) has l = 2 and o = (-0.14, 0,
// 0), so the strip is 0.28 wide.
void DrawSkids(const RaceGame& g) {
  if (g.skids.empty()) return;
  const Color col{15, 16, 17, 110};
  int inBatch = 0;
  rlBegin(RL_QUADS);
  for (const Skid& s : g.skids) {
    Vector3 d = Vector3Subtract(s.b, s.a);
    float l = Vector3Length(d);
    // A near-zero length would blow up the division below; a segment over 5 units long is left out
    // as well.
    if (l < 0.01f || l > 5) continue;
    Vector3 o = Scale(Vector3{-d.z, 0, d.x}, 0.14f / l);
    // Splits the marks into runs of 100 quads. Skipped segments do not count, as they continue
    // before reaching this line.
    if (inBatch == 100) {
      rlEnd();
      rlBegin(RL_QUADS);
      inBatch = 0;
    }
    Quad(Vector3Subtract(s.a, o), Add(s.a, o), Add(s.b, o), Vector3Subtract(s.b, o), col);
    inBatch++;
  }
  rlEnd();
}

// Two stacked quads per car fake a soft shadow: the inner one covers 4.4 by 2.16 units, the outer
// one is 14% larger and half as strong, so the rim is paler than the middle. Yaw 0 faces -z, which
// gives the signs of f and s.
void DrawCarShadows(const RaceGame& g) {
  rlBegin(RL_QUADS);
  for (const Racer& c : g.cars) {
    Vector3 f{-std::sin(c.yaw), 0, -std::cos(c.yaw)};
    Vector3 s{std::cos(c.yaw), 0, -std::sin(c.yaw)};
    const float vs[2] = {1.0f, 1.14f};
    const unsigned char alpha[2] = {90, 45};
    for (int k = 0; k < 2; k++) {
      Vector3 F = Scale(f, 2.2f * vs[k]), S = Scale(s, 1.08f * vs[k]);
      Vector3 p = c.pos;
      Quad(Add(Add(p, F), S), Vector3Subtract(Add(p, F), S), Vector3Subtract(Vector3Subtract(p, F), S),
           Add(Vector3Subtract(p, F), S), Color{0, 0, 0, alpha[k]});
    }
  }
  rlEnd();
}

void DrawStands() {
  float t = (float)gTime;
  for (int i = 0; i < 4; i++) {
    // The stands are at samples 8, 16, 24 and 32, on the left of the road; TrackWrap keeps the
    // index valid on a short track.
    int c = TrackWrap(8 + 8 * i);
    Vector3 p = trk.pts[c], tn = trk.tan[c], rt = trk.right[c];
    Vector3 o = Vector3Subtract(p, Scale(rt, 14.5f));
    rlPushMatrix();
    rlTranslatef(o.x, o.y, o.z);
    // Turns local +x onto the track tangent, so places run along the road and negative z leads
    // away from it.
    rlRotatef(std::atan2(-tn.z, tn.x) * RAD2DEG, 0, 1, 0);
    std::vector<float> places = RaceStandPlaces(RaceStandLength(i));
    for (int j = 0; j < 6; j++) {
      // Rows climb and recede together: row 0 is 0.6 up and 0.6 back, row 5 is 3.35 up and 6.1
      // back.
      float u = 0.55f * j + 0.6f, z = -1.1f * j - 0.6f;
      for (size_t k = 0; k < places.size(); k++) {
        // A fixed number for each seat, so the hash gives the same spectator every frame without
        // storing the crowd. Stand 2, row 3, place 4 is 2304 and wears shirt 2304 % 7 = 1.
        int q = 1000 * i + 100 * j + (int)k;
        float h = H((float)q), x = places[k];
        if (h <= 0.75f) continue;
        // The hash also shifts the phase, so the crowd does not jump in unison.
        float b = 0.16f * std::fabs(std::sin(7 * t + 20 * h));
        DrawBox({x, u + 0.45f + b, z}, {0.42f, 0.55f, 0.3f}, RACE_SHIRTS[q % 7]);
        DrawBox({x, u + 0.88f + b, z}, {0.24f, 0.26f, 0.24f}, Color{230, 190, 150, 255});
        if (h > 0.93f) DrawBox({x + 0.2f, u + 1.2f + b, z}, {0.06f, 0.5f, 0.06f}, RACE_TEAM[q % 4]);
      }
    }
    // The flag: fixed at the pole, the wave grows toward the free end.
    float zm[7];
    // The free end, 1.8 units from the pole, swings at most 0.12 to either side of z = -6.8.
    for (int m = 0; m <= 6; m++) zm[m] = 0.12f * std::sin(6 * t - 0.9f * m) * m / 6.0f - 6.8f;
    rlBegin(RL_QUADS);
    for (int k = 0; k < 6; k++) {
      Color col = Mul(RACE_TEAM[i], 0.85f + 0.15f * std::sin(6 * t - k));
      Quad({0.3f * k, 9.5f, zm[k]}, {0.3f * (k + 1), 9.5f, zm[k + 1]}, {0.3f * (k + 1), 8.7f, zm[k + 1]},
           {0.3f * k, 8.7f, zm[k]}, col);
    }
    rlEnd();
    rlPopMatrix();
  }
}

void DrawStartLights(const RaceGame& g) {
  Vector3 p = trk.pts[0], tn = trk.tan[0], rt = trk.right[0];
  // A further lamp lights every 0.6 s of the three-second countdown: at 3 s left one is lit, at
  // 2.3 s two, at 0.5 s all five. The cap matters at exactly 0, where the formula gives 6.
  int lit = 0;
  if (g.state == RaceState::Countdown)
    lit = std::min((int)std::floor((3 - g.countdown) * 5 / 3) + 1, 5);
  for (int i = 0; i < 5; i++) {
    Vector3 c = Add(Vector3Subtract(Add(p, {0, 6.9f, 0}), Scale(tn, 0.58f)), Scale(rt, (i - 2) * 1.1f));
    Color col = i < lit ? Color{255, 40, 30, 255} : Color{70, 22, 20, 255};
    // While goT runs, green overrides whatever the countdown lit.
    if (g.goT > 0) col = Color{60, 255, 90, 255};
    DrawSphereEx(c, 0.28f, 8, 8, col);
  }
}

void DrawBillboards() {
  Vector3 p = trk.pts[0], tn = trk.tan[0];
  Vector3 top = Add(p, {0, 8.2f, 0});
  // The same label is drawn on both faces of the start banner, once against the driving direction
  // for oncoming cars and once along it.
  DrawLabel(lblRace[0], Vector3Subtract(top, Scale(tn, 0.52f)), Vector3Negate(tn), 17, 1.45f, false);
  DrawLabel(lblRace[0], Add(top, Scale(tn, 0.52f)), tn, 17, 1.45f, false);
  int k = TrackWrap(20);
  Vector3 pit = Add(Vector3Subtract(Add(trk.pts[k], Scale(trk.right[k], 15.48f)), Scale(trk.tan[k], 4)),
                    {0, 6.5f, 0});
  DrawLabel(lblRace[1], pit, Vector3Negate(trk.right[k]), 14, 1.9f, false);
  // Boards past the end of a short track stand at the wrapped sample, as their panels do.
  for (int z = 0; z < 8; z++) {
    int c = TrackWrap(60 + 64 * z);
    Vector3 r = trk.right[c];
    // Even boards stand left of the road and odd ones right of it, so the normal flips to face the
    // road from either side. The 0.02 along it in the next line lifts the label off its panel,
    // which would otherwise flicker through.
    Vector3 n = z % 2 == 0 ? r : Vector3Negate(r);
    Vector3 at = Add(Add(Add(trk.pts[c], Scale(r, z % 2 == 0 ? -14.9f : 14.9f)), {0, 2.6f, 0}), Scale(n, 0.02f));
    DrawLabel(lblRace[2 + z % 4], at, n, 6, 1.5f, false);
  }
}

void Cylinder(Vector3 a, Vector3 b, float r, int sides, Color c) { DrawCylinderEx(a, b, r, r, sides, c); }

// Expects the car's matrix to be current, as DrawCar leaves it. The car faces -z, so w == 0 is the
// front axle, the one that steers.
void DrawWheels(const Racer& c) {
  for (int s = -1; s <= 1; s += 2) {
    for (int w = 0; w < 2; w++) {
      float z = w == 0 ? -1.25f : 1.25f;
      rlPushMatrix();
      rlTranslatef(0.86f * s, 0.4f, z);
      if (w == 0) rlRotatef(c.steer * 25, 0, 1, 0);
      // Spin comes after steering so that the wheel rolls about its already turned axle; the other
      // way round the axle itself would tumble. The angle is negative because rolling toward -z
      // carries the top of the wheel forward.
      rlRotatef(-c.wheelSpin * RAD2DEG, 1, 0, 0);
      Cylinder({-0.17f, 0, 0}, {0.17f, 0, 0}, 0.4f, 16, Mul(fDark, 1));
      // Multiplying x by s puts the rim, spokes and hub on the outer face of both the left and
      // right wheels.
      Cylinder({0.17f * s, 0, 0}, {0.18f * s, 0, 0}, 0.27f, 16, Mul(fMetal, 0.8f));
      for (int k = 0; k < 5; k++) {
        rlPushMatrix();
        rlRotatef(72.0f * k, 1, 0, 0);
        DrawBox({0.185f * s, 0.13f, 0}, {0.02f, 0.25f, 0.07f}, fMetal);
        rlPopMatrix();
      }
      Cylinder({0.18f * s, 0, 0}, {0.2f * s, 0, 0}, 0.07f, 8, Mul(fDark, 1));
      rlPopMatrix();
    }
  }
}

void DrawTilted(Vector3 at, float degrees, Vector3 size, Color col) {
  rlPushMatrix();
  // Moving first and turning second tilts the box about its own centre instead of the car's
  // origin.
  rlTranslatef(at.x, at.y, at.z);
  rlRotatef(degrees, 1, 0, 0);
  DrawBox({0, 0, 0}, size, col);
  rlPopMatrix();
}

void DrawCar(const Racer& c) {
  const Color C = c.color;
  rlPushMatrix();
  rlTranslatef(c.pos.x, c.pos.y, c.pos.z);
  rlRotatef(c.yaw * RAD2DEG, 0, 1, 0);
  // The body leans with steering and speed, up to 4 degrees: full steer at speed 50 gives -3, and
  // at 80 the -4.8 is clamped to -4.
  rlRotatef(Clamp(-c.steer * std::fabs(c.speed) * 0.06f, -4, 4), 0, 0, 1);
  DrawBox({0, 0.32f, 0}, {1.84f, 0.22f, 4}, fDark);
  DrawBox({0, 0.62f, 0}, {1.9f, 0.42f, 3.96f}, C);
  DrawBox({0, 0.36f, -2.02f}, {1.8f, 0.2f, 0.12f}, fDark);
  DrawBox({0, 0.36f, 2.02f}, {1.8f, 0.2f, 0.12f}, fDark);
  DrawBox({0, 0.27f, -2.1f}, {1.7f, 0.05f, 0.25f}, fDark);
  DrawBox({0, 1.08f, 0.2f}, {1.54f, 0.5f, 1.6f}, fGlass);
  DrawBox({0, 1.36f, 0.22f}, {1.6f, 0.07f, 1.55f}, C);
  for (int s = -1; s <= 1; s += 2) {
    DrawBox({0.775f * s, 1.08f, -0.58f}, {0.06f, 0.52f, 0.1f}, C);
    DrawBox({0.775f * s, 1.08f, 0.22f}, {0.05f, 0.52f, 0.08f}, C);
    DrawBox({0.775f * s, 1.08f, 0.98f}, {0.06f, 0.52f, 0.12f}, C);
  }
  DrawTilted({0, 1.08f, -0.86f}, -41, {1.5f, 0.04f, 0.78f}, fGlass);
  DrawTilted({0, 1.08f, 1.26f}, 48, {1.5f, 0.04f, 0.72f}, fGlass);
  for (int s = -1; s <= 1; s += 2) {
    DrawBox({0.6f * s, 1.0f, 1.8f}, {0.08f, 0.36f, 0.14f}, fDark);
    DrawBox({0.96f * s, 1.17f, 1.84f}, {0.04f, 0.22f, 0.46f}, fDark);
  }
  DrawBox({0, 1.21f, 1.84f}, {1.9f, 0.06f, 0.42f}, C);
  DrawBox({0, 0.52f, -2}, {0.9f, 0.18f, 0.04f}, fDark);
  for (int s = -1; s <= 1; s += 2) {
    DrawBox({1.0f * s, 1.0f, -0.5f}, {0.16f, 0.06f, 0.06f}, fDark);
    DrawBox({1.08f * s, 1.04f, -0.5f}, {0.08f, 0.14f, 0.18f}, C);
    DrawBox({0.62f * s, 0.7f, -1.99f}, {0.44f, 0.14f, 0.06f}, Color{255, 250, 215, 255}, true);
    if (c.braking)
      DrawBox({0.62f * s, 0.7f, 1.99f}, {0.46f, 0.12f, 0.06f}, Color{255, 40, 30, 255}, true);
    else
      DrawBox({0.62f * s, 0.7f, 1.99f}, {0.46f, 0.12f, 0.06f}, Color{140, 20, 20, 255});
    Cylinder({0.45f * s, 0.3f, 1.95f}, {0.45f * s, 0.3f, 2.14f}, 0.07f, 8, Mul(fMetal, 1));
  }
  DrawBox({0, 0.5f, 2.02f}, {0.52f, 0.14f, 0.03f}, fWhite);
  for (int s = -1; s <= 1; s += 2) {
    // Stripes sit just proud of the paint to avoid flicker: the body's top is at 0.83 and this
    // stripe fills 0.83 to 0.84. The roof stripe and door plates are offset the same way.
    DrawBox({0.22f * s, 0.835f, -1.45f}, {0.16f, 0.01f, 1.1f}, fWhite);
    DrawBox({0.22f * s, 1.4f, 0.22f}, {0.16f, 0.01f, 1.5f}, fWhite);
    DrawBox({0.22f * s, 0.835f, 1.5f}, {0.16f, 0.01f, 0.9f}, fWhite);
    DrawBox({0.955f * s, 0.64f, 0.2f}, {0.02f, 0.32f, 0.46f}, fWhite);
    DrawBox({0.962f * s, 0.64f, 0.2f}, {0.02f, 0.2f, 0.07f}, fDark);
  }
  DrawWheels(c);
  rlPopMatrix();
}

// Keeps no flake state: each position follows from the index and the time. x and z are centred on
// the camera, so the 70-unit square of snow travels with it, while the height is in world units.
void DrawSnow(Vector3 e) {
  float t = (float)gTime;
  for (int i = 0; i < 260; i++) {
    float x = e.x + 70 * H((float)i) - 35 + 0.6f * std::sin(t + i);
    // Falls from 22 toward 0, then wraps to the top. A flake whose speed hash is 0.5 drops 2 units
    // a second and takes 11 s.
    float y = 22 - std::fmod((H(i + 600.0f) + 1.5f) * t + 22 * H(i + 900.0f), 22.0f);
    float z = e.z + 70 * H(i + 300.0f) - 35;
    DrawBox({x, y, z}, {0.12f, 0.12f, 0.12f}, Color{250, 252, 255, 255}, true);
  }
}

void DrawPuffs(const RaceGame& g) {
  for (const RacePuff& p : g.puffs) {
    float a = p.age / 1.2f;
    Color c = p.dust ? Color{170, 150, 110, 255} : Color{225, 225, 230, 255};
    // A puff fades over 1.2 s while it grows and rises: at age 0.6 its alpha is 55 and its radius
    // 0.65. The clamp keeps an older puff from casting a negative number to unsigned char.
    c.a = (unsigned char)Clamp((1 - a) * 110, 0, 255);
    DrawSphereEx({p.pos.x, p.pos.y + p.age, p.pos.z}, 0.8f * a + 0.25f, 6, 8, c);
  }
}

}  // namespace

void RenderRace3D(RaceGame& g) {
  BuildRaceScene();
  // The grid is set after the scene is built and before anything reads the cars' positions.
  if (!g.ready) RaceGrid(g);
  const RaceMap& map = RACE_MAPS[gMap];
  BeginTextureMode(snake3dRT);
  ClearBackground(BLACK);
  DrawRectangleGradientV(0, 0, snake3dRT.texture.width, snake3dRT.texture.height, map.pal[4], map.pal[5]);
  // The code below indexes sample 0, so without a track only the sky is drawn. The texture mode
  // must still be closed before leaving.
  if (trk.pts.empty()) {
    EndTextureMode();
    return;
  }
  float t = (float)gTime;
  Camera3D cam{};
  cam.up = {0, 1, 0};
  // The view widens with speed: 58 degrees at rest, 65 at speed 50.
  cam.fovy = 58 + 0.14f * std::fabs(g.cars[0].speed);
  cam.projection = CAMERA_PERSPECTIVE;
  // The menu camera circles the player's car at radius 12, one turn in about 25 s.
  if (g.state == RaceState::Menu) {
    float a = 0.25f * t;
    Vector3 P = g.cars[0].pos;
    cam.position = {P.x + 12 * std::cos(a), P.y + 4, P.z + 12 * std::sin(a)};
    cam.target = {P.x, P.y + 1, P.z};
  } else {
    // Added to both position and target, so the shake shifts the camera without turning it.
    Vector3 sh{0.4f * g.shake * std::sin(70 * t), 0.3f * g.shake * std::cos(63 * t), 0};
    cam.position = Add(g.camPos, sh);
    cam.target = Add(g.camTarget, sh);
  }
  BeginMode3D(cam);
  rlDrawRenderBatchActive();
  rlDisableBackfaceCulling();
  // Ground, skids and shadows lie in nearly the same plane, so they are layered by draw order
  // instead of depth. With the test off they write no depth either, and the scene drawn next
  // covers them.
  rlDisableDepthTest();
  DrawModel(raceGround, {0, 0, 0}, 1, WHITE);
  DrawSkids(g);
  DrawCarShadows(g);
  // rlgl queues quads, so the skids and shadows must be flushed before the depth test returns, or
  // they would be drawn with it on.
  rlDrawRenderBatchActive();
  rlEnableDepthTest();
  DrawModel(raceSolid, {0, 0, 0}, 1, WHITE);
  DrawStands();
  DrawStartLights(g);
  DrawBillboards();
  for (const Racer& c : g.cars) DrawCar(c);
  if (map.theme == RaceTheme::Snow) DrawSnow(cam.position);
  DrawPuffs(g);
  // Sends the queued cars, snow and puffs first, so that raceGlass blends over them.
  rlDrawRenderBatchActive();
  DrawModel(raceGlass, {0, 0, 0}, 1, WHITE);
  rlDrawRenderBatchActive();
  rlEnableBackfaceCulling();
  EndMode3D();
  EndTextureMode();
}

// One scale serves both axes, so the track keeps its shape, with at least 12 pixels of margin. In
// a 176 by 150 box, a track 200 wide and 252 deep gets k = min(0.5, 0.76) = 0.5 and starts 38
// pixels from the left.
Vector2 RaceMinimapPoint(Rectangle r, float x, float z) {
  float w = trk.max[0] - trk.min[0], d = trk.max[1] - trk.min[1];
  // A track with no extent would divide by zero, so its points go to the middle of the box.
  if (w <= 0 || d <= 0) return {r.x + r.width / 2, r.y + r.height / 2};
  float k = std::fmin((r.height - 24) / d, (r.width - 24) / w);
  Vector2 o{r.x + (r.width - w * k) / 2, r.y + (r.height - d * k) / 2};
  return {o.x + (x - trk.min[0]) * k, o.y + (z - trk.min[1]) * k};
}

void DrawRaceMinimap(const RaceGame& g, Rectangle r) {
  DrawRectangleRounded(r, 0.12f, 4, Color{0, 0, 0, 140});
  int n = (int)trk.pts.size();
  if (n == 0) return;
  auto at = [&](Vector3 p) { return RaceMinimapPoint(r, p.x, p.z); };
  const float widths[2] = {7, 3};
  const Color cols[2] = {{20, 22, 28, 255}, {200, 205, 215, 255}};
  // The dark outline is finished before the light line starts, so no outline segment covers the
  // line at a joint. The modulo joins the last piece back to the start.
  for (int pass = 0; pass < 2; pass++)
    for (int i = 0; i < n; i += 4) DrawLineEx(at(trk.pts[i]), at(trk.pts[(i + 4) % n]), widths[pass], cols[pass]);
  DrawLineEx(at(Vector3Subtract(trk.pts[0], Scale(trk.right[0], 9))), at(Add(trk.pts[0], Scale(trk.right[0], 9))), 2,
             WHITE);
  // Drawn in reverse so that the player, added after the loop, stays on top when the dots overlap.
  for (int i = 3; i >= 1; i--) DrawCircleV(at(g.cars[i].pos), 4, g.cars[i].color);
  DrawCircleV(at(g.cars[0].pos), 6.5f, WHITE);
  DrawCircleV(at(g.cars[0].pos), 5, g.cars[0].color);
}

// Works in whole hundredths: 83.456 becomes 8346, which splits into 1 minute and 23.46 seconds.
// Negative times count as 0.
std::string RaceTimeText(float t) {
  // Rounded first, so 59.999 reads 1:00.00 and never 0:60.00.
  long long c = std::llround(std::fmax(t, 0.0f) * 100.0);
  char buf[32];
  snprintf(buf, sizeof buf, "%lld:%05.2f", c / 6000, (c % 6000) / 100.0);
  return buf;
}

// A record of 0 means that none is set yet and shows as a dash.
std::string RaceRecordText(float t) { return t > 0 ? RaceTimeText(t) : "—"; }
