// Interface fonts with Cyrillic and the text drawing functions.
#pragma once
#include <string>
#include "raylib.h"

// Three fonts shared across the program, their loader and five text calls, which take x as the
// left edge or, in the Center variants, cx as the middle of the line.
extern Font fontBig;
extern Font fontSmall;
extern Font fontChalk;

void LoadFonts();
void Txt(const std::string& text, float x, float y, float size, Color c);
void TxtCenter(const std::string& text, float cx, float y, float size, Color c);
void TxtShadow(const std::string& text, float x, float y, float size, Color c);
void TxtShadowCenter(const std::string& text, float cx, float y, float size, Color c);
void TxtGlowCenter(const std::string& text, float cx, float y, float size, Color c, Color glow);
