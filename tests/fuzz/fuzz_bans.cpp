// bans.cfg as any bytes: what is read is written back whole, so a save never loses a ban.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include "fuzz_world.h"
#include "multiplayer/driver.h"

// Puts the input into bans.cfg in a temporary directory, then loads, saves and loads it again and
// compares the two lists. mkdtemp fills in the name in place, so the array must be writable.
static char fuzzDir[] = "/tmp/kv-fuzz-bans-XXXXXX";

// rmdir takes only an empty directory, so the files go first.
static void RemoveDir() {
  std::remove("bans.cfg");
  std::remove("bans.cfg.tmp");
  rmdir(fuzzDir);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FUZZ_CHECK(mkdtemp(fuzzDir) && chdir(fuzzDir) == 0);
  std::atexit(RemoveDir);
  return 0;
}

// Compares index by index, so a changed order fails too.
static bool Same(const std::vector<Ban>& a, const std::vector<Ban>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++)
    if (a[i].token != b[i].token || a[i].ip != b[i].ip || a[i].name != b[i].name) return false;
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen("bans.cfg", "wb");
  FUZZ_CHECK(f && std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
  LoadBans();
  // A copy, because the second LoadBans works on bans itself.
  std::vector<Ban> read = bans;
  for (const Ban& b : read) {
    FUZZ_CHECK(b.token.find('\t') == std::string::npos && b.ip.find('\t') == std::string::npos);
    FUZZ_CHECK(b.name.find('\n') == std::string::npos);
  }
  SaveBans();
  LoadBans();
  FUZZ_CHECK(Same(read, bans));
  return 0;
}
