// The label textures baked at start-up: case and part labels, posters, signs, drawers, numbers,
// and the race billboards.
#pragma once
#include "raylib.h"

extern RenderTexture2D lblCase, lblPsu, lblGpu, lblHdd, lblSsd, lblCpu, lblMb;
extern RenderTexture2D lblPoster1, lblPoster2, lblBench, lblShelf, lblExit, lblExt;
extern RenderTexture2D lblBox[4];   // drawer labels by DrawerKind
extern RenderTexture2D lblNum[13];  // station numbers 1..12; entry 0 is never made
extern RenderTexture2D lblRace[6];  // race billboards

// The baked labels in their start-up order (after the monitor target).
void BakeLabels();
// The six race billboards (after the class-desk, board and mini-game targets).
void BakeRaceBillboards();
