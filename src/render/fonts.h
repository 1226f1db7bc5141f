// Interface fonts with Cyrillic and the text drawing functions.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

extern Font fontBig;    // the interface face at 72 px, for sizes above 30
extern Font fontSmall;  // the interface face at 28 px, for sizes up to 30
extern Font fontChalk;  // the handwriting face at 64 px, or fontBig

constexpr int GLYPH_COUNT = 296;
// ASCII, Latin-1, the Cyrillic block, then the dashes, ellipsis, bullet, numero sign and arrows.
std::vector<int> GlyphList();
// The font a text of this size is drawn with.
const Font& FontFor(float size);
// The shadow under a text of this alpha.
unsigned char ShadowAlpha(unsigned char alpha);

void LoadFonts();
// Every text function draws its text as data: nothing in it is read as a format.
float TxtWidth(const std::string& text, float size);
void Txt(const std::string& text, float x, float y, float size, Color c);
void TxtCenter(const std::string& text, float cx, float y, float size, Color c);
void TxtShadow(const std::string& text, float x, float y, float size, Color c);
void TxtShadowCenter(const std::string& text, float cx, float y, float size, Color c);
void TxtGlowCenter(const std::string& text, float cx, float y, float size, Color c, Color glow);

struct WrapLine {
  std::string text;
  float y;
};
using TextMeasure = float (*)(const std::string& text, float size);
// Breaks text by character into lines no wider than maxWidth (a line feed breaks too); the last
// line is always there, even when empty.
std::vector<WrapLine> WrapText(const std::string& text, float y, float maxWidth, float size, TextMeasure measure);
// The text cut by whole characters so that it, with "…" appended, is no wider than maxWidth;
// a text that fits comes back whole.
std::string FitText(const std::string& text, float maxWidth, float size, TextMeasure measure);
// Multi-line text wrapped to maxWidth, lines 1.25 x size apart, with an optional caret after the
// last character.
void DrawWrapped(const std::string& text, float x, float y, float maxWidth, float size, Color c, bool caret);

// A line of text where a panel's layout puts it.
struct PlacedText {
  std::string text;
  float x, y, size;
  Color color;
};
// Appends text wrapped to maxWidth with the interface font, a line each, from y down; its lines
// start at x, or are centred on x. Returns how much lower its last line stands than its first,
// the room a panel grows by to hold it.
float PlaceWrapped(std::vector<PlacedText>& out, const std::string& text, float x, float y, float maxWidth,
                   float size, Color c, bool centred = false);
void DrawPlaced(const std::vector<PlacedText>& texts);
