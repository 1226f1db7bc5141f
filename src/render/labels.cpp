// Baked labels. Filled by the scene-core issue.
#include "render/labels.h"

RenderTexture2D lblCase{}, lblPsu{}, lblGpu{}, lblHdd{}, lblSsd{}, lblCpu{}, lblMb{};
RenderTexture2D lblPoster1{}, lblPoster2{}, lblBench{}, lblShelf{}, lblExit{}, lblExt{};
RenderTexture2D lblBox[4]{};
RenderTexture2D lblNum[13]{};
RenderTexture2D lblRace[6]{};

void BakeLabels() {}
void BakeRaceBillboards() {}
