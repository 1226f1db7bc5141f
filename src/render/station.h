// The desk stations, the classroom and the chalkboard picture.
#pragma once
#include <string>
#include "raylib.h"

void DrawStation(int i);
void DrawClassroom(bool shadowPass);
void RenderBoard(bool caret);
