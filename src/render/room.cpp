// The workshop room. Filled by the scene issue.
#include "render/room.h"

void DrawRoom(bool) {}
