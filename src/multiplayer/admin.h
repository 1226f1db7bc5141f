// The admin panel, the bans screen, the player panel and the online list.
#pragma once

void DrawAdminPanel();
void DrawBansScreen();
void DrawPlayerPanel();
void DrawOnlineList(float x, float y);
