// Snake 3D. Filled by the desk issue.
#include "desk/snake.h"

void RenderSnake3D() {}
