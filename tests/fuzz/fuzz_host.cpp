// The host's readers of what its clients send (hello, state, action), through the host's event
// handler, with clients joining and leaving. Each record is an op byte and a length byte, then
// that many bytes of a message: op bits 0-1 pick peer 1..4, bits 2-3 what happens (0 and 1 the
// message arrives, 2 the peer connects, 3 it disconnects).
#include <algorithm>
#include <string>
#include "fuzz_world.h"
#include "multiplayer/driver.h"
#include "multiplayer/protocol.h"

static bool Present(int id) {
  return std::any_of(netPlayers.begin(), netPlayers.end(), [&](const NetPlayer& p) { return p.id == id; });
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshWorld();
  netPlayers.clear();
  net::peers.clear();
  size_t at = 0;
  while (at + 2 <= size) {
    int peer = 1 + (data[at] & 3);
    int what = data[at] >> 2 & 3;
    size_t len = data[at + 1];
    at += 2;
    if (len > size - at) len = size - at;
    net::Event e;
    e.peer = peer;
    if (what == 2) {
      if (Present(peer)) continue;
      net::peers[peer] = net::Conn{};
      e.type = net::Event::Connected;
    } else if (what == 3) {
      if (!Present(peer)) continue;
      net::peers.erase(peer);
      e.type = net::Event::Disconnected;
    } else {
      e.type = net::Event::Data;
      e.data.assign((const char*)data + at, len);
      at += len;
      if (!Present(peer) || !net::peers.count(peer)) continue;
    }
    HostEvent(e);
    // The 17 parts are the only things a leaving player's hands can add past the drop limit.
    CheckWorld(WORLD_ITEMS_MAX + 17);
    for (const NetPlayer& np : netPlayers) {
      FUZZ_CHECK(np.id >= 1 && np.id <= 4);
      FUZZ_CHECK(std::count_if(netPlayers.begin(), netPlayers.end(), [&](const NetPlayer& o) { return o.id == np.id; }) == 1);
      if (!np.joined) continue;
      FUZZ_CHECK(!np.name.empty() && np.name.size() <= NAME_MAX_BYTES);
      FUZZ_CHECK(np.skin >= 0 && np.skin <= 7);
      FUZZ_CHECK(TokenOk(np.token));
      FUZZ_CHECK(Finite(np.pos));
      FUZZ_CHECK(std::isfinite(np.yaw) && std::isfinite(np.pitch));
      FUZZ_CHECK(!(np.flags & PFlag::Admin));
      FUZZ_CHECK(((np.flags & PFlag::Powers) != 0) == (np.powers != 0));
      for (int id : np.heldParts) FUZZ_CHECK(id >= SideCover && id <= BiosBattery);
    }
  }
  return 0;
}
