// The admin panel, the bans screen, the player panel and the online list.
#pragma once

extern int selectedPlayer;
extern int kickConfirm;

void DrawAdminPanel();
void DrawBansScreen();
void DrawPlayerPanel();
void DrawOnlineList(float x, float y);
