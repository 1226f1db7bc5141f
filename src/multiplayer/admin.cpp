// Admin screens. Filled by the multiplayer issue.
#include "multiplayer/admin.h"

int selectedPlayer = -1;
int kickConfirm = 0;

void DrawAdminPanel() {}
void DrawBansScreen() {}
void DrawPlayerPanel() {}
void DrawOnlineList(float, float) {}
