// The online list: the players on the server as every player sees them.
#pragma once
#include <string>
#include <vector>

struct OnlineEntry {
  std::string name;
  bool admin;
};
// The online list's rows: the local player first (" (вы)"), then the others (on the host only
// the joined ones); empty offline.
std::vector<OnlineEntry> OnlineEntries();
void DrawOnlineList(float x, float y);
