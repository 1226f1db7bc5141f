// Snake 3D's rules: the keys, the start, the steps with food, growth and crashes, the score.
// They work the Snake fields of the shared desktop state and draw nothing.
#include "desk/snake.h"
#include <algorithm>
#include <cstdio>
#include "core/input.h"
#include "desk/os.h"

const int SNAKE_DX[4] = {1, 0, -1, 0};
const int SNAKE_DY[4] = {0, 1, 0, -1};

static bool OnSnake(int x, int y, size_t cells) {
  for (size_t i = 0; i < cells && i < os.snake.size(); i++)
    if (os.snake[i].first == x && os.snake[i].second == y) return true;
  return false;
}

void SnakeFood() {
  if (os.snake.size() >= (size_t)(SNAKE_W * SNAKE_H)) {
    os.over = true;
    return;
  }
  for (;;) {
    int x = GetRandomValue(0, SNAKE_W - 1);
    int y = GetRandomValue(0, SNAKE_H - 1);
    if (!OnSnake(x, y, os.snake.size())) {
      os.foodX = x;
      os.foodY = y;
      return;
    }
  }
}

void SnakeKeys() {
  // Checked against the last step made, so two quick presses cannot turn the snake back.
  if ((KeyPressed(KEY_RIGHT) || KeyPressed(KEY_D)) && os.dir != 2) os.nextDir = 0;
  if ((KeyPressed(KEY_DOWN) || KeyPressed(KEY_S)) && os.dir != 3) os.nextDir = 1;
  if ((KeyPressed(KEY_LEFT) || KeyPressed(KEY_A)) && os.dir != 0) os.nextDir = 2;
  if ((KeyPressed(KEY_UP) || KeyPressed(KEY_W)) && os.dir != 1) os.nextDir = 3;
}

void SnakeStart() {
  os.snake = {{8, 8}, {7, 8}, {6, 8}};
  os.dir = os.nextDir = 0;
  os.over = false;
  os.score = 0;
  os.stepT = 0;
  SnakeFood();
}

void SnakeStep() {
  if (os.snake.empty()) return;
  os.dir = os.nextDir & 3;
  int x = os.snake[0].first + SNAKE_DX[os.dir];
  int y = os.snake[0].second + SNAKE_DY[os.dir];
  bool eats = x == os.foodX && y == os.foodY;
  // The tail moves away this step unless the snake eats, so its cell is free then.
  size_t blocking = eats ? os.snake.size() : os.snake.size() - 1;
  if (x < 0 || x >= SNAKE_W || y < 0 || y >= SNAKE_H || OnSnake(x, y, blocking)) {
    os.over = true;
    return;
  }
  os.snake.insert(os.snake.begin(), {x, y});
  if (eats) {
    os.score += 10;
    os.best = std::max(os.best, os.score);
    SnakeFood();
  } else {
    os.snake.pop_back();
  }
}

void UpdateSnake(float dt) {
  SnakeKeys();
  if (os.over && KeyPressed(KEY_SPACE)) SnakeStart();
  if (os.over) return;
  os.stepT += dt;
  if (os.stepT >= SNAKE_STEP) {
    os.stepT = 0;  // a long frame still makes one step
    SnakeStep();
  }
}

std::string SnakeScoreText() {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Очки: %d     Рекорд: %d", os.score, os.best);
  return buf;
}

const char* SnakeVeilTitle() { return os.score != 0 ? "ИГРА ОКОНЧЕНА" : "ЗМЕЙКА 3D"; }
