// Interaction targets: the nearest part, fastener, item or piece of furniture under the crosshair.
#include "core/target.h"
#include <cmath>
#include "raymath.h"
#include "core/actions.h"
#include "core/items.h"
#include "core/layout.h"
#include "core/level.h"
#include "core/peers.h"

// Finds what a view ray points at by running one nearest-hit search over all kinds of targets.
// FindTarget first writes the aim point, then shortens the search limit to the nearest occluder,
// and only then tries parts, items, furniture and players. Each accepted hit shortens the limit
// again, so later candidates must be strictly nearer. The result holds indices into the lists
// searched (a player's id for players), so it goes stale when those lists change.
Target target;
Vector3 aimPoint{0, 0, 0};
bool aimHit = false;

// A running search: the nearest candidate so far and the distance it set.
struct Pick {
  Ray ray;
  float limit;
  Target best;
};

// The dependency reports hits behind the origin (or around it) with a negative distance:
// those never count.
static bool Nearer(const RayCollision& h, float limit) { return h.hit && h.distance >= 0 && h.distance < limit; }

static void TryBox(Pick& p, BoundingBox box, int kind, int a, int b = -1) {
  RayCollision h = GetRayCollisionBox(p.ray, box);
  if (!Nearer(h, p.limit)) return;
  p.limit = h.distance;
  p.best = {kind, a, b};
}

static void TrySphere(Pick& p, Vector3 centre, float radius, int kind, int a, int b = -1) {
  RayCollision h = GetRayCollisionSphere(p.ray, centre, radius);
  if (!Nearer(h, p.limit)) return;
  p.limit = h.distance;
  p.best = {kind, a, b};
}

static BoundingBox Around(Vector3 c, Vector3 half) { return {Vector3Subtract(c, half), Vector3Add(c, half)}; }

// Starts from a range of 40 and takes the nearest solid or the floor plane y = 0. The slope test
// keeps the floor division away from zero: from height 1.7 with direction y -0.5 the floor is at
// 3.4.
static void AimPoint(Ray ray) {
  float d = 40;
  for (const BoundingBox& b : solids) {
    RayCollision h = GetRayCollisionBox(ray, b);
    if (Nearer(h, d)) d = h.distance;
  }
  if (ray.direction.y < -0.01f) {
    float f = -ray.position.y / ray.direction.y;
    if (f >= 0 && f < d) d = f;
  }
  aimHit = d < 40;
  // Stops 0.05 short of the surface; with no hit the point lies 39.95 along the ray.
  aimPoint = Vector3Add(ray.position, Vector3Scale(ray.direction, d - 0.05f));
}

static void Parts(Pick& p) {
  int held = inv[sel].id;
  for (int j = 0; j < (int)comps.size(); j++) {
    const Component& c = comps[j];
    // Positions are doubled here, and the size serves as the half extent, so the box is doubled as
    // well.
    BoundingBox box = Around(Vector3Scale(c.pos, 2), ITEMS[c.id].size);
    if (c.installed) {
      TryBox(p, box, TargetKind::Part, j);
      for (int k = 0; k < (int)c.fast.size(); k++) {
        // A fastener is tried after its part and wins only where its sphere is hit before the
        // part's box; the shift along the normal brings it outward.
        const Fastener& f = c.fast[k];
        TrySphere(p, Vector3Scale(Vector3Add(f.pos, Vector3Scale(f.normal, 0.06f)), 2), 0.32f, TargetKind::Fastener, j,
                  k);
      }
    } else if (c.id == held && (c.parent == -1 || comps[c.parent].installed)) {
      TryBox(p, box, TargetKind::InstallSlot, j);
    }
  }
}

static void Furniture(Pick& p) {
  TrySphere(p, PC_BUTTON, 0.55f, TargetKind::PcPowerButton, -1);
  for (int k = 0; k < DESKS; k++) {
    Vector2 c = StationCentre(k);
    TryBox(p, {{c.x - 0.575f, 0.91f, c.y - 0.25f - 0.06f}, {c.x + 0.575f, 1.63f, c.y - 0.25f + 0.06f}},
           TargetKind::DeskScreen, k);
    TrySphere(p, {c.x - 1.05f, 0.85f, c.y + 0.2f}, 0.13f, TargetKind::Cup, k);
    // Desk 0 has no power button of its own to aim at.
    if (k >= 1) TrySphere(p, {c.x + 1.55f, 0.72f, c.y + 0.31f}, 0.13f, TargetKind::DeskPowerButton, k);
  }
  for (int i = 0; i < 12; i++) {
    Vector2 c = SchoolDeskCentre(i);
    TryBox(p, {{c.x - 0.6f, 0, c.y - 0.3f}, {c.x + 0.6f, 0.82f, c.y + 0.3f}}, TargetKind::SchoolDesk, i);
  }
  TryBox(p, {{-5, 1.2f, 29.75f}, {5, 4.6f, 29.95f}}, TargetKind::Chalkboard, -1);
  for (int k = 0; k < EXT_SLOTS; k++) TryBox(p, Around(ExtBody(k), {0.225f, 0.425f, 0.225f}), TargetKind::WallExtinguisher, k);
  for (int l = 0; l < 20; l++) TryBox(p, DrawerBox(l), TargetKind::Drawer, l);
}

Target FindTarget(Ray ray, float reach) {
  AimPoint(ray);
  Pick p{ray, reach, {TargetKind::None, -1, -1}};
  // Occluders only shorten the limit and never become the target, so things behind them drop out
  // of the search.
  for (const BoundingBox& b : occluders) {
    RayCollision h = GetRayCollisionBox(ray, b);
    if (h.hit && h.distance >= 0) p.limit = std::fmin(p.limit, h.distance);
  }
  Parts(p);
  for (int j = 0; j < (int)worldItems.size(); j++) {
    Vector3 s = WorldSize(worldItems[j].id);
    // Small items get a box at least 0.25 wide and 0.15 high, to be easier to hit.
    float h = std::fmax(0.25f, std::fmax(s.x, s.z)) * 0.5f;
    TryBox(p, Around(worldItems[j].pos, {h, std::fmax(0.15f, s.y) * 0.5f, h}), TargetKind::WorldItem, j);
  }
  Furniture(p);
  for (const NetPlayer& np : netPlayers) {
    // Only a client accepts entries whose joined flag is not set.
    if (netMode != NetMode::Client && !np.joined) continue;
    Vector3 at = np.drawPos;
    TryBox(p, {{at.x - 0.4f, at.y, at.z - 0.4f}, {at.x + 0.4f, at.y + 2.5f, at.z + 0.4f}}, TargetKind::Player, np.id);
  }
  return p.best;
}
