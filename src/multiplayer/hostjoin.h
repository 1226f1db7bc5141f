// The host key file and the create-server and join-server forms.
#pragma once
#include <string>

extern std::string hostIps;  // the host's own addresses as one text

std::string LoadHostKey();
void DrawHostScreen();
void DrawJoinScreen();
