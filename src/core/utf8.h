// UTF-8 text one whole character at a time: stepping through it for the line breakers, and
// making a text that came from outside safe to show.
#pragma once
#include <string>
#include "raylib.h"

// The character at byte i as its bytes, and i moved past it. A broken or cut sequence gives
// what is left of it, never bytes past the end.
inline std::string NextChar(const std::string& text, size_t& i) {
  int step = 1;
  GetCodepointNext(text.c_str() + i, &step);
  if (step < 1) step = 1;
  if (i + step > text.size()) step = (int)(text.size() - i);
  std::string c = text.substr(i, step);
  i += step;
  return c;
}

// A received text as the game shows it: bytes that are no whole UTF-8 character (cut, overlong,
// a surrogate, past U+10FFFF) dropped, every control character (below 32, DEL, U+0080..U+009F)
// a space, and cut after the last whole character that fits in maxBytes.
std::string CleanText(const std::string& raw, size_t maxBytes);
