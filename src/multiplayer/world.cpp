// The world snapshot: parts, paste, the computer's state, world items, desks, cups, the chalkboard,
// fires and wall extinguishers, written by the host and read by clients.
#include "multiplayer/world.h"
#include <algorithm>
#include <vector>
#include "raylib.h"
#include "raymath.h"
#include "core/actions.h"
#include "core/furniture.h"
#include "core/items.h"
#include "core/msgkind.h"
#include "core/sim.h"
#include "multiplayer/protocol.h"
#include "net/transport.h"

// Packs the shared world into one flat record and unpacks it again. WorldMsg and ReadWorld must go
// through the same fields in the same order, since nothing in the bytes tells them apart. On/off
// states travel as bit masks, and dust and fire sizes as single bytes, which rounds them slightly.
// The received items and fires replace the old lists instead of being merged into them.
constexpr int FAST_BITS = 8;        // fasteners per part that the snapshot carries
constexpr float FIRE_SIZE_MAX = 1.2f;
// The largest size gives 1.2 * 200 = 240, which still fits in a byte; a size of 0.5 travels as
// 100.
constexpr float FIRE_SIZE_STEP = 200;
constexpr float WIN_BANNER_S = 6;

// The most items a host's world holds: clients' drops stop at the world's cap, and each tool
// spot lays out one more. A snapshot listing more (or more fires than can burn) is no real world.
static size_t ItemsMax() { return WORLD_ITEMS_MAX + bench.size(); }

template <int N>
static unsigned Bits(const bool (&on)[N]) {
  // Element k becomes bit k, so on, off, on gives 1 + 4 = 5.
  unsigned v = 0;
  for (int k = 0; k < N; k++)
    if (on[k]) v |= 1u << k;
  return v;
}

std::string WorldMsg() {
  Wr w;
  w.u8(MsgKind::World);
  w.u8((unsigned)comps.size());
  for (const Component& c : comps) {
    w.u8((c.installed ? 1 : 0) | (c.removedOnce ? 2 : 0));
    w.u8((unsigned)(Clamp(c.dust, 0, 1) * 255));
    unsigned fb = 0;
    for (int k = 0; k < (int)c.fast.size() && k < FAST_BITS; k++)
      if (c.fast[k].screwed) fb |= 1u << k;
    w.u8(fb);
  }
  w.u8(cpuPaste ? 1 : 0);
  w.u8(pc);
  w.f32(pcT);
  w.str(pcErr);
  w.u8(won ? 1 : 0);
  // A host that dropped more by hand shows its clients the first ones, which they still take.
  size_t ni = std::min(worldItems.size(), ItemsMax());
  w.u16((unsigned)ni);
  for (size_t i = 0; i < ni; i++) {
    const WorldItem& it = worldItems[i];
    w.u32((uint32_t)it.uid);
    w.u8(it.id);
    w.f32(it.pos.x);
    w.f32(it.pos.y);
    w.f32(it.pos.z);
  }
  w.u16(Bits(smallOn));
  w.u16(Bits(cupFull));
  w.str(boardText);
  size_t nf = std::min<size_t>(fires.size(), 255);
  w.u8((unsigned)nf);
  for (size_t i = 0; i < nf; i++) {
    const Fire& f = fires[i];
    w.f32(f.pos.x);
    w.f32(f.pos.y);
    w.f32(f.pos.z);
    w.u8((unsigned)(Clamp(f.size, 0, FIRE_SIZE_MAX) * FIRE_SIZE_STEP));
  }
  w.u8(Bits(extOnWall));
  // The transport would kill the connection over a frame this large (and the item count would wrap).
  if (w.buf.size() > net::MAX_FRAME) return {};
  return w.buf;
}

void ReadWorld(Rd& r) {
  r.pos = 1;
  size_t count = r.u8();
  if (count != comps.size()) return;
  for (Component& c : comps) {
    int flags = r.u8();
    int dust = r.u8();
    int fb = r.u8();
    c.installed = (flags & 1) != 0;
    c.removedOnce = (flags & 2) != 0;
    c.dust = dust / 255.0f;
    for (int k = 0; k < (int)c.fast.size(); k++) {
      bool screwed = k < FAST_BITS && (fb >> k & 1);
      if (screwed == c.fast[k].screwed) continue;  // keeps a fastener's work in progress
      c.fast[k].screwed = screwed;
      c.fast[k].progress = 0;
    }
  }
  cpuPaste = r.u8() != 0;
  int state = r.u8();
  pc = state > PcState::Error ? PcState::Error : state;
  pcT = r.f32();
  pcErr = CleanHostText(r.str());
  bool nowWon = r.u8() != 0;
  if (nowWon && !won) winBanner = WIN_BANNER_S;
  won = nowWon;

  std::vector<WorldItem> items;
  int ni = r.u16();
  // Read as a cut snapshot: the tail below is not applied.
  if ((size_t)ni > ItemsMax()) r.bad = true;
  for (int i = 0; i < ni && !r.bad; i++) {
    WorldItem it;
    it.uid = (int)r.u32();
    it.id = r.u8();
    it.pos.x = r.f32();
    it.pos.y = r.f32();
    it.pos.z = r.f32();
    if (it.id >= 1 && it.id < ITEM_COUNT) items.push_back(it);
  }
  unsigned desks = r.u16();
  unsigned cups = r.u16();
  std::string board = r.str();
  std::vector<Fire> newFires;
  int nf = r.u8();
  if (nf > FIRES_MAX) r.bad = true;
  for (int i = 0; i < nf && !r.bad; i++) {
    Fire f;
    f.pos.x = r.f32();
    f.pos.y = r.f32();
    f.pos.z = r.f32();
    f.size = r.u8() / FIRE_SIZE_STEP;
    newFires.push_back(f);
  }
  unsigned ext = r.u8();
  if (r.bad) return;
  fires = newFires;
  for (int k = 0; k < EXT_SLOTS; k++) extOnWall[k] = (ext >> k & 1) != 0;
  if (board != boardText) {
    boardText = board;
    boardDirty = true;
  }
  worldItems = items;
  for (int k = 0; k < DESKS; k++) {
    smallOn[k] = (desks >> k & 1) != 0;
    cupFull[k] = (cups >> k & 1) != 0;
  }
}
