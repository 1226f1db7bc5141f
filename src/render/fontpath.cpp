// Font file lookup: the Windows font folder first, then the fonts a Debian set-up installs.
#include "render/fontpath.h"
#include "raylib.h"

// Sans faces with Cyrillic; on Linux DejaVu Sans (fonts-dejavu-core), then Liberation Sans
// (fonts-liberation2).
const char* const UI_FONT_PATHS[] = {
    "C:/Windows/Fonts/segoeui.ttf",
    "C:/Windows/Fonts/arial.ttf",
    "C:/Windows/Fonts/tahoma.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
};
const int UI_FONT_PATH_COUNT = (int)(sizeof(UI_FONT_PATHS) / sizeof(UI_FONT_PATHS[0]));

// A handwriting face; on Linux the hand-drawn Seto font (fonts-seto), which carries Cyrillic.
const char* const CHALK_FONT_PATHS[] = {
    "C:/Windows/Fonts/segoepr.ttf",
    "/usr/share/fonts/truetype/seto/setofont.ttf",
};
const int CHALK_FONT_PATH_COUNT = (int)(sizeof(CHALK_FONT_PATHS) / sizeof(CHALK_FONT_PATHS[0]));

std::string FirstExistingFile(const char* const* paths, int count) {
  for (int i = 0; i < count; i++)
    if (FileExists(paths[i])) return paths[i];
  return "";
}

std::string FindInterfaceFont() { return FirstExistingFile(UI_FONT_PATHS, UI_FONT_PATH_COUNT); }
std::string FindChalkFont() { return FirstExistingFile(CHALK_FONT_PATHS, CHALK_FONT_PATH_COUNT); }
