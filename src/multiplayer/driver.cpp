// The multiplayer driver. Until the online game is built the program is always offline.
#include "multiplayer/driver.h"

std::string serverPassword;
int serverPort = 7777;

void NetUpdate(float) {}
void LeaveOnline() {}
void LoadBans() {}
void SaveBans() {}
