// The workshop hall around the giant computer: its shell with lamps, door, posters, radiators,
// clock and extinguisher stations, and the furniture (bench, parts shelf, tables, crates, plant,
// bin) that also casts into the shadow map.
#include "render/room.h"
#include <cmath>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/layout.h"
#include "core/level.h"
#include "raymath.h"
#include "render/itemmodels.h"
#include "render/labels.h"
#include "render/lighting.h"
#include "render/models.h"
#include "render/prims.h"
#include "rlgl.h"

namespace {
// Draws the hall from fixed coordinates: DrawRoom runs Shell in the visible pass only and
// Furniture in both passes, so the furniture that is seen also casts the shadows. The helpers
// share gMat: they set it before the shapes it applies to and put it back to 0 for plain ones, and
// DrawRoom restores the caller's value at the end. The inner wall faces lie 30 units from the
// centre and the ceiling at 24, and thin parts step slightly into the room so that stacked
// surfaces do not fight for depth. Several helpers build an object from simple shapes when its
// model is not drawn.
constexpr int MAT_FLOOR = 1, MAT_WOOD = 2, MAT_METAL = 3, MAT_PLASTER = 4, MAT_FABRIC = 5, MAT_PAINTED = 6;
// The wainscot is 0.06 thick around 29.97 and so ends at 29.94, which leaves this value 0.005 in
// front of it. A larger value would soon push the thin station boards into the panel.
constexpr float WALL_FACE = 29.935f;  // where station boards hang: on the wainscot's face

Vector3 V(float x, float y, float z) { return {x, y, z}; }
Color C(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) { return {r, g, b, a}; }
}  // namespace

// The hour hand creeps with the minutes, while the minute hand ignores the seconds and jumps once
// a minute. At 15:30 the hour is 3 + 0.5, which gives 105 degrees, and the minute hand stands at
// 180. Hour 12 wraps to 0.
ClockHands ClockAngles(LocalTime t) {
  return {((t.hour % 12) + t.minute / 60.0f) * 30.0f, t.minute * 6.0f, t.second * 6.0f};
}

// Slot k hangs on an X wall when |x| > |z|; N points into the room.
static bool OnXWall(int k) { return std::fabs(EXT_POS[k].x) > std::fabs(EXT_POS[k].z); }

// Gives a unit vector along one axis, its sign taken from the side of the room the slot is on: a
// slot at positive x gets -1 along x. A slot with |x| equal to |z| counts as hanging on a Z wall.
static Vector3 IntoRoom(int k) {
  Vector3 p = EXT_POS[k];
  if (OnXWall(k)) return {p.x > 0 ? -1.0f : 1.0f, 0, 0};
  return {0, 0, p.z > 0 ? -1.0f : 1.0f};
}

Vector3 ExtinguisherBase(int k) {
  Vector3 b = ExtBody(k);
  return {b.x, b.y - 0.375f, b.z};  // the body's box is 0.75 high, as is the extinguisher
}

// The point on the wall behind slot k that its station's boards hang from.
static Vector3 ExtStationWall(int k) {
  // Only the coordinate across the wall is replaced; the place along the wall and the height stay
  // those of the slot. A slot at x = 29.5 moves to 29.935, one at x = -29.5 to -29.935.
  Vector3 p = EXT_POS[k];
  if (OnXWall(k))
    p.x = p.x > 0 ? WALL_FACE : -WALL_FACE;
  else
    p.z = p.z > 0 ? WALL_FACE : -WALL_FACE;
  return p;
}

// ---- The shell ----

static void Floor() {
  // Set before the two Mul calls below, because Mul works the current material code into the
  // colour it returns.
  gMat = MAT_FLOOR;
  const Color light = Mul(C(74, 78, 88), 1), dark = Mul(C(63, 67, 76), 1);
  rlSetTexture(rlGetTextureIdDefault());  // never the texture of a label drawn before
  rlBegin(RL_QUADS);
  // 30 by 30 tiles of 2 units cover -30 to 30 on both axes, all 900 inside one rlBegin and rlEnd.
  // The corners run counter-clockwise seen from above, so back-face culling keeps the upper side.
  // The lowest bit of ix + iz alternates correctly for negative sums as well.
  for (int ix = -15; ix < 15; ix++)
    for (int iz = -15; iz < 15; iz++) {
      float x = 2.0f * ix, z = 2.0f * iz;
      Quad(V(x, 0, z + 2), V(x + 2, 0, z + 2), V(x + 2, 0, z), V(x, 0, z), ((ix + iz) & 1) ? light : dark);
    }
  rlEnd();
  gMat = MAT_FABRIC;
  DrawBox(V(10, 0.01f, -20.8f), V(5, 0.02f, 4), C(110, 40, 45));
  // The inner field tops out at 0.025 against 0.02 for the border, so it covers the middle of the
  // larger box without sharing its surface.
  DrawBox(V(10, 0.015f, -20.8f), V(4.4f, 0.02f, 3.4f), C(135, 60, 60));
  gMat = 0;
  // These blobs stand in for the shadow map when it is off. Their places repeat the furniture's
  // coordinates by hand, for example (18, 27) for the bench, (29.2, 8) for the parts shelf and
  // (-21.5, 18) for the crates, so moving a piece means moving its blob too.
  if (!gRealShadows) {
    DrawShadow(0, 0, 9, 17, 110);
    DrawShadow(18, 27, 5.4f, 2.6f, 90);
    DrawShadow(10, -22, 2.6f, 1.2f, 90);
    DrawShadow(29.2f, 8, 1.6f, 8.4f, 90);
    DrawShadow(-21.5f, 18, 4.6f, 1.8f, 90);
  }
}

