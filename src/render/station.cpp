// Desk stations and classroom. Filled by a later scene issue.
#include "render/station.h"

void DrawStation(int) {}
void DrawClassroom(bool) {}
void RenderBoard(bool) {}
