// The start-up render targets' records (made by the start-up, drawn into by their Parts).
#include "render/targets.h"

RenderTexture2D screenRT{};
RenderTexture2D smallRT{};
RenderTexture2D boardRT{};
RenderTexture2D snake3dRT{};
RenderTexture2D playerRT{};
