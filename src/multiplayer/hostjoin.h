// The host key file and the create-server and join-server forms.
#pragma once
#include <string>
#include <vector>
#include "render/fonts.h"
#include "ui/textinput.h"

extern std::string hostIps;   // the host's own addresses as one text
extern std::string netError;  // the error line of both forms
extern const char* const HOST_KEY_FILE;
extern const char* const DEFAULT_HOST_KEY;  // a build setting

// The form fields keep their text for the whole run.
extern Field fMaster;      // host: the server creator's password
extern Field fServerPass;  // host: the password friends type to join
extern Field fHostPort;    // host: port
extern Field fJoinIp;      // join: server address
extern Field fJoinPort;    // join: port
extern Field fJoinPass;    // join: server password

// The host key: host_key.cfg's first line, or the default key; a missing file is created.
std::string LoadHostKey();
// A port field's number: leading digits (0 when none), -1 past any port, never wrapped.
long PortValue(const std::string& text);
// The host form's action on its three texts: the checks in order, each failure setting netError;
// on success the server runs, the world is fresh and the host plays as the admin.
bool CreateServer(const std::string& master, const std::string& password, const std::string& portText);
// The join form's action: an address with exactly one colon gives its port to portText (even
// when the join then fails); on success the connection is started and the connecting screen shown.
bool JoinServer(std::string& address, std::string& portText);
// What a form draws itself besides its fields and buttons: its error line, wrapped into the
// fields' width and centred, and its notes. The panel grows by the error's lines past the first,
// so that the error never reaches the button row.
struct FormLayout {
  Rectangle panel;
  std::vector<PlacedText> texts;
  float buttonsY;  // the top of the button row
};
FormLayout HostFormLayout(const std::string& error);
FormLayout JoinFormLayout(const std::string& error);
void DrawHostScreen();
void DrawJoinScreen();
