// The chalkboard and notebook editors.
#pragma once
#include <string>
#include "raylib.h"

void DrawBoardScreen();
void DrawNotebookScreen();
