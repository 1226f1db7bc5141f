// One world action from a client peer, read from the raw bytes, on a fresh world.
#include <string>
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FreshWorld();
  std::string bytes((const char*)data, size);
  Rd rd(bytes);
  ApplyAction(1, rd);
  FUZZ_CHECK(rd.pos <= bytes.size());
  CheckWorld();
  return 0;
}
