// The admin panel, the bans screen, the player panel and the online list.
#pragma once
#include <string>
#include <vector>

void DrawAdminPanel();
void DrawBansScreen();
void DrawPlayerPanel();
void DrawOnlineList(float x, float y);

struct OnlineEntry {
  std::string name;
  bool admin;
};
// The online list's rows: the local player first (" (вы)"), then the others (on the host only
// the joined ones); empty offline.
std::vector<OnlineEntry> OnlineEntries();
// The admin panel's line when it lists nobody, by the network mode.
const char* NoPlayersLine(int mode);
