// Settings and profile records. The file readers and writers come with the settings screens.
#include "core/settings.h"

GameSettings gSet;
int gSkin = 0;
std::string gName;
std::string lastIp = "127.0.0.1";
std::string gToken;

void LoadSettings() {}
void LoadProfile() {}
void SaveProfile() {}
void EnsureToken() {}
