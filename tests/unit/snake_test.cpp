// Snake 3D's rules at fixed steps: start, movement and its timing, the keys with the reversal
// refused, growth on food, crashes into the walls and the body, the tail cell, the full board,
// the best score, and the step running only while its window is open.
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include <vector>
#include "core/input.h"
#include "desk/os.h"
#include "desk/snake.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;

class SnakeTest : public ::testing::Test {
 protected:
  // The game state and the scripted input are globals, so both are renewed here and again in
  // TearDown. The fixed seed makes the food land on the same cells in every run.
  void SetUp() override {
    SetRandomSeed(11);
    gScripted = true;
    gScript = ScriptInput{};
    os = OsState{};
    os.app = AppId::Snake;
  }
  void TearDown() override {
    gScripted = false;
    gScript = ScriptInput{};
    os = OsState{};
  }
  // Keys are set before the update and the script moves on after it, so a key given here is seen
  // by this frame's update.
  static void Frame(float dt, std::vector<int> keys = {}) {
    for (int k : keys) gScript.pressed[k] = true;
    UpdateSnake(dt);
    ScriptNextFrame();
  }
  // A game in play with this snake heading dir, the food out of the way unless placed.
  static void Playing(Cells cells, int dir, std::pair<int, int> food = {25, 15}) {
    os.snake = cells;
    os.dir = os.nextDir = dir;
    os.over = false;
    os.stepT = 0;
    os.foodX = food.first;
    os.foodY = food.second;
  }
};

TEST_F(SnakeTest, SpaceStartsOnlyWhileStandingStillAndKeepsTheBest) {
  Frame(SNAKE_STEP);
  EXPECT_TRUE(os.over) << "nothing moves on the title";
  EXPECT_TRUE(os.snake.empty());
  os.best = 70;
  os.score = 30;
  // A stale heading to the left, to show that a new game resets both directions and does not run
  // the snake back into its own body.
  os.dir = os.nextDir = 2;
  Frame(0.01f, {KEY_SPACE});
  EXPECT_FALSE(os.over);
  EXPECT_EQ(os.snake, (Cells{{8, 8}, {7, 8}, {6, 8}}));
  EXPECT_EQ(os.dir, 0);
  EXPECT_EQ(os.nextDir, 0);
  EXPECT_EQ(os.score, 0);
  EXPECT_EQ(os.best, 70);
  std::pair<int, int> food{os.foodX, os.foodY};
  EXPECT_FALSE(food == std::make_pair(8, 8) || food == std::make_pair(7, 8) || food == std::make_pair(6, 8));
  Cells before = os.snake;
  os.score = 20;
  Frame(0.01f, {KEY_SPACE});
  EXPECT_EQ(os.snake, before) << "Space in play restarts nothing";
  EXPECT_EQ(os.score, 20);
}

TEST_F(SnakeTest, StepsGatherTimeAndMakeOneStepAFrame) {
  Playing({{8, 8}, {7, 8}, {6, 8}}, 0);
  Frame(0.05f);
  Frame(0.05f);
  EXPECT_EQ(os.snake[0], std::make_pair(8, 8)) << "0.10 s is not a step yet";
  Frame(0.05f);
  EXPECT_EQ(os.snake, (Cells{{9, 8}, {8, 8}, {7, 8}}));
  EXPECT_FLOAT_EQ(os.stepT, 0);
  // At least two steps' worth of time, since 0.15 s was enough for one, yet the head moves only
  // from 9 to 10. Had the rest been kept, the 0.1 s below would bring another step.
  Frame(0.3f);
  EXPECT_EQ(os.snake[0], std::make_pair(10, 8)) << "a long frame makes one step";
  EXPECT_FLOAT_EQ(os.stepT, 0) << "the remainder is dropped";
  Frame(0.1f);
  EXPECT_EQ(os.snake[0], std::make_pair(10, 8));
}

