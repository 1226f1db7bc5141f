// Post-processing and effects drawing. Filled by the scene-core issue.
#include "render/post.h"

bool PostProcess() { return false; }
void DrawGlows(const Camera3D&) {}
void DrawFireFX(const Camera3D&) {}
