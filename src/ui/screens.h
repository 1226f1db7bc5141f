// The settings, controls and connecting screens.
#pragma once
#include <string>
#include "raylib.h"

void DrawSettingsScreen();
void DrawHelpScreen();
void DrawConnectingScreen();