static void WallsAndCeiling() {
  gMat = MAT_PLASTER;
  const Color WALL = C(150, 155, 165);
  // Each wall is 0.5 thick around 30.25, which puts its inner face at exactly 30. The length of 61
  // carries the walls through to the outer faces at 30.5 and so closes the corners.
  DrawBox(V(0, 12, -30.25f), V(61, 24, 0.5f), WALL);
  DrawBox(V(0, 12, 30.25f), V(61, 24, 0.5f), WALL);
  DrawBox(V(-30.25f, 12, 0), V(0.5f, 24, 61), WALL);
  DrawBox(V(30.25f, 12, 0), V(0.5f, 24, 61), WALL);
  DrawBox(V(0, 24.25f, 0), V(61, 0.5f, 61), C(210, 210, 215));
  gMat = MAT_PAINTED;
  for (float s : {-1.0f, 1.0f}) {
    DrawBox(V(0, 0.7f, 29.97f * s), V(60, 1.4f, 0.06f), C(95, 100, 112));
    DrawBox(V(29.97f * s, 0.7f, 0), V(0.06f, 1.4f, 60), C(95, 100, 112));
    // The skirting's face is at 29.90, 0.04 nearer the room than the wainscot's at 29.94, so it
    // shows in front of the panel it overlaps.
    DrawBox(V(0, 0.15f, 29.93f * s), V(60, 0.3f, 0.06f), C(40, 42, 48));
    DrawBox(V(29.93f * s, 0.15f, 0), V(0.06f, 0.3f, 60), C(40, 42, 48));
  }
  gMat = MAT_METAL;
  for (float x : LAMP_XZ)
    for (float z : LAMP_XZ) {
      DrawBox(V(x, 23.9f, z), V(4.2f, 0.12f, 1), C(80, 82, 88));
      // The glowing panel spans 23.82 to 23.84 and so hangs directly under the housing, whose
      // underside is at 23.84.
      DrawBox(V(x, 23.83f, z), V(4, 0.02f, 0.8f), C(255, 250, 230), true);
    }
  gMat = 0;
}

static void DoorAndPosters() {
  gMat = MAT_WOOD;
  // Frame, leaf and panels end at x = -29.8, -29.78 and -29.76, each 0.02 further into the room
  // than the one behind it. Moving one layer alone can bury it in the next.
  DrawBox(V(-29.9f, 2.3f, 20), V(0.2f, 4.6f, 2.6f), C(90, 60, 40));
  DrawBox(V(-29.84f, 2.2f, 20), V(0.12f, 4.3f, 2.2f), C(150, 105, 65));
  DrawBox(V(-29.77f, 3.3f, 20), V(0.02f, 1.2f, 1.6f), C(135, 95, 58));
  DrawBox(V(-29.77f, 1.2f, 20), V(0.02f, 1.2f, 1.6f), C(135, 95, 58));
  gMat = MAT_METAL;
  Cyl(V(-29.78f, 2.1f, 19.2f), V(-29.6f, 2.1f, 19.2f), 0.07f, 10, C(210, 190, 90));
  gMat = 0;
  DrawBox(V(-29.95f, 6, -10), V(0.06f, 3.8f, 7.3f), C(40, 40, 45));
  DrawBox(V(-29.95f, 6, 4), V(0.06f, 3.8f, 7.3f), C(40, 40, 45));
  // The backing boards end at -29.92, so the labels at -29.91 float 0.01 in front of them.
  DrawLabel(lblPoster1, V(-29.91f, 6, -10), V(1, 0, 0), 7, 3.5f, false);
  DrawLabel(lblPoster2, V(-29.91f, 6, 4), V(1, 0, 0), 7, 3.5f, false);
}

