// The multiplayer driver: the host and client sides run once a frame, leaving, and the bans.
#pragma once
#include <string>

extern std::string serverPassword;
extern int serverPort;

void NetUpdate(float dt);
void LeaveOnline();
void LoadBans();
void SaveBans();
