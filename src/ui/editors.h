// The chalkboard and notebook editors.
#pragma once
#include <cstddef>
#include <string>
#include "raylib.h"
#include "core/screen.h"

constexpr size_t BOARD_LIMIT = 600;      // bytes typed on the board
constexpr size_t NOTEBOOK_LIMIT = 2500;  // bytes typed in the notebook
// The local notebook: empty at start, never saved nor sent, kept through every reset.
extern std::string notebookText;

// Before the editors draw: an editor that opened during this frame (its E was pressed in play)
// takes none of this frame's typed characters.
void EditorsBeginFrame(Screen frameScreen);
// This frame's typing into each text; the board is marked for redrawing when it changed.
bool BoardTyping();
bool NotebookTyping();
// "Стереть всё": an empty board, redrawn even when it was empty already.
void ClearBoard();

void DrawBoardScreen();
void DrawNotebookScreen();