static void HazardStripes() {
  gMat = MAT_PAINTED;
  auto stripe = [](int i) { return (i % 2) ? C(30, 30, 30) : C(230, 190, 30); };
  // Each stripe reaches from 0.001 to 0.007 above the ground. Its top thus lies clear of the floor
  // quads and also above the 0.004 limit below which the lit shader draws tile joints.
  const float y = 0.004f, h = 0.006f;
  for (int i = 0; i < 23; i++) {
    // The middle of piece i when 11.8 units from x = -5.2 to 6.6 are cut into 23. The pitch is
    // 11.8 / 23 = 0.513, the same as the box length, so the pieces meet; a new count needs a new
    // length as well.
    float x = (i + 0.5f) / 23 * 11.8f - 5.2f;
    DrawBox(V(x, y, -9.2f), V(0.513f, h, 0.25f), stripe(i));
    DrawBox(V(x, y, 9.2f), V(0.513f, h, 0.25f), stripe(i));
  }
  for (int i = 0; i < 36; i++) DrawBox(V(-5.2f, y, (i + 0.5f) / 36 * 18.4f - 9.2f), V(0.25f, h, 0.5111111f), stripe(i));
  // The gap between the two runs on the open side is the way in.
  for (int i = 0; i < 11; i++) {
    // Eleven pieces fill 5.9 units from z = -9.2 to -3.3, and the line below repeats them from 3.3
    // to 9.2, which leaves an opening 6.6 wide.
    DrawBox(V(6.6f, y, (i + 0.5f) / 11 * 5.9f - 9.2f), V(0.25f, h, 0.5363636f), stripe(i));
    DrawBox(V(6.6f, y, (i + 0.5f) / 11 * 5.9f + 3.3f), V(0.25f, h, 0.5363636f), stripe(i));
  }
  gMat = 0;
}

// One station: boards on the wall, a bracket reaching out to the extinguisher, which stands
// centred in its collision box.
static void ExtStation(int k) {
  Vector3 n = IntoRoom(k), b = ExtStationWall(k);
  bool onX = OnXWall(k);
  // Lets one set of numbers serve all walls: at turns a distance from the wall and a height into a
  // world point, and size swaps the x and z extents to suit the wall's direction.
  auto at = [&](float out, float up) { return Vector3Add(Vector3Add(b, Vector3Scale(n, out)), V(0, up, 0)); };
  auto size = [&](float along, float high, float out) { return onX ? V(out, high, along) : V(along, high, out); };
  gMat = 0;
  DrawBox(at(0.012f, 1.95f), size(0.62f, 0.3f, 0.02f), C(200, 30, 30));
  DrawLabel(lblExt, at(0.024f, 1.95f), n, 0.58f, 0.26f, false);
  DrawBox(at(0.006f, 1.05f), size(0.46f, 0.9f, 0.006f), C(230, 60, 50));
  DrawBox(at(0.009f, 1.05f), size(0.42f, 0.86f, 0.006f), C(238, 236, 230));
  Vector3 base = ExtinguisherBase(k);
  float axis = std::fabs(onX ? base.x - b.x : base.z - b.z);  // wall to extinguisher axis
  float back = axis - 0.13f;                                   // the body's back
  // The arm starts at 0.03, inside the wall plate, and ends 0.02 inside the body so that no gap
  // shows. With the axis 0.5 from the wall, back is 0.37 and armLen 0.36, so the arm runs from
  // 0.03 to 0.39.
  float armLen = back + 0.02f - 0.03f;
  const Color BRACKET = C(55, 57, 63);
  gMat = MAT_METAL;
  DrawBox(at(0.03f, 1.15f), size(0.07f, 0.55f, 0.03f), BRACKET);
  // base.y is a world height, but at adds it to the slot's own y. The arms therefore line up with
  // the extinguisher only while EXT_POS[k].y is 0.
  DrawBox(at(0.03f + armLen / 2, base.y + 0.58f), size(0.07f, 0.04f, armLen), BRACKET);
  DrawBox(at(0.03f + armLen / 2, base.y + 0.26f), size(0.07f, 0.04f, armLen), BRACKET);
  // With the extinguisher hanging, a clamp is drawn round its axis; with it taken, only a strip
  // remains where its back was. The clamp counts on the extinguisher's drawer leaving gMat at
  // metal.
  if (extOnWall[k]) {
    DrawExtinguisherUpright(base, n, true);
    DrawBox(at(axis, base.y + 0.26f), size(0.28f, 0.04f, 0.27f), BRACKET);
  } else {
    DrawBox(at(back, base.y + 0.26f), size(0.3f, 0.04f, 0.03f), BRACKET);
  }
  gMat = 0;
}

