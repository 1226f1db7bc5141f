// The 3D model of every item, and the items lying in the workshop.
#pragma once
#include <string>
#include "raylib.h"

void DrawItemModel(int id, float angle, bool loose, bool powered);
void DrawWorldItems();
