// Admin screens. Filled by the multiplayer issue.
#include "multiplayer/admin.h"

void DrawAdminPanel() {}
void DrawBansScreen() {}
void DrawPlayerPanel() {}
void DrawOnlineList(float, float) {}
