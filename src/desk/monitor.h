// The giant computer's monitor pictures and the class desks' shared picture.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

struct BootLine {
  std::string text;
  bool ok;
};
// The boot checklist's lines shown at boot time pcT, from the installed parts.
std::vector<BootLine> BootChecklist(float pcT);
extern const char* const BIOS_BANNER;

void RenderMonitor(float t);
