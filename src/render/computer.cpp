// The giant computer drawn in its half-scale case frame: shell, lights, ladder, installed parts,
// fasteners in their state of work and cables; its case light's hue and where the desk stations'
// monitors stand; and the translucent overlays and target outlines.
#include "render/computer.h"
#include <cmath>
#include <vector>
#include "core/furniture.h"
#include "core/layout.h"
#include "core/screen.h"
#include "core/sim.h"
#include "core/target.h"
#include "raymath.h"
#include "render/itemmodels.h"
#include "render/labels.h"
#include "render/prims.h"
#include "rlgl.h"

namespace {
// Values for gMat, shared state that stays as set until the next assignment. Strips puts it at 0
// and the following helpers draw under that until LadderAndPlatform switches to metal, so
// reordering the calls in DrawComputer changes what those pieces are drawn with.
constexpr int MAT_METAL = 3, MAT_PAINTED = 6;
constexpr Color OFF_STRIP{35, 38, 46, 255};
constexpr Color OFF_BAR{60, 60, 70, 255};
constexpr Color RAIL_YELLOW{220, 180, 40, 255};
constexpr Color HIGHLIGHT{255, 220, 60, 254};  // alpha 254: emissive under the lit program

Vector3 V(float x, float y, float z) { return {x, y, z}; }
Color C(unsigned char r, unsigned char g, unsigned char b, unsigned char a = 255) { return {r, g, b, a}; }
float Now() { return (float)gTime; }
}  // namespace

// Five panels 0.15 thick that meet edge to edge without overlapping: the floor fills y 0.4 to
// 0.55, the top 8.25 to 8.4, and the two end walls exactly the 7.7 between. The +x side stays
// open, as the side cover is a component of its own.
static void Shell() {
  gMat = MAT_PAINTED;
  for (float x : {-1.6f, 1.6f})
    for (float z : {-3.6f, 3.6f}) DrawBox(V(x, 0.2f, z), V(0.5f, 0.4f, 0.5f), C(25, 25, 28));
  const Color PANEL = C(50, 54, 62);
  DrawBox(V(-1.925f, 4.4f, 0), V(0.15f, 8, 8), PANEL);
  DrawBox(V(0.075f, 0.475f, 0), V(3.85f, 0.15f, 8), PANEL);
  DrawBox(V(0.075f, 8.325f, 0), V(3.85f, 0.15f, 8), PANEL);
  DrawBox(V(0.075f, 4.4f, -3.925f), V(3.85f, 7.7f, 0.15f), PANEL);
  DrawBox(V(0.075f, 4.4f, 3.925f), V(3.85f, 7.7f, 0.15f), PANEL);
}

static void Strips(bool on) {
  gMat = 0;
  // Off wins, then the error state, which replaces the rainbow by a pulsing red. Its green swings
  // between 10 and 70, so the cast to a byte cannot wrap.
  auto colour = [&](float hue) {
    if (!on) return OFF_STRIP;
    if (pc == PcState::Error) return C(255, (unsigned char)(int)(40 + 30 * std::sin(6 * Now())), 30);
    return Hsv(hue);
  };
  for (int i = 0; i < 16; i++) {
    // The middle of segment i as a fraction of the strip: 1/32 for the first, 31/32 for the last.
    // With segments a sixteenth of the length they touch without gaps, the first upright one
    // running from y 0.55 to about 1.04.
    float v = (2 * i + 1) / 32.0f;
    DrawBox(V(2, 0.55f + 7.85f * v, -4), V(0.05f, 7.85f / 16, 0.05f), colour(i * 11.25f + 60 * Now()), on);
    DrawBox(V(2, 0.55f + 7.85f * v, 4), V(0.05f, 7.85f / 16, 0.05f), colour(180 + i * 11.25f + 60 * Now()), on);
    DrawBox(V(2, 8.4f, 8 * v - 4), V(0.05f, 0.05f, 0.5f), colour(i * 22.5f + 60 * Now()), on);
  }
}