static void ExitNeonBeams() {
  gMat = 0;
  DrawBox(V(-29.96f, 5, 20), V(0.06f, 0.55f, 1.5f), C(20, 120, 50), true);
  DrawLabel(lblExit, V(-29.92f, 5, 20), V(1, 0, 0), 1.4f, 0.5f, true);
  // The low cyan strips run on the wainscot's face; any deeper and the panel would hide them.
  for (float s : {-1.0f, 1.0f}) {
    // The strip's lower edge at 0.3025 just clears the skirting's top at 0.3. The skirting stands
    // further into the room, so a lower strip would vanish behind it.
    DrawBox(V(0, 0.32f, 29.925f * s), V(59.9f, 0.035f, 0.025f), C(0, 175, 255), true);
    DrawBox(V(29.925f * s, 0.32f, 0), V(0.025f, 0.035f, 59.9f), C(0, 175, 255), true);
    DrawBox(V(0, 23.55f, 29.96f * s), V(59.9f, 0.05f, 0.03f), C(150, 90, 255), true);
    DrawBox(V(29.96f * s, 23.55f, 0), V(0.03f, 0.05f, 59.9f), C(150, 90, 255), true);
  }
  gMat = MAT_METAL;
  for (float z : {-13.0f, 13.0f}) {
    DrawBox(V(0, 22.4f, z), V(59.8f, 0.9f, 1.3f), C(150, 155, 162));
    for (int k = 0; k <= 6; k++) {
      float x = -24.0f + 8 * k;
      DrawBox(V(x, 21.94f, z), V(1.2f, 0.02f, 0.9f), C(60, 62, 68));
      // The hanger runs from 22.8, 0.05 inside the beam, up to the ceiling at 24. Seven of them
      // stand 8 apart from x = -24 to 24.
      DrawBox(V(x, 23.4f, z), V(0.05f, 1.2f, 0.05f), C(90, 92, 98));
    }
  }
  gMat = 0;
}

// A radiator on an X wall (onX, wall coordinate w, centre c along z) or the -Z wall (c along x).
static void Radiator(bool onX, float w, float c) {
  // The two lambdas swap x and z so that one layout serves both wall directions. The 14 fins are
  // 0.17 apart, from c - 1.1 to c + 1.11, which keeps them centred on c.
  auto at = [&](float along, float up) { return onX ? V(w, up, along) : V(along, up, w); };
  auto size = [&](float along, float high, float deep) { return onX ? V(deep, high, along) : V(along, high, deep); };
  gMat = MAT_PAINTED;
  for (int k = 0; k < 14; k++) DrawBox(at(c - 1.1f + 0.17f * k, 0.75f), size(0.1f, 0.75f, 0.12f), C(225, 225, 228));
  gMat = 0;
  DrawBox(at(c + 1.7f, 0.85f), size(0.14f, 0.14f, 0.03f), C(240, 240, 240));
}

static void Clock() {
  const Vector3 centre = V(29.8f, 8, -10);
  gMat = 0;
  Cyl(V(29.95f, 8, -10), V(29.83f, 8, -10), 0.95f, 32, C(40, 40, 45));
  // A direct raylib call, so the colour goes through Mul by hand to pick up brightness and
  // material as the helpers in prims.h do.
  DrawCylinderEx(V(29.83f, 8, -10), V(29.81f, 8, -10), 0.85f, 0.85f, 32, Mul(C(240, 240, 235), 1));
  for (int k = 0; k < 12; k++) {
    rlPushMatrix();
    rlTranslatef(centre.x, centre.y, centre.z);
    rlRotatef(30.0f * k, 1, 0, 0);
    DrawBox(V(0, 0.72f, 0), V(0.02f, 0.12f, 0.04f), C(30, 30, 30));
    rlPopMatrix();
  }
  ClockHands hands = ClockAngles(LocalClock());
  // Hands: angle, plane x, reach out, reach back, width, colour. Positive turns are clockwise seen
  // from the room.
  struct Hand {
    float angle, x, out, back, width;
    Color col;
  };
  // Each hand is 0.01 thick and sits 0.01 nearer the room than the one before, so crossing hands
  // never share a surface. The minute and second hands also pass in front of the hour marks, which
  // end at 29.79.
  const Hand HANDS[3] = {
    {hands.hour, 29.79f, 0.45f, 0.08f, 0.06f, C(25, 25, 25)},
    {hands.minute, 29.78f, 0.7f, 0.1f, 0.04f, C(25, 25, 25)},
    {hands.second, 29.77f, 0.7f, 0.05f, 0.02f, C(200, 40, 40)},
  };
  for (const Hand& h : HANDS) {
    rlPushMatrix();
    rlTranslatef(h.x, centre.y, centre.z);
    // A turn of 90 degrees about x carries up to +z, which is to the right for someone facing the
    // +X wall, so three o'clock reads correctly. On the opposite wall the sign would have to be
    // reversed.
    rlRotatef(h.angle, 1, 0, 0);
    // The box is shifted so that the pivot stays at the origin: the hour hand is 0.53 long around
    // 0.185 and thus reaches from -0.08 to 0.45.
    DrawBox(V(0, (h.out - h.back) / 2, 0), V(0.01f, h.out + h.back, h.width), h.col);
    rlPopMatrix();
  }
}

