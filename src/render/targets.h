// The render targets made at start-up and kept for the whole run.
#pragma once
#include "raylib.h"

extern RenderTexture2D screenRT;   // 640x360: the giant computer's monitor picture
extern RenderTexture2D smallRT;    // 640x360: every switched-on class desk
extern RenderTexture2D boardRT;    // 1280x435: the chalkboard
extern RenderTexture2D snake3dRT;  // 1456x896: the desk games' 3D views
extern RenderTexture2D playerRT;   // 280x360: the player panel's preview
