// The admin panel, the bans screen and the player panel.
#pragma once

void DrawAdminPanel();
void DrawBansScreen();
void DrawPlayerPanel();
// The admin panel's line when it lists nobody, by the network mode.
const char* NoPlayersLine(int mode);
