// Several world actions from several peers on one world: each record is a peer byte (0 the
// host's own player, 1..3 clients), a length byte and that many action bytes.
#include <string>
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshWorld();
  // Fires to spray at, so the foam's geometry sees the bytes too.
  fires.push_back({{0, 0, 0}, 0.5f});
  fires.push_back({{-12, 0, 8}, 1.0f});
  size_t at = 0;
  while (at + 2 <= size) {
    int peer = data[at] % (FUZZ_CLIENTS + 1);
    size_t len = data[at + 1];
    at += 2;
    if (len > size - at) len = size - at;
    std::string record((const char*)data + at, len);
    at += len;
    Rd rd(record);
    ApplyAction(peer, rd);
    CheckWorld();
  }
  return 0;
}
