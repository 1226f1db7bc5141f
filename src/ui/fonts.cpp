// Fonts and text. Filled by the interface issue; until then the default font draws.
#include "ui/fonts.h"

Font fontBig{};
Font fontSmall{};
Font fontChalk{};

void LoadFonts() {}
void Txt(const std::string& t, float x, float y, float s, Color c) { DrawText(t.c_str(), (int)x, (int)y, (int)s, c); }
void TxtCenter(const std::string& t, float cx, float y, float s, Color c) { Txt(t, cx - MeasureText(t.c_str(), (int)s) / 2.0f, y, s, c); }
void TxtShadow(const std::string& t, float x, float y, float s, Color c) { Txt(t, x, y, s, c); }
void TxtShadowCenter(const std::string& t, float cx, float y, float s, Color c) { TxtCenter(t, cx, y, s, c); }
void TxtGlowCenter(const std::string& t, float cx, float y, float s, Color c, Color) { TxtCenter(t, cx, y, s, c); }
