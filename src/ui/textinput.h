// Typed text: the one-line field with its label and caret, and the multi-line editor's input.
// Text is only appended at the end and erased from the end; there is no caret movement.
#pragma once
#include <cstddef>
#include <string>
#include "raylib.h"

struct Field {
  std::string text;         // UTF-8
  bool masked = false;      // drawn as one bullet a character (passwords)
  bool digitsOnly = false;  // only 0 to 9 are taken
  int maxLen = 0;           // the most codepoints the text may hold
};

extern int focusField;  // the focused field of the form on screen; each form numbers its own

// Applies this frame's typed characters, then Backspace (pressed or repeating), to the field.
void EditField(Field& f);
// Draws a labelled field; a left click inside makes it the focused one from the next frame on.
void DrawField(int id, Rectangle r, const std::string& label, Field& f, const std::string& placeholder);
// The chalkboard's and notebook's input: characters while the text is below the limit in bytes,
// Enter as a line feed, Backspace; true when the text changed.
bool EditMultiline(std::string& text, size_t limit);

// Removes the last codepoint, and with it any stray continuation bytes at the end.
void EraseLastCodepoint(std::string& text);
// Whether the field is drawn focused this frame; a click inside r focuses it for the next one.
bool TakeFieldFocus(int id, Rectangle r, Vector2 mouse, bool clicked);
// What the field shows: its text, or a bullet per codepoint when masked.
std::string ShownText(const Field& f);