static void Shell() {
  Floor();
  WallsAndCeiling();
  DoorAndPosters();
  HazardStripes();
  for (int k = 0; k < EXT_SLOTS; k++) ExtStation(k);
  ExitNeonBeams();
  Radiator(true, 29.85f, -18);
  Radiator(true, 29.85f, 18);
  Radiator(true, -29.85f, -4);
  Radiator(true, -29.85f, -18);
  Radiator(false, -29.85f, -14);
  Radiator(false, -29.85f, 14);
  Clock();
}

// ---- The furniture ----

static void Workbench() {
  gMat = MAT_WOOD;
  DrawBox(V(18, 0.95f, 27), V(5, 0.1f, 2.2f), C(150, 105, 65));
  for (float x : {15.7f, 20.3f})
    for (float z : {26.1f, 27.9f}) DrawBox(V(x, 0.45f, z), V(0.15f, 0.9f, 0.15f), C(90, 60, 40));
  DrawBox(V(16.6f, 0.5f, 27), V(1.8f, 0.8f, 2), C(120, 85, 55));
  for (float y : {0.25f, 0.51f, 0.77f}) DrawBox(V(16.6f, y, 25.99f), V(1.7f, 0.22f, 0.02f), C(135, 95, 60));
  gMat = MAT_METAL;
  for (float y : {0.25f, 0.51f, 0.77f}) DrawBox(V(16.6f, y, 25.97f), V(0.4f, 0.04f, 0.03f), C(200, 200, 205));
  gMat = MAT_PAINTED;
  // DrawMdl's result picks the branch: on false the vice is built from boxes and a bar. gMat is
  // set beforehand because those boxes use it too.
  if (!DrawMdl(Mdl::Vice, V(20.1f, 1, 27.1f), 0.4f, 0)) {
    DrawBox(V(20.1f, 1.12f, 27.2f), V(0.5f, 0.25f, 0.4f), C(60, 90, 140));
    DrawBox(V(20.1f, 1.3f, 26.95f), V(0.5f, 0.15f, 0.12f), C(60, 90, 140));
    gMat = MAT_METAL;
    Cyl(V(20.1f, 1.12f, 26.7f), V(20.1f, 1.12f, 26.3f), 0.03f, 8, C(200, 200, 205));
  }
  gMat = 0;
}

// The tool chest's box stops the player and the aim, so without its model a plain chest of that
// box's size stands there, its drawers toward the room.
static void ToolChest() {
  gMat = 0;
  if (DrawMdl(Mdl::ToolChest, V(13.3f, 0, 27.6f), 1.3f, 180)) return;
  gMat = MAT_PAINTED;
  DrawBox(V(13.3f, 0.65f, 27.6f), V(1.4f, 1.3f, 1.0f), C(170, 42, 38));
  DrawBox(V(13.3f, 1.31f, 27.6f), V(1.44f, 0.04f, 1.04f), C(60, 62, 68));
  for (int k = 0; k < 5; k++) {
    // The five drawers are centred from 0.2 to 1.08 and are 0.18 high on a pitch of 0.22, which
    // leaves joints of 0.04. gMat switches to metal for each handle and must switch back before
    // the next drawer.
    float y = 0.2f + 0.22f * k;
    DrawBox(V(13.3f, y, 27.09f), V(1.3f, 0.18f, 0.02f), C(185, 50, 45));
    gMat = MAT_METAL;
    DrawBox(V(13.3f, y + 0.04f, 27.07f), V(0.5f, 0.03f, 0.03f), C(200, 200, 205));
    gMat = MAT_PAINTED;
  }
  gMat = 0;
}

