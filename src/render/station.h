// The desk stations, the classroom and the chalkboard picture.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"
#include "render/fonts.h"

void DrawStation(int i);
void DrawClassroom(bool shadowPass);
// Redraws boardRT when the text changed or the caret blinked.
void RenderBoard(bool caret);

// Station i is on: the workshop desk while the giant computer runs, a class desk while switched on.
bool StationOn(int i);
// Its power LED is blue (else amber): the workshop desk whenever the giant computer has power.
bool StationLedBlue(int i);
enum class StationPicture { GiantComputer, ClassDesks, DarkPane };
StationPicture StationScreen(int i);

// The board's chalk text laid out in a w x h picture: lines from (40, 26), 67.2 apart, broken at
// any character. Walking stops at the first line that would start below the picture, so any text
// length costs at most a picture's worth of work; the caret is then off the board.
struct BoardLayout {
  std::vector<WrapLine> lines;
  bool caretOnBoard;
  int caretX, caretY;  // the caret rectangle's corner
};
BoardLayout LayOutBoard(const std::string& text, float w, float h, TextMeasure measure);
// The smudge hash: fract(sin(12.9898 n) x 43758.547), in [0, 1).
float BoardHash(float n);
