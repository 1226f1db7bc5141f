// The host key file and the create-server and join-server forms.
#pragma once
#include <string>

extern std::string hostIps;   // the host's own addresses as one text
extern std::string netError;  // the error line of both forms
extern const char* const HOST_KEY_FILE;
extern const char* const DEFAULT_HOST_KEY;  // a build setting

// The host key: host_key.cfg's first line, or the default key; a missing file is created.
std::string LoadHostKey();
// The password the join form will send in the hello.
std::string& JoinPassword();
void DrawHostScreen();
void DrawJoinScreen();