static void Pegboard() {
  gMat = MAT_WOOD;
  DrawBox(V(18, 2.8f, 29.93f), V(5, 2.4f, 0.1f), C(175, 140, 95));
  gMat = 0;
  for (int i = 0; i < 9; i++)
    for (int j = 0; j < 5; j++) DrawBox(V(15.9f + 0.52f * i, 1.8f + 0.45f * j, 29.87f), V(0.05f, 0.05f, 0.02f), C(60, 45, 30));
  gMat = MAT_WOOD;
  DrawBox(V(16.4f, 3, 29.84f), V(0.08f, 1, 0.04f), C(120, 80, 40));
  gMat = MAT_METAL;
  DrawBox(V(16.4f, 3.5f, 29.82f), V(0.4f, 0.14f, 0.08f), C(80, 80, 90));
  DrawBox(V(17.6f, 2.9f, 29.84f), V(0.9f, 0.4f, 0.02f), C(190, 190, 200));
  gMat = 0;
  DrawBox(V(17, 2.9f, 29.83f), V(0.2f, 0.3f, 0.05f), C(180, 40, 40));
  DrawBox(V(19.2f, 2.9f, 29.84f), V(0.06f, 0.7f, 0.04f), C(40, 40, 180));
  DrawBox(V(19.4f, 2.9f, 29.84f), V(0.06f, 0.7f, 0.04f), C(40, 40, 180));
  DrawLabel(lblBench, V(18, 4.6f, 29.97f), V(0, 0, -1), 5, 1, false);
}

static float Fr(float v) {
  // A repeatable pseudo-random fraction between 0 and 1: the same input gives the same result, so
  // the loose items keep their places from frame to frame. Subtracting the floor keeps it from
  // going negative when the sine does.
  float x = std::sin(v * 12.9898f) * 43758.547f;
  return x - std::floor(x);
}

// The loose nuts, bolts, screws or paste tubes on box t's fill, whose top is at y.
static void LooseItems(int t, float cx, float cz, float y) {
  int kind = t % 4;
  gMat = MAT_METAL;
  for (int n = 0; n < 16; n++) {
    // Kind 3 skips the odd numbers and so gets 8 pieces, where the others get 16.
    if (kind == 3 && n % 2) continue;
    // Centres spread over 0.71 by 0.81, 0.06 short of the fill's edge on each side. The three Fr
    // calls use different seeds so that x, z and direction do not vary in step.
    float x = cx + (Fr(97.0f * t + 3 * n) - 0.5f) * 0.71f;
    float z = cz + (Fr(131.0f * t + 1 + 7 * n) - 0.5f) * 0.81f;
    Vector3 p = V(x, y + 0.012f, z);
    Vector3 ax = Fr(17.0f * t + n) > 0.5f ? V(1, 0, 0) : V(0, 0, 1);
    // The point at distance k from the middle along the item's direction; shaft and head share an
    // end point, such as 0.06, so that they join.
    auto s = [&](float k) { return Vector3Add(p, Vector3Scale(ax, k)); };
    switch (kind) {
      case 1: Cyl(V(x, p.y - 0.012f, z), V(x, p.y + 0.012f, z), 0.032f, 6, C(160, 162, 170)); break;
      case 2:
        Cyl(s(-0.06f), s(0.06f), 0.011f, 6, C(70, 70, 78));
        Cyl(s(0.06f), s(0.08f), 0.024f, 6, C(80, 80, 90));
        break;
      case 0:
        Cyl(s(-0.05f), s(0.05f), 0.009f, 6, C(200, 200, 208));
        Cyl(s(0.05f), s(0.062f), 0.022f, 8, C(210, 210, 215));
        break;
      default:
        Cyl(s(-0.08f), s(0.06f), 0.024f, 8, C(225, 225, 232));
        Cyl(s(0.06f), s(0.085f), 0.014f, 8, C(230, 110, 30));
        break;
    }
  }
}

