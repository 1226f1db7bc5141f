// The label textures baked at start-up: case and part labels, posters, signs, drawers, numbers.
#pragma once

// The baked labels in their start-up order (after the monitor target).
void BakeLabels();
// The six race billboards (after the class-desk, board and mini-game targets).
void BakeRaceBillboards();
