// The local and remote creatures, the menu podium and the name tags.
#pragma once
#include <string>
#include "raylib.h"

void DrawPlayerModel();
void DrawNetPlayers(float dt);
void DrawMenuZubbik(const Camera3D& camera);
void DrawNameTag(Vector3 pos, const std::string& name, int skin, bool admin, Camera3D camera, bool powers);
