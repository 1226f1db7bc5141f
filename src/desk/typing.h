// The typing race's rules: its texts, best speeds, lanes, and one frame of the race.
#pragma once
#include "desk/race.h"

extern float gTypeBest[4];  // per map, the best finishing characters per minute (0 none)
extern const float TYPE_LANE[4];
extern const char* const TYPE_TEXTS_EN[3];
extern const char* const TYPE_TEXTS_RU[6];

// Picks a text of the current language other than the last one and loads it.
void TypeLoad();
// A fresh race on the current map keeping the text and language; start begins the countdown.
void TypeReset(bool start);
// Puts the four cars on their lanes from their distances.
void TypePlace(float dt);
// One frame of the typing race while its window is open.
void UpdateTyping(float dt);
// typing's car indices from first to last place; level cars keep the lower index first.
void TypeStandings(int order[4]);

// Where each codepoint of typing.text sits: x from the line's left and the line number, words
// wrapped at 684 units in the small font at size 24. A codepoint advances by its own width; a
// word goes to the next line when its whole width would pass the limit.
struct TypeGlyph {
  float x;
  float w;
  int line;
};
using TypeMeasure = float (*)(const std::string& utf8);  // width at size 24
std::vector<TypeGlyph> TypeLayout(const std::vector<int>& text, TypeMeasure measure);
// The window's contents in desktop canvas units, the 800 x 558 body below the title bar drawn
// into area.
void DrawTypingWindow(Rectangle area);
