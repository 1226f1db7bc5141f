// The inventory screen and the item icons.
#pragma once
#include <string>
#include "raylib.h"

void DrawInventoryScreen();
void DrawItemIcon(int id, Rectangle r);
