// Players and name tags. Filled by a later scene issue.
#include "render/players.h"

void DrawPlayerModel() {}
void DrawNetPlayers(float) {}
void DrawMenuZubbik(const Camera3D&) {}
void DrawNameTag(Vector3, const std::string&, int, bool, Camera3D, bool) {}
