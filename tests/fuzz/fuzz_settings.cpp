// settings.cfg and player.cfg as any bytes: the readers keep every value in its range.
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "core/settings.h"
#include "fuzz_world.h"

// mkdtemp replaces the X's in place, so this must be a writable array; RemoveDir later reads the
// finished name from it.
static char fuzzDir[] = "/tmp/kv-fuzz-settings-XXXXXX";

// Runs at exit with the process still inside the directory, so the relative names resolve; rmdir
// takes only an empty directory, hence the files go first.
static void RemoveDir() {
  std::remove("settings.cfg");
  std::remove("player.cfg");
  rmdir(fuzzDir);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FUZZ_CHECK(mkdtemp(fuzzDir) && chdir(fuzzDir) == 0);
  std::atexit(RemoveDir);
  return 0;
}

// Mode "wb" truncates, so no tail of a longer earlier input survives, and the close flushes the
// bytes before a loader opens the file.
static void WriteFile(const char* name, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(name, "wb");
  FUZZ_CHECK(f);
  FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
}

// The limit counts bytes, not characters: 255 pass, 256 abort.
static void CheckLine(const std::string& s) {
  FUZZ_CHECK(s.find('\n') == std::string::npos);
  FUZZ_CHECK(s.size() < 256);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFile("settings.cfg", data, size);
  // One process runs many inputs, so globals are reset before each load; otherwise a value left by
  // the previous input could be what gets checked.
  gSet = GameSettings{};
  LoadSettings();
  FUZZ_CHECK(std::isfinite(gSet.sens) && gSet.sens >= 0.05f && gSet.sens <= 1);
  FUZZ_CHECK(std::isfinite(gSet.fov) && gSet.fov >= 60 && gSet.fov <= 110);
  FUZZ_CHECK(std::isfinite(gSet.bright) && gSet.bright >= 0.6f && gSet.bright <= 1.4f);

  WriteFile("player.cfg", data, size);
  gSkin = 0;
  gName.clear();
  // Starts non-empty, so the check below fails only if loading blanks it.
  lastIp = "127.0.0.1";
  gToken.clear();
  LoadProfile();
  FUZZ_CHECK(gSkin >= 0 && gSkin <= 7);
  FUZZ_CHECK(!lastIp.empty());
  CheckLine(gName);
  CheckLine(lastIp);
  CheckLine(gToken);
  return 0;
}