// The case front is the plane z = -4, and details stand a few thousandths or hundredths outside it
// so that they don't flicker against the panel. The floor slots do the same, at 0.552 over a floor
// that ends at 0.55.
static void FrontPanel(bool on) {
  for (int j = 0; j < 12; j++) DrawBox(V(0.1f, 0.552f, 0.64f * j - 3.5f), V(3.6f, 0.005f, 0.05f), C(40, 43, 50));
  for (int k = 0; k < 12; k++) DrawBox(V(0.1f, 1.8f + 0.38f * k, -4.01f), V(2.6f, 0.08f, 0.03f), C(30, 32, 38));
  // The power button's centre, (1.3, 6.8, -4), is repeated in CaseOutline; move both together or
  // the target ring misses the button.
  Cyl(V(1.3f, 6.8f, -4), V(1.3f, 6.8f, -4.08f), 0.22f, 20, C(190, 190, 200));
  Color ring = !on ? C(40, 40, 40) : pc == PcState::Error ? C(255, 50, 40) : C(60, 255, 90);
  Wires(V(1.3f, 6.8f, -4.07f), V(1.3f, 6.8f, -4.09f), 0.25f, 20, ring);
  Cyl(V(0.8f, 6.8f, -4), V(0.8f, 6.8f, -4.05f), 0.08f, 12, C(150, 150, 158));
  for (float y : {6.1f, 5.85f}) {
    DrawBox(V(1.3f, y, -4.01f), V(0.3f, 0.12f, 0.03f), C(20, 20, 22));
    DrawBox(V(1.3f, y, -4.02f), V(0.24f, 0.05f, 0.02f), C(40, 90, 220));
  }
  Cyl(V(1.15f, 5.45f, -4), V(1.15f, 5.45f, -4.04f), 0.06f, 10, C(60, 180, 60));
  Cyl(V(1.45f, 5.45f, -4), V(1.45f, 5.45f, -4.04f), 0.06f, 10, C(220, 110, 170));
  DrawLabel(lblCase, V(0.1f, 7.7f, -4.016f), V(0, 0, -1), 2.4f, 0.6f, false);
  DrawBox(V(1.9f, 4.4f, -4.02f), V(0.06f, 7.6f, 0.04f), on ? CaseHue() : OFF_BAR, on);
}

static void TopAndBack() {
  for (int k = 0; k < 14; k++) DrawBox(V(0, 8.405f, 0.5f * k - 3.25f), V(3.4f, 0.01f, 0.06f), C(30, 32, 38));
  Cyl(V(-0.85f, 1.4f, 4), V(-0.85f, 1.4f, 4.03f), 0.6f, 24, C(35, 35, 40));
  for (int k = 0; k < 7; k++) DrawBox(V(-1, 3.1f + 0.2f * k, 4.01f), V(1.2f, 0.12f, 0.02f), C(150, 150, 158));
  DrawBox(V(-1.6f, 6.8f, 4.01f), V(0.3f, 1.6f, 0.02f), C(150, 150, 158));
  for (float y : {5.6f, 7.1f}) Wires(V(0.4f, y, 4), V(0.4f, y, 4.02f), 0.55f, 24, C(20, 20, 24));
}

// The two bars run a third of the colour circle apart. They look only at on, so unlike the strips
// they keep their rainbow in the error state.
static void InnerLights(bool on) {
  DrawBox(V(1.85f, 8.2f, 0), V(0.05f, 0.05f, 7.6f), on ? Hsv(60 * Now() + 60) : OFF_BAR, on);
  DrawBox(V(1.85f, 0.6f, 0), V(0.05f, 0.05f, 7.6f), on ? Hsv(60 * Now() + 180) : OFF_BAR, on);
  for (float y : {3.5f, 5.0f, 6.5f}) DrawBox(V(-1.845f, y, -3.35f), V(0.02f, 0.6f, 0.25f), C(15, 15, 18));
}

static void LadderAndPlatform() {
  gMat = MAT_METAL;
  DrawBox(V(1.42f, 4.4f, -3.76f), V(0.04f, 7.7f, 0.04f), RAIL_YELLOW);
  DrawBox(V(1.88f, 4.4f, -3.76f), V(0.04f, 7.7f, 0.04f), RAIL_YELLOW);
  for (int k = 0; k < 30; k++) DrawBox(V(1.65f, 0.75f + 0.25f * k, -3.76f), V(0.46f, 0.025f, 0.03f), C(190, 190, 195));
  // The deck's upper face lies at 4.215 + 0.035 = 4.25; the grip lines and the yellow edge below
  // are placed to rise just above it.
  DrawBox(V(0.35f, 4.215f, -2.325f), V(1.9f, 0.07f, 3.05f), C(70, 74, 82));
  for (int k = 0; k < 12; k++) DrawBox(V(0.35f, 4.252f, 0.25f * k - 3.7f), V(1.85f, 0.005f, 0.03f), C(45, 48, 55));
  DrawBox(V(1.28f, 4.253f, -2.325f), V(0.04f, 0.006f, 3.05f), RAIL_YELLOW);
  for (float z : {-3.7f, -2.8f, -1.9f, -0.95f}) DrawBox(V(1.26f, 4.5f, z), V(0.03f, 0.5f, 0.03f), RAIL_YELLOW);
  DrawBox(V(1.26f, 4.75f, -2.325f), V(0.03f, 0.03f, 2.8f), RAIL_YELLOW);
}

