// Clearing the depth buffer alone, in a header free of raylib.h (see depthclear.cpp).
#pragma once

// Flushes the batch and clears only the depth buffer of the current target (the first-person
// hand is drawn over the scene this way). The one direct OpenGL call, to the system GL library.
void ClearDepthBuffer();