TEST_F(SnakeTest, KeysTurnButNeverReverseTheLastStep) {
  // The snake with its head at (12, 8), heading right, down, left or up (y grows downward),
  // and the cell the head steps into in each direction.
  const Cells HEADING[4] = {{{12, 8}, {11, 8}, {10, 8}},
                            {{12, 8}, {12, 7}, {12, 6}},
                            {{12, 8}, {13, 8}, {14, 8}},
                            {{12, 8}, {12, 9}, {12, 10}}};
  const std::pair<int, int> RIGHT{13, 8}, DOWN{12, 9}, LEFT{11, 8}, UP{12, 7};
  struct Case {
    const char* what;
    int dir;
    std::vector<std::vector<int>> frames;  // keys pressed, frame by frame, before the step
    int want;
    std::pair<int, int> head;
  };
  const Case cases[] = {
      {"up turns", 0, {{KEY_UP}}, 3, UP},
      {"W turns", 0, {{KEY_W}}, 3, UP},
      {"left reverses and is refused", 0, {{KEY_LEFT}}, 0, RIGHT},
      {"A reverses and is refused", 0, {{KEY_A}}, 0, RIGHT},
      {"up then left before the step: left is refused", 0, {{KEY_UP}, {KEY_LEFT}}, 3, UP},
      {"down then up heading left", 2, {{KEY_DOWN}, {KEY_UP}}, 3, UP},
      {"S heading up is refused", 3, {{KEY_S}}, 3, UP},
      {"down heading right turns", 0, {{KEY_DOWN}}, 1, DOWN},
      {"D heading down turns", 1, {{KEY_D}}, 0, RIGHT},
      {"right heading left is refused", 2, {{KEY_RIGHT}}, 2, LEFT},
      {"both in one frame: the later key wins", 1, {{KEY_RIGHT, KEY_LEFT}}, 2, LEFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Playing(HEADING[c.dir], c.dir);
    for (const std::vector<int>& keys : c.frames) Frame(0.01f, keys);
    EXPECT_EQ(os.nextDir, c.want);
    Frame(SNAKE_STEP);
    EXPECT_EQ(os.dir, c.want);
    EXPECT_FALSE(os.over) << "the step crashed";
    EXPECT_EQ(os.snake[0], c.head) << "the head's new cell";
    EXPECT_EQ(os.snake.size(), 3u);
  }
}

TEST_F(SnakeTest, KeysWorkOnTheTitleToo) {
  Frame(0.01f, {KEY_DOWN});
  EXPECT_EQ(os.nextDir, 1);
  Frame(0.01f, {KEY_SPACE});
  EXPECT_EQ(os.nextDir, 0) << "a new game heads right";
}

TEST_F(SnakeTest, EatingGrowsScoresAndMovesTheFoodOffTheSnake) {
  Playing({{8, 8}, {7, 8}, {6, 8}}, 0, {9, 8});
  Frame(SNAKE_STEP);
  EXPECT_EQ(os.snake, (Cells{{9, 8}, {8, 8}, {7, 8}, {6, 8}}));
  EXPECT_EQ(os.score, 10);
  EXPECT_EQ(os.best, 10);
  for (const auto& c : os.snake) EXPECT_FALSE(c.first == os.foodX && c.second == os.foodY);
  os.best = 50;
  // Places the next food straight ahead, overriding the random cell chosen after the first bite.
  os.foodX = 10, os.foodY = 8;
  Frame(SNAKE_STEP);
  EXPECT_EQ(os.score, 20);
  EXPECT_EQ(os.best, 50) << "a higher best stays";
  EXPECT_EQ(os.snake.size(), 5u);
}

TEST_F(SnakeTest, FoodLandsOnlyOnFreeCellsOfTheBoard) {
  // Every cell but three is covered: the food must find one of the three.
  os.snake.clear();
  for (int y = 0; y < SNAKE_H; y++)
    for (int x = 0; x < SNAKE_W; x++)
      if (!((x == 0 && y == 0) || (x == 25 && y == 15) || (x == 13 && y == 7))) os.snake.push_back({x, y});
  std::set<std::pair<int, int>> seen;
  // Sixty draws among three free cells: with even odds a given cell is missed with a chance of
  // (2/3)^60, and the seed makes the outcome repeatable.
  for (int k = 0; k < 60; k++) {
    SnakeFood();
    seen.insert({os.foodX, os.foodY});
  }
  EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 0}, {25, 15}, {13, 7}}));
}

