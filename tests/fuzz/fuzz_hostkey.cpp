// host_key.cfg as any bytes: the key is its first line (after a byte-order mark) within 127 bytes
// without the trailing line ends and spaces, or the default, and a file that is there is never
// rewritten.
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "fuzz_world.h"
#include "multiplayer/hostjoin.h"

static char fuzzDir[] = "/tmp/kv-fuzz-hostkey-XXXXXX";

static void RemoveDir() {
  std::remove(HOST_KEY_FILE);
  rmdir(fuzzDir);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FUZZ_CHECK(mkdtemp(fuzzDir) && chdir(fuzzDir) == 0);
  std::atexit(RemoveDir);
  return 0;
}

static std::string ReadBack() {
  std::string s;
  FILE* f = std::fopen(HOST_KEY_FILE, "rb");
  FUZZ_CHECK(f);
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::fclose(f);
  return s;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file((const char*)data, size);
  FILE* f = std::fopen(HOST_KEY_FILE, "wb");
  FUZZ_CHECK(f);
  FUZZ_CHECK(std::fwrite(data, 1, size, f) == size);
  std::fclose(f);
  std::string key = LoadHostKey();
  FUZZ_CHECK(ReadBack() == file);
  FUZZ_CHECK(!key.empty() && key.size() <= 127);
  FUZZ_CHECK(key.find('\n') == std::string::npos && key.find('\0') == std::string::npos);
  char last = key.back();
  FUZZ_CHECK(last != '\r' && last != ' ');
  // Anything but the default comes from the file's very first bytes, after a byte-order mark.
  size_t from = file.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  if (key != DEFAULT_HOST_KEY) FUZZ_CHECK(file.compare(from, key.size(), key) == 0);
  return 0;
}