// A lift of 1 raises the fastener 0.3 along its normal, the full length of a screw's shaft, so it
// stands just clear of its hole; 0.5 gives 0.15. gMat is put back at the end because Fasteners
// calls this between parts that are drawn with another value.
void DrawFastenerAt(const Fastener& f, float lift, float spinDeg) {
  int saved = gMat;
  rlPushMatrix();
  Vector3 at = Vector3Add(f.pos, Vector3Scale(f.normal, 0.3f * lift));
  rlTranslatef(at.x, at.y, at.z);
  OrientToNormal(f.normal);
  // Applied after the orientation, so the local y axis is already the fastener's normal and the
  // spin turns it about its own shaft.
  rlRotatef(spinDeg, 0, 1, 0);
  gMat = MAT_METAL;
  switch (f.type) {
    case Screw:
      Cyl(V(0, -0.3f, 0), V(0, 0, 0), 0.05f, 8, C(170, 170, 175));
      for (int i = 0; i < 5; i++) {
        float y0 = 0.055f * i - 0.28f;
        Cyl(V(0, y0, 0), V(0, y0 + 0.02f, 0), 0.062f, 8, C(150, 150, 155));
      }
      Cyl(V(0, 0, 0), V(0, 0.07f, 0), 0.14f, 16, C(200, 200, 205));
      DrawBox(V(0, 0.072f, 0), V(0.2f, 0.01f, 0.035f), C(40, 40, 45));
      DrawBox(V(0, 0.072f, 0), V(0.035f, 0.01f, 0.2f), C(40, 40, 45));
      break;
    case Nut:
      // Only the hexagon and its bore: the stud belongs to the part and is drawn by Fasteners,
      // where it remains when the nut is off.
      Cyl(V(0, 0, 0), V(0, 0.12f, 0), 0.17f, 6, C(150, 150, 160));
      Cyl(V(0, 0.11f, 0), V(0, 0.125f, 0), 0.075f, 12, C(40, 40, 45));
      break;
    default:
      Cyl(V(0, -0.3f, 0), V(0, 0, 0), 0.05f, 8, C(70, 70, 75));
      Cyl(V(0, 0, 0), V(0, 0.08f, 0), 0.12f, 16, C(90, 90, 98));
      Cyl(V(0, 0.075f, 0), V(0, 0.085f, 0), 0.06f, 6, C(20, 20, 22));
      break;
  }
  rlPopMatrix();
  gMat = saved;
}

static void Fasteners(const Component& c) {
  for (const Fastener& f : c.fast) {
    // The stud is drawn in every state and ends 0.22 above the seat, so it shows through a tight
    // nut 0.12 high and a fully lifted one, at 0.3, clears it.
    if (f.type == Nut)
      Cyl(Vector3Subtract(f.pos, Vector3Scale(f.normal, 0.05f)), Vector3Add(f.pos, Vector3Scale(f.normal, 0.22f)), 0.065f,
          10, C(180, 180, 185));
    if (f.screwed) {
      DrawFastenerAt(f, f.progress, 1080 * f.progress);  // rises and turns out while being undone
    } else if (f.progress > 0) {
      DrawFastenerAt(f, 1 - f.progress, -1080 * f.progress);  // sinks in while being done up
    } else if (f.type != Nut) {
      rlPushMatrix();
      rlTranslatef(f.pos.x, f.pos.y, f.pos.z);
      OrientToNormal(f.normal);
      Cyl(V(0, 0, 0), V(0, 0.01f, 0), 0.07f, 12, C(12, 12, 14));
      rlPopMatrix();
    }
  }
}

static bool Installed(int id) {
  for (const Component& c : comps)
    if (c.id == id && c.installed) return true;
  return false;
}

