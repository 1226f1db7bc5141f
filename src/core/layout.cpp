// Shared furniture positions.
#include "core/layout.h"

// Turns furniture indices into grid positions; class desk 5 gives e = 4, so (-18.5, -12).
Vector2 StationCentre(int k) {
  if (k <= 0) return {10, -22};
  int e = k - 1;
  return {-24 + 5.5f * (e % 3), -20 + 8.0f * (e / 3)};
}

Vector2 SchoolDeskCentre(int i) { return {-6 + 4.0f * (i % 4), 16 + 4.0f * (i / 4)}; }

BoundingBox DrawerBox(int l) {
  int r = l / 5, c = l % 5;
  float y0 = 0.33f + 1.25f * r, z0 = 4.4f + 1.5f * c;
  // Drawer 7 (r 1, c 2) is 0.65 tall.
  return {{28.75f, y0, z0}, {29.65f, y0 + 0.5f + 0.15f * ((r + c) % 2), z0 + 1.0f}};
}
