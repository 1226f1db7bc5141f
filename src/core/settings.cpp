// settings.cfg and player.cfg: the settings record, the profile and the identity token.
#include "core/settings.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "core/osrandom.h"
#include "core/textfile.h"
#include "raylib.h"

GameSettings gSet;
int gSkin = 0;
std::string gName;
std::string lastIp = "127.0.0.1";
std::string gToken;

static float ClampF(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

static bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// One "key value" line: a key of at most 63 non-blank characters and the longest number at the
// value's start, a decimal comma read as a point. Numbers go through from_chars, which never looks
// at the user's locale, so "0.4" reads the same under a locale that writes "0,4". False for a line
// that holds no such pair, or a value that is not finite (it would reach the camera and the colours
// as NaN).
static bool ParseLine(const char* p, const char* end, std::string& key, float& v) {
  while (p < end && Blank(*p)) p++;
  const char* k = p;
  while (p < end && !Blank(*p)) p++;
  if (p == k || p - k > 63) return false;
  key.assign(k, p);
  while (p < end && Blank(*p)) p++;
  const char* q = p;
  while (q < end && !Blank(*q)) q++;
  std::string value(p, q);
  std::replace(value.begin(), value.end(), ',', '.');
  const char* n = value.data();
  const char* e = n + value.size();
  if (n < e && *n == '+' && n + 1 < e && *(n + 1) != '-') n++;
  std::from_chars_result r = std::from_chars(n, e, v);
  return r.ec == std::errc{} && r.ptr != n && std::isfinite(v);
}

void LoadSettings() {
  FILE* f = std::fopen("settings.cfg", "rb");
  if (!f) return;
  SkipBom(f);
  std::string text;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  std::string key;
  float v;
  // Line by line: a line a hand got wrong is skipped, and the lines after it still count.
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    bool pair = ParseLine(text.data() + at, text.data() + nl, key, v);
    at = nl + 1;
    if (!pair) continue;
    if (key == "sens") gSet.sens = ClampF(v, 0.05f, 1);
    else if (key == "fov") gSet.fov = ClampF(v, 60, 110);
    else if (key == "bright") gSet.bright = ClampF(v, 0.6f, 1.4f);
    else if (key == "invertY") gSet.invertY = v != 0;
    else if (key == "headBob") gSet.headBob = v != 0;
    else if (key == "showFps") gSet.showFps = v != 0;
    else if (key == "fullscreen") gSet.fullscreen = v != 0;
    else if (key == "niceGfx") gSet.niceGfx = v != 0;
    else if (key == "shadows") gSet.shadows = v != 0;
  }
}

// Six decimals as "%f" writes them in the "C" locale, whatever the user's locale is.
static std::string Fixed6(float v) {
  char b[64];
  std::to_chars_result r = std::to_chars(b, b + sizeof b, (double)v, std::chars_format::fixed, 6);
  return r.ec == std::errc{} ? std::string(b, r.ptr) : std::string("0.000000");
}

void SaveSettings() {
  std::string s = "sens " + Fixed6(gSet.sens) + "\nfov " + Fixed6(gSet.fov) + "\nbright " + Fixed6(gSet.bright) +
                  "\ninvertY " + (gSet.invertY ? "1" : "0") + "\nheadBob " + (gSet.headBob ? "1" : "0") +
                  "\nshowFps " + (gSet.showFps ? "1" : "0") + "\nfullscreen " + (gSet.fullscreen ? "1" : "0") +
                  "\nniceGfx " + (gSet.niceGfx ? "1" : "0") + "\nshadows " + (gSet.shadows ? "1" : "0") + "\n";
  ReplaceFile("settings.cfg", s, true);
}

static std::string TrimLineEnd(const char* s) {
  std::string t = s;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  return t;
}

void LoadProfile() {
  // Binary, as settings.cfg: the line ends are trimmed anyway, and on Windows a text-mode read
  // would stop at a Ctrl-Z byte.
  FILE* f = std::fopen("player.cfg", "rb");
  if (!f) return;
  SkipBom(f);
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

// Never in place: killed halfway through, an in-place write would lose the player's identity.
void SaveProfile() {
  ReplaceFile("player.cfg", std::to_string(gSkin) + "\n" + gName + "\n" + lastIp + "\n" + gToken + "\n", true);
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
