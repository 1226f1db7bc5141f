// The client's readers of what a host sends: the first byte is the message kind, the rest its
// body, read as a client reads it (welcome, reject, players, world snapshot, notice, give item,
// energy, powers, teleport). The world snapshot lands on a fresh world.
#include <algorithm>
#include <string>
#include "fuzz_world.h"
#include "multiplayer/protocol.h"
#include "multiplayer/world.h"

// A text the client shows: within its byte limit, no control character left.
static void CheckShown(const std::string& text, size_t limit) {
  FUZZ_CHECK(text.size() <= limit);
  for (unsigned char c : text) FUZZ_CHECK(c >= 32 && c != 0x7F);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string msg((const char*)data, size);
  Rd r(msg, 1);
  switch (data[0]) {
    case MsgKind::Welcome: FUZZ_CHECK(ReadWelcome(r) >= 0 && ReadWelcome(r) <= 65535); break;
    case MsgKind::Reject: CheckShown(ReadReject(r), TEXT_MAX_BYTES); break;
    case MsgKind::Players: {
      netPlayers.clear();
      myId = 2;
      ReadPlayers(r);
      FUZZ_CHECK(netPlayers.size() <= 255);
      for (const NetPlayer& np : netPlayers) {
        FUZZ_CHECK(np.id != myId);
        FUZZ_CHECK(std::count_if(netPlayers.begin(), netPlayers.end(), [&](const NetPlayer& o) { return o.id == np.id; }) == 1);
        CheckShown(np.name, NAME_MAX_BYTES);
        FUZZ_CHECK(np.skin >= 0 && np.skin <= 7);
        FUZZ_CHECK(np.held >= 0 && np.held < ITEM_COUNT);
        FUZZ_CHECK(Finite(np.pos) && Finite(np.drawPos) && std::isfinite(np.yaw));
      }
      break;
    }
    case MsgKind::World:
      FreshWorld();
      ReadWorld(r);
      // Never more items or fires than a host's world can have.
      CheckWorld(WORLD_ITEMS_MAX + bench.size(), FIRES_MAX);
      FUZZ_CHECK(pc >= PcState::Off && pc <= PcState::Error);
      CheckShown(pcErr, TEXT_MAX_BYTES);
      break;
    case MsgKind::Notice: {
      std::string text;
      Color c{};
      ReadNotice(r, text, c);
      CheckShown(text, TEXT_MAX_BYTES);
      FUZZ_CHECK(c.a == 255);
      break;
    }
    case MsgKind::GiveItem: {
      int id = ReadGiveItem(r);
      FUZZ_CHECK(id >= 0 && id < ITEM_COUNT);
      break;
    }
    case MsgKind::GiveEnergy: FUZZ_CHECK(std::isfinite(ReadGiveEnergy(r))); break;
    case MsgKind::Powers: {
      int p = ReadPowers(r);
      FUZZ_CHECK(p >= 0 && p <= 15);
      break;
    }
    case MsgKind::Teleport: {
      Vector3 pos{};
      if (ReadTeleport(r, pos)) FUZZ_CHECK(Finite(pos));
      break;
    }
    default: break;
  }
  FUZZ_CHECK(r.pos <= msg.size());
  return 0;
}
