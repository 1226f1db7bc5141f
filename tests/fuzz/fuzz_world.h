// The fuzz targets' shared world: a seeded fresh reset with the host playing and three joined
// clients, and the invariants every world must keep whatever actions arrive.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include "core/actions.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/sim.h"
#include "core/toast.h"
#include "net/transport.h"

// A broken invariant is a crash for the fuzzer, with the reason on stderr.
#define FUZZ_CHECK(cond)                                                     \
  do {                                                                       \
    if (!(cond)) {                                                           \
      std::fprintf(stderr, "invariant broken: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                          \
    }                                                                        \
  } while (0)

// Peers 1..3, each with a connection that is never pumped: what the host sends them just queues.
constexpr int FUZZ_CLIENTS = 3;

inline void FreshWorld() {
  SetRandomSeed(7);
  netMode = NetMode::Host;
  myId = 0;
  myPowers = 0;
  netPlayers.clear();
  net::peers.clear();
  for (int i = 1; i <= FUZZ_CLIENTS; i++) {
    net::peers[i] = net::Conn{};
    NetPlayer p;
    p.id = i;
    p.joined = true;
    netPlayers.push_back(p);
  }
  nextUid = 1;  // the same uids for the same input
  ResetWorld();
  ResetLocal();
  for (Slot& s : inv) s = EMPTY_SLOT;
  cursorSlot = EMPTY_SLOT;
  toasts.clear();
}

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

inline void CheckSlot(const Slot& s) {
  FUZZ_CHECK(s.id >= 0 && s.id < ITEM_COUNT);
  FUZZ_CHECK(s.count >= 0);
  FUZZ_CHECK((s.id == 0) == (s.count == 0));
  FUZZ_CHECK(s.count <= ((s.id == Ram || s.id == Fan) ? 4 : 1));
}

inline void CheckWorld(size_t maxItems = WORLD_ITEMS_MAX, size_t maxFires = FIRES_MAX) {
  for (const Slot& s : inv) CheckSlot(s);
  CheckSlot(cursorSlot);
  for (int n : fastCount) FUZZ_CHECK(n >= 0);
  FUZZ_CHECK(pasteLeft >= 0);
  FUZZ_CHECK(worldItems.size() <= maxItems);
  for (const WorldItem& w : worldItems) {
    FUZZ_CHECK(w.id >= 1 && w.id < ITEM_COUNT);
    FUZZ_CHECK(Finite(w.pos));
  }
  FUZZ_CHECK(comps.size() == 17);
  for (const Component& c : comps) {
    FUZZ_CHECK(std::isfinite(c.dust) && c.dust >= 0 && c.dust <= 1);
    for (const Fastener& f : c.fast) FUZZ_CHECK(std::isfinite(f.progress) && f.progress >= 0);
  }
  FUZZ_CHECK(fires.size() <= maxFires);
  for (const Fire& f : fires) FUZZ_CHECK(Finite(f.pos) && std::isfinite(f.size));
  FUZZ_CHECK(Finite(P.pos));
  FUZZ_CHECK(std::isfinite(P.energy) && P.energy >= 0 && P.energy <= 1);
}
