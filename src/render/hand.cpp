// First-person view. Filled by a later scene issue.
#include "render/hand.h"

void DrawHeldItem(Vector3) {}
