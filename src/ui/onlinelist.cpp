// The online list every player sees at the top right of the HUD and in the pause menu: who is on
// the server, the admin marked.
#include "ui/onlinelist.h"
#include <cmath>
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "ui/widgets.h"

std::vector<OnlineEntry> OnlineEntries() {
  std::vector<OnlineEntry> entries;
  if (netMode == NetMode::Offline) return entries;
  entries.push_back({gName + " (вы)", netMode == NetMode::Host});
  for (const NetPlayer& p : netPlayers)
    if (netMode != NetMode::Host || p.joined) entries.push_back({p.name, (p.flags & PFlag::Admin) != 0});
  return entries;
}

void DrawOnlineList(float x, float y) {
  std::vector<OnlineEntry> entries = OnlineEntries();
  if (entries.empty()) return;
  int n = (int)entries.size();
  GlassPanel(Rectangle{x, y, 280, 34 + 20.0f * n}, 0.1f, false);
  DrawCircle((int)(x + 16), (int)(y + 16), 4, Color{70, 220, 120, (unsigned char)(int)(170 + 80 * std::sin(4 * gTime))});
  Txt("На сервере: " + std::to_string(n) + " / 12", x + 26, y + 6, 18, UI_ACC1);
  for (int i = 0; i < n; i++) {
    const OnlineEntry& e = entries[i];
    float ey = y + 30 + 20.0f * i;
    if (e.admin)
      Txt(FitText("[Админ] " + e.name, 256, 16, TxtWidth), x + 14, ey, 16, Color{255, 210, 90, 255});
    else
      Txt(FitText(e.name, 256, 16, TxtWidth), x + 14, ey, 16, Color{220, 225, 235, 255});
  }
}
