// The embedded logo image (a PNG in memory) that the main menu draws.
#pragma once

extern const unsigned char ICON_PNG[];
extern const int ICON_PNG_SIZE;