// A cable appears only while the parts at both its ends are installed. The curves are fixed points
// in the case frame and don't follow a component's pos, so moving a part's place means editing
// them too.
static void Cables() {
  bool psu = Installed(Psu), mb = Installed(Motherboard), gpu = Installed(Gpu), hdd = Installed(Hdd);
  if (psu && mb) {
    for (int k = 0; k < 3; k++) {
      float d = k * 0.06f;
      Cable({V(d - 1.4f, 2.2f, 1.6f), V(d - 1.55f, 2.6f, -1), V(d - 1.6f, 2.7f, -2.4f), V(-1.66f, 5.9f + 0.12f * k, -2.4f)},
            0.035f, C(25, 25, 25));
    }
    Cable({V(-1.6f, 2.2f, 3.3f), V(-1.62f, 8.05f, 3.5f), V(-1.62f, 8.05f, 1.9f), V(-1.66f, 7.68f, 1.9f)}, 0.04f,
          C(230, 190, 40));
  }
  if (psu && gpu) Cable({V(-0.5f, 2.2f, 2.9f), V(-0.45f, 3, 2.2f), V(-0.3f, 3.8f, 1.6f)}, 0.05f, C(30, 30, 30));
  if (psu && hdd) Cable({V(-1.5f, 1.2f, 1.35f), V(-1.5f, 1.15f, 0), V(-1.5f, 1.1f, -1.9f)}, 0.035f, C(30, 30, 30));
  if (mb && hdd) Cable({V(-1.3f, 1.1f, -1.9f), V(-1.4f, 2.4f, -2.2f), V(-1.66f, 3.5f, -2.55f)}, 0.03f, C(200, 40, 40));
}

// The hue advances 60 degrees per unit of gTime and repeats every 6. The wrap comes before the
// narrowing to float: a gTime of 7 gives 420, which becomes 60.
Color CaseHue() { return ColorFromHSV((float)std::fmod(60 * gTime, 360.0), 0.75f, 1); }

// World coordinates, unlike the case's own. Station 0, or a negative index, is the desk that
// stands apart; from 1 on they fill rows of three, the integer division picking the row. Station 5
// is column 1, row 1: x = 5.5 - 24 = -18.5, z = 8 - 20.25 = -12.25.
Vector3 StationMonitor(int i) {
  if (i <= 0) return Vector3{10, 1.27f, -22.25f};
  return Vector3{((i - 1) % 3) * 5.5f - 24, 1.27f, ((i - 1) / 3) * 8.0f - 20.25f};
}

void DrawComputer() {
  int saved = gMat;
  bool on = pc != PcState::Off;
  float spin = on ? fanAngle : 0;
  rlPushMatrix();
  // Everything up to the matching pop uses case units, half the world's, component and fastener
  // positions included.
  rlScalef(2, 2, 2);
  Shell();
  Strips(on);
  FrontPanel(on);
  TopAndBack();
  InnerLights(on);
  LadderAndPlatform();
  gMat = 0;
  for (const Component& c : comps) {
    if (!c.installed) continue;
    rlPushMatrix();
    rlTranslatef(c.pos.x, c.pos.y, c.pos.z);
    // The index shifts each part's angle by 40 degrees, so neighbouring fans don't turn in step;
    // with the power off only that shift is left.
    DrawItemModel(c.id, c.index * 40 + spin, false, on);
    rlPopMatrix();
    // Drawn after the part's own matrix is popped, since fastener positions are relative to the
    // case and not to the part.
    Fasteners(c);
  }
  Cables();
  rlPopMatrix();
  gMat = saved;
}

// Adds d to the whole extent, so each face moves out by d / 2; overlays and outlines use it to
// stay off the surface they surround.
static Vector3 Grow(Vector3 s, float d) { return {s.x + d, s.y + d, s.z + d}; }

static void CaseOverlays(bool interactive, int held) {
  for (const Component& c : comps) {
    if (c.id < 0 || c.id >= ITEM_COUNT) continue;
    Vector3 size = ITEMS[c.id].size;
    if (c.installed && c.id == SideCover) {
      DrawBox(c.pos, V(0.04f, 5.8f, 5.8f), C(150, 200, 255, 50));
    } else if (c.installed && c.dust > 0.02f) {
      // The dust film's alpha grows with dust up to 120: 0.5 gives 60. The cap at 1 also keeps the
      // byte cast from wrapping at higher values.
      DrawBox(c.pos, Grow(size, 0.02f), C(150, 135, 110, (unsigned char)(int)(std::fmin(c.dust, 1.0f) * 120)));
    }
    // The paste shows only until a cooler covers it.
    if (c.installed && c.id == Cpu && cpuPaste && !Installed(CpuCooler))
      DrawBox(Vector3Add(c.pos, V(0.045f, 0, 0)), V(0.015f, 0.28f, 0.28f), C(175, 175, 180));
    // The parent is an index into comps, not an item id, and a negative one means the part needs
    // nothing beneath it. Every free place for the held item gets a ghost, so identical parts can
    // light up several at once.
    bool mountable = c.parent < 0 || (c.parent < (int)comps.size() && comps[c.parent].installed);
    if (interactive && !c.installed && held == c.id && mountable) {
      DrawBox(c.pos, size, C(80, 255, 120, 45), true);
      DrawCubeWiresV(c.pos, size, C(80, 255, 120, 200));
    }
  }
}

