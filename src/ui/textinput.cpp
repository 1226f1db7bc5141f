// One-line fields and the multi-line editor's input, fed from the input seam's character queue
// and Backspace with key repeat.
#include "ui/textinput.h"
#include <cmath>
#include "core/input.h"
#include "core/screen.h"
#include "render/fonts.h"

// Typed codepoints pass a filter and a length check, then go to the end of a UTF-8 string;
// Backspace is applied after them. Focus is one shared number that drawing reads and a click
// changes. The editing functions never look at it, so their caller decides which text gets the
// keys.
int focusField = 0;

// Surrogates and codepoints past U+10FFFF have no valid UTF-8 form; they are dropped like
// control characters so a text never holds a broken sequence.
static bool Typeable(int c) { return c >= 32 && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF); }

static void Append(std::string& text, int c) {
  int n = 0;
  // raylib returns a static buffer, so the bytes are copied out at once, by count.
  const char* b = CodepointToUTF8(c, &n);
  text.append(b, (size_t)n);
}

static bool BackspaceNow() { return KeyPressed(KEY_BACKSPACE) || KeyPressedRepeat(KEY_BACKSPACE); }

// For E2 80 A2 the loop drops A2 and 80, then the last step drops the lead byte E2.
void EraseLastCodepoint(std::string& text) {
  while (!text.empty() && ((unsigned char)text.back() & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
}

void EditField(Field& f) {
  for (int c = CharPressed(); c != 0; c = CharPressed()) {
    if (!Typeable(c)) continue;
    if (f.digitsOnly && (c < '0' || c > '9')) continue;
    // Skipping instead of leaving the loop empties the queue, so refused characters cannot turn up
    // in a later read.
    if (GetCodepointCount(f.text.c_str()) >= f.maxLen) continue;
    Append(f.text, c);
  }
  if (BackspaceNow()) EraseLastCodepoint(f.text);
}

bool EditMultiline(std::string& text, size_t limit) {
  bool changed = false;
  for (int c = CharPressed(); c != 0; c = CharPressed()) {
    // The size is tested before the append: with limit 10 and 9 bytes held, a 3-byte character
    // still goes in and leaves 12.
    if (!Typeable(c) || text.size() >= limit) continue;
    Append(text, c);
    changed = true;
  }
  if ((KeyPressed(KEY_ENTER) || KeyPressed(KEY_KP_ENTER)) && text.size() < limit) {
    text += '\n';
    changed = true;
  }
  // Backspace on an empty text must not count as a change.
  if (BackspaceNow() && !text.empty()) {
    EraseLastCodepoint(text);
    changed = true;
  }
  return changed;
}

bool TakeFieldFocus(int id, Rectangle r, Vector2 mouse, bool clicked) {
  // Fields drawn earlier this frame used the old number, so taking the new one at once could show
  // two focused fields.
  bool focused = focusField == id;
  if (clicked && CheckCollisionPointRec(mouse, r)) focusField = id;
  return focused;
}

std::string ShownText(const Field& f) {
  if (!f.masked) return f.text;
  std::string s;
  int n = GetCodepointCount(f.text.c_str());
  for (int i = 0; i < n; i++) s += "\xE2\x80\xA2";
  return s;
}

void DrawField(int id, Rectangle r, const std::string& label, Field& f, const std::string& placeholder) {
  Txt(label, r.x, r.y - 28, 20, Color{220, 225, 235, 255});
  bool focused = TakeFieldFocus(id, r, GetMousePosition(), MousePressed(MOUSE_BUTTON_LEFT));
  DrawRectangleRounded(r, 0.2f, 6, Color{20, 24, 34, 240});
  if (focused)
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 2.5f, Color{255, 220, 100, 255});
  else
    DrawRectangleRoundedLinesEx(r, 0.2f, 6, 1, Color{90, 95, 110, 255});
  std::string shown = ShownText(f);
  // A focused empty field shows the caret instead of the placeholder.
  if (!shown.empty() || focused) {
    Txt(shown, r.x + 14, r.y + 12, 24, WHITE);
    if (focused && std::fmod(gTime, 1.0) < 0.5)
      DrawRectangle((int)(r.x + 16 + TxtWidth(shown, 24)), (int)(r.y + 12) + 2, 2, 24, WHITE);
  } else {
    Txt(placeholder, r.x + 14, r.y + 14, 20, Color{110, 115, 130, 255});
  }
}