// Drawer box t, drawn exactly on the box the player aims at and sees outlined.
static void ShelfBox(int t) {
  BoundingBox bb = DrawerBox(t);
  float x0 = bb.min.x, x1 = bb.max.x, y0 = bb.min.y, h = bb.max.y - bb.min.y;
  float cx = (x0 + x1) / 2, cz = (bb.min.z + bb.max.z) / 2, w = x1 - x0, d = bb.max.z - bb.min.z;
  const float wall = 0.025f;
  const Color CARD = C(176, 134, 84);
  gMat = MAT_FABRIC;
  DrawBox(V(cx, y0 + wall / 2, cz), V(w, wall, d), CARD);
  DrawBox(V(x0 + wall / 2, y0 + h / 2, cz), V(wall, h, d), CARD);
  DrawBox(V(x1 - wall / 2, y0 + h / 2, cz), V(wall, h, d), CARD);
  DrawBox(V(cx, y0 + h / 2, cz - d / 2 + wall / 2), V(w, h, wall), CARD);
  DrawBox(V(cx, y0 + h / 2, cz + d / 2 - wall / 2), V(w, h, wall), CARD);
  bool paste = t % 4 == 3;
  // The fill rises to 55 percent of the box. With h = 0.6 it is 0.33 high, and the loose items lie
  // at y0 + 0.355, once the bottom's 0.025 is added.
  float fillH = 0.55f * h;
  gMat = paste ? MAT_FABRIC : MAT_METAL;
  // The walls follow DrawerBox, but the fill's 0.83 by 0.93 and the flap sizes below are fixed
  // numbers, so a new box size has to be carried over to them.
  DrawBox(V(cx, y0 + wall + fillH / 2, cz), V(0.83f, fillH, 0.93f), paste ? C(200, 190, 170) : C(120, 124, 132));
  LooseItems(t, cx, cz, y0 + wall + fillH);
  gMat = 0;
  DrawLabel(lblBox[t % 4], V(x0 - 0.004f, y0 + h / 2, cz), V(-1, 0, 0), 0.56f, 0.21f, false);
  // Flaps hinged on the top edges, opened outward by up to 125 degrees.
  float a = boxOpen[t] * 125.0f, top = y0 + h;
  const Color FLAP = C(190, 148, 96);
  gMat = MAT_FABRIC;
  struct Flap {
    Vector3 hinge, axis, centre, size;
    float sign;
  };
  // Each centre is given from the hinge toward the middle of the box, and each sign is chosen so
  // that the flap lifts first and then tips outward. At boxOpen 0 the flaps lie flat across the
  // top.
  const Flap FLAPS[4] = {
    {V(x0, top, cz), V(0, 0, 1), V(w / 4, 0.0125f, 0), V(0.45f, 0.025f, 0.98f), 1},
    {V(x1, top, cz), V(0, 0, 1), V(-w / 4, 0.0125f, 0), V(0.45f, 0.025f, 0.98f), -1},
    // The short flaps lie one thickness higher so that closed flaps do not fight for depth.
    {V(cx, top + 0.025f, cz - d / 2), V(1, 0, 0), V(0, 0.0125f, 0.25f), V(0.88f, 0.025f, 0.5f), -1},
    {V(cx, top + 0.025f, cz + d / 2), V(1, 0, 0), V(0, 0.0125f, -0.25f), V(0.88f, 0.025f, 0.5f), 1},
  };
  for (const Flap& f : FLAPS) {
    rlPushMatrix();
    // The move to the hinge comes before the turn, so the flap swings about its own edge. In the
    // other order it would swing round the world's origin.
    rlTranslatef(f.hinge.x, f.hinge.y, f.hinge.z);
    rlRotatef(f.sign * a, f.axis.x, f.axis.y, f.axis.z);
    DrawBox(f.centre, f.size, FLAP);
    rlPopMatrix();
  }
  gMat = 0;
}

static void PartsShelf() {
  gMat = MAT_METAL;
  const Color STEEL = C(110, 115, 125);
  for (float x : {28.7f, 29.8f})
    for (float z : {4.1f, 11.9f}) DrawBox(V(x, 2.1f, z), V(0.08f, 4.2f, 0.08f), STEEL);
  for (int l = 0; l < 4; l++) DrawBox(V(29.25f, 0.3f + 1.25f * l, 8), V(1.2f, 0.06f, 8), STEEL);
  for (int t = 0; t < 20; t++) ShelfBox(t);
  gMat = 0;
  DrawBox(V(28.62f, 6.3f, 8), V(0.06f, 0.95f, 4.3f), C(40, 44, 52));
  DrawLabel(lblShelf, V(28.58f, 6.3f, 8), V(-1, 0, 0), 4, 0.7f, false);
}

static void Worktable(int i, bool shadowPass) {
  // Three columns 5 apart and rows 6 apart: table 7 is in column 1 of row 2, at x = 19.5 and z =
  // -4.
  float x = 14.5f + 5.0f * (i % 3), z = -16.0f + 6.0f * (i / 3);
  gMat = 0;
  // The blob belongs only to the visible pass; drawn in the shadow pass it would become part of
  // the casting geometry.
  if (!gRealShadows && !shadowPass) DrawShadow(x, z, 2.3f, 1, 70);
  gMat = MAT_WOOD;
  DrawBox(V(x, 0.9f, z), V(2.2f, 0.1f, 0.9f), C(165, 118, 72));
  gMat = MAT_FABRIC;
  DrawBox(V(x, 0.951f, z), V(2.1f, 0.004f, 0.8f), C(60, 110, 70));
  gMat = MAT_METAL;
  for (float dx : {-1.0f, 1.0f})
    for (float dz : {-0.37f, 0.37f}) DrawBox(V(x + dx, 0.425f, z + dz), V(0.07f, 0.85f, 0.07f), C(70, 74, 84));
  gMat = MAT_WOOD;
  DrawBox(V(x, 0.2f, z), V(2, 0.04f, 0.75f), C(110, 80, 50));
  DrawBox(V(x, 1.2f, z - 0.43f), V(2.2f, 0.5f, 0.04f), C(175, 140, 95));
  gMat = 0;
  for (int k = 0; k < 10; k++)
    for (float y : {1.08f, 1.30f}) DrawBox(V(x - 0.95f + 0.21f * k, y, z - 0.405f), V(0.03f, 0.03f, 0.01f), C(70, 50, 30));
  DrawBox(V(x, 0.8f, z + 0.455f), V(0.34f, 0.15f, 0.02f), C(30, 30, 36));
  // The index is one above the table's, so twelve tables need lblNum to reach entry 12.
  DrawLabel(lblNum[i + 1], V(x, 0.8f, z + 0.467f), V(0, 0, 1), 0.3f, 0.12f, false);
  // Stands on the lower board, whose top is at 0.22. The angle varies by table within -20 to 19
  // degrees but is fixed for each: table 3 gives 111 % 40 - 20 = 11. Nothing replaces the model if
  // it is not drawn.
  DrawMdl(Mdl::Toolbox, V(x + 0.45f, 0.22f, z + 0.02f), 0.3f, (float)((37 * i) % 40) - 20);
}