// Indices in target are checked against the current lists before use, and one that no longer fits
// simply draws nothing. Runs inside the doubled case matrix.
static void CaseOutline() {
  int n = (int)comps.size();
  if (target.kind == TargetKind::Fastener && target.a >= 0 && target.a < n && target.b >= 0 &&
      target.b < (int)comps[target.a].fast.size()) {
    const Fastener& f = comps[target.a].fast[target.b];
    Wires(Vector3Subtract(f.pos, Vector3Scale(f.normal, 0.02f)), Vector3Add(f.pos, Vector3Scale(f.normal, 0.14f)), 0.21f,
          16, HIGHLIGHT);
  } else if (target.kind == TargetKind::Part && target.a >= 0 && target.a < n) {
    const Component& c = comps[target.a];
    if (c.id >= 0 && c.id < ITEM_COUNT) DrawCubeWiresV(c.pos, Grow(ITEMS[c.id].size, 0.05f), HIGHLIGHT);
  } else if (target.kind == TargetKind::PcPowerButton) {
    Wires(V(1.3f, 6.8f, -4), V(1.3f, 6.8f, -4.12f), 0.3f, 20, HIGHLIGHT);
  }
}

// Works in world units, so it must run after the case matrix is popped. Stations are accepted from
// 0 to 12 and drawers from 0 to 19.
static void WorldOutline() {
  int a = target.a;
  switch (target.kind) {
    case TargetKind::WorldItem:
      if (a >= 0 && a < (int)worldItems.size())
        DrawCubeWiresV(worldItems[a].pos, Grow(WorldSize(worldItems[a].id), 0.04f), HIGHLIGHT);
      break;
    case TargetKind::DeskScreen:
      if (a >= 0 && a <= 12) DrawCubeWiresV(StationMonitor(a), V(1.16f, 0.72f, 0.1f), HIGHLIGHT);
      break;
    case TargetKind::Cup:
      if (a >= 0 && a <= 12) {
        Vector2 s = StationCentre(a);
        Wires(V(s.x - 1.05f, 0.78f, s.y + 0.2f), V(s.x - 1.05f, 0.94f, s.y + 0.2f), 0.075f, 12, HIGHLIGHT);
      }
      break;
    case TargetKind::DeskPowerButton:
      if (a >= 0 && a <= 12) {
        Vector2 s = StationCentre(a);
        DrawSphereWires(V(s.x + 1.55f, 0.72f, s.y + 0.31f), 0.08f, 6, 8, HIGHLIGHT);
      }
      break;
    case TargetKind::Drawer:
      if (a >= 0 && a < 20) {
        BoundingBox b = DrawerBox(a);
        DrawCubeWiresV(Vector3Scale(Vector3Add(b.min, b.max), 0.5f), Grow(Vector3Subtract(b.max, b.min), 0.03f), HIGHLIGHT);
      }
      break;
    default: break;  // install slots show their ghost; players, desks, the board and extinguishers no outline
  }
}

void DrawHighlights(bool interactive) {
  int held = (sel >= 0 && sel < INV_SLOTS) ? inv[sel].id : 0;
  rlPushMatrix();
  rlScalef(2, 2, 2);
  CaseOverlays(interactive, held);
  // Dust, side cover and paste are drawn for everyone; outlines and the flashlight spot need
  // interaction. This early exit has to pop the matrix itself, or the doubling would leak into
  // later drawing.
  if (!interactive) {
    rlPopMatrix();
    return;
  }
  CaseOutline();
  rlPopMatrix();
  WorldOutline();
  // Without the shader, two translucent spheres around the aimed point stand in for the
  // flashlight's spot.
  if (held == Flashlight && flashOn && aimHit && !gShaderOn) {
    DrawSphereEx(aimPoint, 0.7f, 10, 10, C(255, 245, 200, 35));
    DrawSphereEx(aimPoint, 0.35f, 10, 10, C(255, 250, 220, 60));
  }
}
