// Where the workshop's furniture stands, for the rules and the drawing to agree on: desk
// stations, school desks and the drawers of the parts shelf.
#pragma once
#include "raylib.h"

// Desk station k: 0 the workshop desk at (10, -22), 1..12 the class desks; x and z of its centre.
Vector2 StationCentre(int k);
// School desk i, 0..11: x and z of its centre.
Vector2 SchoolDeskCentre(int i);
// Drawer l, 0..19 (row l/5 from the bottom, column l%5): its box as drawn, aimed at and outlined.
BoundingBox DrawerBox(int l);
