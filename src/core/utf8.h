// Stepping through UTF-8 text one whole character at a time, for the line breakers.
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
