// Snake 3D: the rules over the desktop state's Snake fields (keys, start, steps, food, score),
// the 3D picture of the board and the window's contents.
#pragma once
#include <string>
#include "raylib.h"

constexpr int SNAKE_W = 26, SNAKE_H = 16;  // cells across and down the board
constexpr float SNAKE_STEP = 0.11f;        // seconds a step takes
extern const int SNAKE_DX[4];              // by direction: 0 right, 1 down, 2 left, 3 up
extern const int SNAKE_DY[4];

// Puts the food on a random cell the snake does not cover; a snake that fills the board ends
// the game, as there is nowhere left to put it.
void SnakeFood();
// This frame's direction keys (arrows or W, A, S, D) into os.nextDir; a reversal of the last
// step is refused.
void SnakeKeys();
// A new game: three cells heading right, score 0, fresh food; the best score stays.
void SnakeStart();
// One step of the snake: moves, eats and grows, or crashes and stands still.
void SnakeStep();
// One frame while the Snake window is open: keys, Space to start while the game stands still,
// and at most one step once SNAKE_STEP has gathered.
void UpdateSnake(float dt);

// "Очки: N     Рекорд: M".
std::string SnakeScoreText();
// The veil's title while the game stands still: the title screen until a game scores.
const char* SnakeVeilTitle();

// Draws the board into snake3dRT while the Snake window is the open application.
void RenderSnake3D();
// The window's contents in desktop canvas units: the score line, the board and the veil.
void DrawSnakeWindow(Rectangle content);