static void Crates() {
  struct Crate {
    float x;
    Vector3 size;
  };
  // The crates rise in steps of 0.8, and their x values leave 0.1 between neighbours, so a wider
  // crate needs its neighbours moved.
  static const Crate CRATES[3] = {{-20, {1.2f, 0.8f, 1.2f}}, {-21.4f, {1.4f, 1.6f, 1.4f}}, {-22.9f, {1.4f, 2.4f, 1.4f}}};
  gMat = MAT_WOOD;
  for (const Crate& c : CRATES) {
    if (DrawMdlBox(Mdl::Crate, V(c.x, 0, 18), c.size)) continue;
    Vector3 mid = V(c.x, c.size.y / 2, 18);
    DrawBox(mid, c.size, C(140, 100, 60));
    DrawCubeWiresV(mid, c.size, Mul(C(70, 50, 30), 1));
    for (float s : {-1.0f, 1.0f})
      DrawBox(V(c.x, mid.y, 18 + s * (c.size.z / 2 + 0.01f)), V(0.9f * c.size.x, 0.1f, 0.02f), C(110, 78, 45));
  }
  gMat = 0;
}

static void PlantAndBin() {
  gMat = 0;
  if (!DrawMdl(Mdl::Plant, V(-27, 0, -27), 2.3f, 0)) {
    Cyl(V(-27, 0, -27), V(-27, 0.8f, -27), 0.45f, 16, C(170, 90, 60));
    DrawCylinderEx(V(-27, 0.78f, -27), V(-27, 0.8f, -27), 0.4f, 0.4f, 16, Mul(C(70, 50, 35), 1));
    Cyl(V(-27, 0.8f, -27), V(-27, 1.8f, -27), 0.05f, 6, C(60, 110, 50));
    for (int k = 0; k < 6; k++) {
      float a = 60.0f * k * DEG2RAD;
      // Six leaf balls stand 60 degrees apart on a circle of 0.35, alternating between heights 1.6
      // and 1.95.
      DrawSphereEx(V(-27 + 0.35f * std::cos(a), 1.6f + 0.35f * (k % 2), -27 + 0.35f * std::sin(a)), 0.35f, 12, 12,
                   Mul(C(60, 140, 60), 1));
    }
    DrawSphereEx(V(-27, 2, -27), 0.4f, 12, 12, Mul(C(70, 160, 70), 1));
  }
  gMat = MAT_METAL;
  if (!DrawMdl(Mdl::Trash, V(27, 0, -27), 1, 0)) {
    Cyl(V(27, 0, -27), V(27, 0.9f, -27), 0.4f, 16, C(120, 125, 135));
    DrawCylinderEx(V(27, 0.88f, -27), V(27, 0.9f, -27), 0.36f, 0.36f, 16, Mul(C(30, 30, 35), 1));
  }
  gMat = 0;
}

// Runs in both passes, so a piece added here appears and casts a shadow. shadowPass goes on only
// to Worktable, the one piece here that draws its own blob.
static void Furniture(bool shadowPass) {
  Workbench();
  ToolChest();
  DrawMdlBox(Mdl::PlasticCrate, V(19.2f, 0, 27.4f), V(1, 0.5f, 0.7f));
  Pegboard();
  PartsShelf();
  for (int i = 0; i < 12; i++) Worktable(i, shadowPass);
  Crates();
  PlantAndBin();
}

// gMat is saved because the helpers leave it at 0, and DrawerState in prims.h counts a changed
// material code as a drawer not leaving things as it found them.
void DrawRoom(bool shadowPass) {
  int saved = gMat;
  if (!shadowPass) Shell();
  Furniture(shadowPass);
  gMat = saved;
}
