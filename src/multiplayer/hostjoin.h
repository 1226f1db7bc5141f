// The host key file and the create-server and join-server forms.
#pragma once
#include <string>

std::string LoadHostKey();
void DrawHostScreen();
void DrawJoinScreen();
