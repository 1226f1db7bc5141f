// Cleaning text that came from outside: whole UTF-8 characters only, no control characters, and
// a byte limit that never splits a character.
#include "core/utf8.h"
#include <cstdint>

// The length of the well-formed character at byte i and its code point; 0 when none starts there.
static int WholeChar(const std::string& s, size_t i, uint32_t& cp) {
  unsigned char c = (unsigned char)s[i];
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  int n;
  uint32_t least;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
    least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
    least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (int k = 1; k < n; k++) {
    unsigned char b = (unsigned char)s[i + k];
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

std::string CleanText(const std::string& raw, size_t maxBytes) {
  std::string out;
  for (size_t i = 0; i < raw.size();) {
    uint32_t cp = 0;
    int n = WholeChar(raw, i, cp);
    if (n == 0) {
      i++;
      continue;
    }
    // A control character could break a toast or name tag into lines, or a bans.cfg line in two.
    bool control = cp < 32 || (cp >= 0x7F && cp <= 0x9F);
    size_t len = control ? 1 : (size_t)n;
    if (out.size() + len > maxBytes) break;
    if (control)
      out += ' ';
    else
      out.append(raw, i, (size_t)n);
    i += (size_t)n;
  }
  return out;
}