TEST_F(SnakeTest, CrashesStopTheGameAndLeaveTheSnakeAsItWas) {
  struct Case {
    const char* what;
    Cells cells;
    int dir;
  };
  // Each wall case has its head on the edge cell. In the last one the head enters (5,6), the
  // fourth of five cells and not the tail, so the cell does not come free during the step.
  const Case cases[] = {
      {"right wall", {{25, 4}, {24, 4}, {23, 4}}, 0},
      {"left wall", {{0, 4}, {1, 4}, {2, 4}}, 2},
      {"top wall", {{5, 0}, {5, 1}, {5, 2}}, 3},
      {"bottom wall", {{5, 15}, {5, 14}, {5, 13}}, 1},
      // Heading down into the cell two behind the head.
      {"own body", {{5, 5}, {6, 5}, {6, 6}, {5, 6}, {4, 6}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Playing(c.cells, c.dir);
    os.score = 30;
    Frame(SNAKE_STEP);
    EXPECT_TRUE(os.over);
    EXPECT_EQ(os.snake, c.cells);
    EXPECT_EQ(os.score, 30);
    EXPECT_STREQ(SnakeVeilTitle(), "ИГРА ОКОНЧЕНА");
    Frame(SNAKE_STEP);
    EXPECT_EQ(os.snake, c.cells) << "a finished game stands still";
  }
}

TEST_F(SnakeTest, ACrashBeforeTheFirstFoodShowsTheTitleAgain) {
  EXPECT_STREQ(SnakeVeilTitle(), "ЗМЕЙКА 3D");
  Frame(0.01f, {KEY_SPACE});
  // From x = 8 the head needs 17 steps to reach column 25 and crashes on the 18th; the limit of 40
  // only stops a loop that would not end.
  for (int k = 0; k < 40 && !os.over; k++) {
    // Reset each round because one bite would raise the score, and the veil would then show the
    // game-over title.
    os.foodX = 0, os.foodY = 0;  // out of the way
    Frame(SNAKE_STEP);
  }
  EXPECT_TRUE(os.over);
  EXPECT_EQ(os.snake[0], std::make_pair(25, 8));
  EXPECT_STREQ(SnakeVeilTitle(), "ЗМЕЙКА 3D");
  EXPECT_EQ(SnakeScoreText(), "Очки: 0     Рекорд: 0");
}

TEST_F(SnakeTest, TheTailCellIsFreeUnlessTheSnakeEats) {
  // A ring of four heading up: its head's next cell to the right is the tail's.
  const Cells ring{{1, 1}, {1, 2}, {2, 2}, {2, 1}};
  Playing(ring, 3);
  // Too short for a step: this frame only stores the turn, and the next one carries it out.
  Frame(0.01f, {KEY_RIGHT});
  Frame(SNAKE_STEP);
  EXPECT_FALSE(os.over) << "the tail leaves the cell as the head enters";
  EXPECT_EQ(os.snake, (Cells{{2, 1}, {1, 1}, {1, 2}, {2, 2}}));

  Playing(ring, 3, {2, 1});
  Frame(0.01f, {KEY_RIGHT});
  Frame(SNAKE_STEP);
  EXPECT_TRUE(os.over) << "eating keeps the tail in its cell";
  EXPECT_EQ(os.snake, ring);
}

TEST_F(SnakeTest, FillingTheWholeBoardEndsTheGame) {
  // The board in rows back and forth; the snake lies on all but the last cell, facing it.
  Cells path;
  // Even rows run left to right and odd rows right to left, so neighbours in path touch and row 15
  // ends at (0,15).
  for (int y = 0; y < SNAKE_H; y++)
    for (int i = 0; i < SNAKE_W; i++) path.push_back({y % 2 ? SNAKE_W - 1 - i : i, y});
  // Reversed without the last cell: the head is at (1,15), the tail at (0,0), and 415 of the 416
  // cells are covered.
  Cells body(path.rbegin() + 1, path.rend());
  ASSERT_EQ(body[0], std::make_pair(1, 15));
  Playing(body, 2, path.back());
  // The score that goes with this length: 415 - 3 starting cells = 412 bites of 10. The last bite
  // adds 10 and leaves no free cell for food, which ends the game.
  os.score = os.best = 4120;
  Frame(SNAKE_STEP);
  EXPECT_TRUE(os.over);
  EXPECT_EQ(os.snake.size(), (size_t)(SNAKE_W * SNAKE_H));
  EXPECT_EQ(os.snake[0], std::make_pair(0, 15));
  EXPECT_EQ(os.score, 4130);
  EXPECT_EQ(os.best, 4130);
  EXPECT_STREQ(SnakeVeilTitle(), "ИГРА ОКОНЧЕНА");
  Frame(0.01f, {KEY_SPACE});
  EXPECT_EQ(os.snake.size(), 3u) << "a new game starts from the full board";
  EXPECT_EQ(os.best, 4130);
}

TEST_F(SnakeTest, TheDesktopStepsTheSnakeOnlyWhileItsWindowIsOpen) {
  Playing({{8, 8}, {7, 8}, {6, 8}}, 0);
  os.app = AppId::Notepad;
  UpdateOS(SNAKE_STEP);
  ScriptNextFrame();
  EXPECT_EQ(os.snake[0], std::make_pair(8, 8));
  os.app = AppId::Snake;
  // A typed character, not a key press: the snake keeps going right to (9,8) and does not turn up.
  gScript.chars[0] = 'w';
  UpdateOS(SNAKE_STEP);
  // Asked before the script moves on, so the character must have been taken by UpdateOS within the
  // same frame.
  EXPECT_EQ(CharPressed(), 0) << "typed characters are thrown away";
  ScriptNextFrame();
  EXPECT_EQ(os.snake[0], std::make_pair(9, 8));
}

}  // namespace
