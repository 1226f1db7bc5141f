// The settings record and the profile (skin, name, last address, identity token) with their files.
#pragma once
#include <string>

struct GameSettings {
  float sens = 0.4f;
  float fov = 75;
  float bright = 1.0f;
  bool invertY = false;
  bool headBob = true;
  bool showFps = false;
  bool fullscreen = false;
  bool niceGfx = true;
  bool shadows = true;
};
extern GameSettings gSet;

extern int gSkin;
extern std::string gName;
extern std::string lastIp;
extern std::string gToken;

void LoadSettings();
// Writes settings.cfg from gSet; a file that cannot be opened is silently not written.
void SaveSettings();
void LoadProfile();
void SaveProfile();
// Start-up: a token shorter than 16 or longer than 64 bytes, or with a byte outside 33..126, is
// replaced by 24 fresh hexadecimal digits and the profile saved.
void EnsureToken();
