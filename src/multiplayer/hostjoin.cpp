// The host key file and the host and join forms: their checks, starting the server or the
// connection, and the forms themselves.
#include "multiplayer/hostjoin.h"
#include <cstdio>
#include <cstring>

#ifndef KV_HOST_KEY
#error "KV_HOST_KEY is set by the build"
#endif

std::string hostIps;
std::string netError;
const char* const HOST_KEY_FILE = "host_key.cfg";
const char* const DEFAULT_HOST_KEY = KV_HOST_KEY;

static std::string joinPass;

std::string& JoinPassword() { return joinPass; }

std::string LoadHostKey() {
  FILE* f = std::fopen(HOST_KEY_FILE, "rb");
  if (!f) {
    // A fresh installation gets the file; one that cannot be written just means the default.
    f = std::fopen(HOST_KEY_FILE, "wb");
    if (f) {
      std::fprintf(f, "%s\n", DEFAULT_HOST_KEY);
      std::fclose(f);
    }
    return DEFAULT_HOST_KEY;
  }
  char line[128] = {0};
  std::string key;
  if (std::fgets(line, sizeof line, f)) key.assign(line, std::strlen(line));
  std::fclose(f);
  // The line ends where fgets stopped: its line feed, or 127 bytes.
  size_t lf = key.find('\n');
  if (lf != std::string::npos) key.resize(lf);
  while (!key.empty() && (key.back() == '\r' || key.back() == '\n' || key.back() == ' ')) key.pop_back();
  return key.empty() ? std::string(DEFAULT_HOST_KEY) : key;
}

void DrawHostScreen() {}
void DrawJoinScreen() {}
