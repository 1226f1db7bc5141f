// settings.cfg and player.cfg: the settings record, the profile and the identity token.
#include "core/settings.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/osrandom.h"
#include "raylib.h"

GameSettings gSet;
int gSkin = 0;
std::string gName;
std::string lastIp = "127.0.0.1";
std::string gToken;

static float ClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

void LoadSettings() {
  FILE* f = std::fopen("settings.cfg", "r");
  if (!f) return;
  char key[64];
  float v;
  // A value that is not a number ends the reading; so does one that is not finite, which would
  // otherwise reach the camera and the colours as NaN.
  while (std::fscanf(f, "%63s %f", key, &v) == 2 && std::isfinite(v)) {
    if (!std::strcmp(key, "sens")) gSet.sens = ClampF(v, 0.05f, 1);
    else if (!std::strcmp(key, "fov")) gSet.fov = ClampF(v, 60, 110);
    else if (!std::strcmp(key, "bright")) gSet.bright = ClampF(v, 0.6f, 1.4f);
    else if (!std::strcmp(key, "invertY")) gSet.invertY = v != 0;
    else if (!std::strcmp(key, "headBob")) gSet.headBob = v != 0;
    else if (!std::strcmp(key, "showFps")) gSet.showFps = v != 0;
    else if (!std::strcmp(key, "fullscreen")) gSet.fullscreen = v != 0;
    else if (!std::strcmp(key, "niceGfx")) gSet.niceGfx = v != 0;
    else if (!std::strcmp(key, "shadows")) gSet.shadows = v != 0;
  }
  std::fclose(f);
}

static std::string TrimLineEnd(const char* s) {
  std::string t = s;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

void LoadProfile() {
  FILE* f = std::fopen("player.cfg", "r");
  if (!f) return;
  char buf[256];
  if (std::fgets(buf, sizeof buf, f)) {
    long n = std::strtol(buf, nullptr, 10);
    gSkin = n < 0 ? 0 : (n > 7 ? 7 : (int)n);
  }
  if (std::fgets(buf, sizeof buf, f)) gName = TrimLineEnd(buf);
  if (std::fgets(buf, sizeof buf, f)) {
    lastIp = TrimLineEnd(buf);
    if (lastIp.empty()) lastIp = "127.0.0.1";
  }
  if (std::fgets(buf, sizeof buf, f)) gToken = TrimLineEnd(buf);
  std::fclose(f);
}

void SaveProfile() {
  FILE* f = std::fopen("player.cfg", "w");
  if (!f) return;
  std::fprintf(f, "%d\n%s\n%s\n%s\n", gSkin, gName.c_str(), lastIp.c_str(), gToken.c_str());
  std::fclose(f);
}

// Every host refuses a token it cannot keep (too long, a blank or a byte outside printable ASCII).
static bool TokenUsable(const std::string& t) {
  if (t.size() < 16 || t.size() > 64) return false;
  for (unsigned char ch : t)
    if (ch < 33 || ch > 126) return false;
  return true;
}

// The digits come from the system's random source, so two installs started in the same second
// never share a token; only when that source fails does the game's generator stand in.
void EnsureToken() {
  if (TokenUsable(gToken)) return;
  static const char HEX[] = "0123456789abcdef";
  unsigned char bytes[24];
  bool os = OsRandomBytes(bytes, sizeof bytes);
  gToken.clear();
  for (unsigned char b : bytes) gToken += HEX[os ? (b & 15) : GetRandomValue(0, 15)];
  SaveProfile();
}
