// The host key file and the create-server and join-server forms.
#pragma once
#include <string>
#include "ui/textinput.h"

extern std::string hostIps;  // the host's own addresses as one text

// The form fields keep their text for the whole run.
extern Field fMaster;      // host: the server creator's password
extern Field fServerPass;  // host: the password friends type to join
extern Field fHostPort;    // host: port
extern Field fJoinIp;      // join: server address
extern Field fJoinPort;    // join: port
extern Field fJoinPass;    // join: server password
extern std::string netError;  // the error line of both forms

std::string LoadHostKey();
void DrawHostScreen();
void DrawJoinScreen();
