// The one direct GL call: clearing the depth buffer between the room and the hand. Kept apart
// from raylib.h because on Windows <GL/gl.h> brings in <windows.h>, whose CloseWindow,
// ShowCursor, Rectangle and DrawTextEx clash with raylib's names.
#include "render/depthclear.h"
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>
#include "rlgl.h"

void ClearDepthBuffer() {
  rlDrawRenderBatchActive();
  glClear(GL_DEPTH_BUFFER_BIT);
}
