// Settings, controls and connecting screens. Filled by a later interface issue.
#include "ui/screens.h"

void DrawSettingsScreen() {}
void DrawHelpScreen() {}
void DrawConnectingScreen() {}
