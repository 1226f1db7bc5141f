// The three interface fonts and the text drawing family: the caller gives a size in pixels and
// the text is drawn with the font rasterized closest to it.
#include "render/fonts.h"
#include <cmath>
#include "core/utf8.h"
#include "render/fontpath.h"

// Loads the fonts once, then measures, wraps, cuts and draws text with them. Measuring and drawing
// pick the font through the same size test and share one spacing, so a centred or wrapped line
// comes out as wide as it was measured. LoadFonts has to run before the drawing calls, since until
// then the three globals are empty.
Font fontBig{};
Font fontSmall{};
Font fontChalk{};

static constexpr float SPACING = 0.5f;

// The ranges add up to 95 + 96 + 96 + 9 = 296, which must equal GLYPH_COUNT: LoadFonts passes that
// constant, not the vector's size, as the length of the array.
std::vector<int> GlyphList() {
  std::vector<int> g;
  g.reserve(GLYPH_COUNT);
  for (int c = 32; c <= 126; c++) g.push_back(c);
  for (int c = 160; c <= 255; c++) g.push_back(c);
  for (int c = 1024; c <= 1119; c++) g.push_back(c);
  for (int c : {8211, 8212, 8230, 8226, 8470, 8592, 8593, 8594, 8595}) g.push_back(c);
  return g;
}

// Size 30 still takes the small face; anything above it takes the big one.
const Font& FontFor(float size) { return size > 30 ? fontBig : fontSmall; }

// Keeps the shadow fading with its text: alpha 255 gives 153, alpha 100 gives 60.
unsigned char ShadowAlpha(unsigned char alpha) { return (unsigned char)(int)(0.6f * alpha); }

void LoadFonts() {
  std::vector<int> glyphs = GlyphList();
  std::string ui = FindInterfaceFont();
  if (!ui.empty()) {
    fontSmall = LoadFontEx(ui.c_str(), 28, glyphs.data(), GLYPH_COUNT);
    fontBig = LoadFontEx(ui.c_str(), 72, glyphs.data(), GLYPH_COUNT);
  }
  if (ui.empty() || fontSmall.texture.id == 0 || fontBig.texture.id == 0) {
    // No usable interface face: the default font draws everything, only blurrier. The
    // chalkboard takes it too, since an empty font measures zero and would never wrap.
    if (fontSmall.texture.id != 0) UnloadFont(fontSmall);
    if (fontBig.texture.id != 0) UnloadFont(fontBig);
    fontSmall = GetFontDefault();
    fontBig = fontSmall;
    fontChalk = fontBig;
    return;
  }
  std::string chalk = FindChalkFont();
  fontChalk = chalk.empty() ? Font{} : LoadFontEx(chalk.c_str(), 64, glyphs.data(), GLYPH_COUNT);
  // Stands before the filter calls so that a borrowed fontBig is filtered like a loaded chalk
  // face.
  if (fontChalk.texture.id == 0) fontChalk = fontBig;
  SetTextureFilter(fontChalk.texture, TEXTURE_FILTER_BILINEAR);
  SetTextureFilter(fontSmall.texture, TEXTURE_FILTER_BILINEAR);
  SetTextureFilter(fontBig.texture, TEXTURE_FILTER_BILINEAR);
}

float TxtWidth(const std::string& t, float s) { return MeasureTextEx(FontFor(s), t.c_str(), s, SPACING).x; }

void Txt(const std::string& t, float x, float y, float s, Color c) {
  DrawTextEx(FontFor(s), t.c_str(), Vector2{x, y}, s, SPACING, c);
}

void TxtCenter(const std::string& t, float cx, float y, float s, Color c) { Txt(t, cx - TxtWidth(t, s) / 2, y, s, c); }

void TxtShadow(const std::string& t, float x, float y, float s, Color c) {
  Txt(t, x + 2, y + 2, s, Color{0, 0, 0, ShadowAlpha(c.a)});
  Txt(t, x, y, s, c);
}

void TxtShadowCenter(const std::string& t, float cx, float y, float s, Color c) {
  TxtShadow(t, cx - TxtWidth(t, s) / 2, y, s, c);
}

void TxtGlowCenter(const std::string& t, float cx, float y, float s, Color c, Color glow) {
  float x = cx - TxtWidth(t, s) / 2;
  // The glow's own alpha is ignored; the eight faint copies build up brightness where they
  // overlap.
  Color g{glow.r, glow.g, glow.b, 28};
  for (int k = 0; k < 8; k++) {
    float a = k * 45 * DEG2RAD;
    Txt(t, x + 3 * std::cos(a), y + 3 * std::sin(a), s, g);
  }
  TxtShadow(t, x, y, s, c);
}

// The character that would overflow starts the next line, and spaces at a break are kept. With y
// 100 and size 20, lines stand at 100, 125, 150.
std::vector<WrapLine> WrapText(const std::string& text, float y, float maxWidth, float size, TextMeasure measure) {
  std::vector<WrapLine> lines;
  std::string cur;
  float lh = 1.25f * size;
  size_t i = 0;
  while (i < text.size()) {
    std::string c = NextChar(text, i);
    if (c == "\n") {
      lines.push_back({cur, y});
      cur.clear();
      y += lh;
      continue;
    }
    if (measure(cur + c, size) > maxWidth) {
      lines.push_back({cur, y});
      cur.clear();
      y += lh;
    }
    cur += c;
  }
  // Pushed unconditionally, so callers may use lines.back() even for empty text.
  lines.push_back({cur, y});
  return lines;
}

std::string FitText(const std::string& text, float maxWidth, float size, TextMeasure measure) {
  if (measure(text, size) <= maxWidth) return text;
  std::string cut = text;
  while (!cut.empty()) {
    // UTF-8 continuation bytes look like 10xxxxxx; stepping over them removes a two-byte Cyrillic
    // letter whole.
    size_t at = cut.size() - 1;  // back to the first byte of the last character
    while (at > 0 && ((unsigned char)cut[at] & 0xC0) == 0x80) at--;
    cut.erase(at);
    if (measure(cut + "…", size) <= maxWidth) break;
  }
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  // If no character fits, the ellipsis comes back alone.
  return cut + "…";
}

void DrawWrapped(const std::string& text, float x, float y, float maxWidth, float size, Color c, bool caret) {
  std::vector<WrapLine> lines = WrapText(text, y, maxWidth, size, TxtWidth);
  for (const WrapLine& l : lines) Txt(l.text, x, l.y, size, c);
  if (caret) {
    const WrapLine& last = lines.back();
    DrawRectangle((int)(x + TxtWidth(last.text, size) + 2), (int)last.y + 2, 2, (int)size, c);
  }
}

float PlaceWrapped(std::vector<PlacedText>& out, const std::string& text, float x, float y, float maxWidth,
                   float size, Color c, bool centred) {
  std::vector<WrapLine> lines = WrapText(text, y, maxWidth, size, TxtWidth);
  for (const WrapLine& l : lines) out.push_back({l.text, centred ? x - TxtWidth(l.text, size) / 2 : x, l.y, size, c});
  // One line returns 0; three lines at size 20 return 50.
  return lines.back().y - y;
}

// Goes through Txt with the stored size, so the font matches the one PlaceWrapped measured with.
void DrawPlaced(const std::vector<PlacedText>& texts) {
  for (const PlacedText& t : texts) Txt(t.text, t.x, t.y, t.size, t.color);
}
