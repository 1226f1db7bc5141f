// The five objectives and the toast list on screen.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

struct ObjectiveRow {
  std::string text;
  bool done;
};
// The five rows, rebuilt from the game state at every call.
std::vector<ObjectiveRow> BuildObjectives();

// Where toast k (oldest first) stands and how opaque it is with t seconds left.
struct ToastPlace {
  Rectangle box;
  unsigned char boxAlpha;   // of the dark box
  unsigned char textAlpha;  // of the colour bar and the text
};
ToastPlace PlaceToast(int k, float timeLeft, float textWidth);

// The task panel with the toasts under it (play and the inventory).
void DrawObjectives();
// The toasts alone, in the same place: every other screen shows them too.
void DrawToasts();
