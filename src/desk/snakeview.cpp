// Snake 3D's pictures: the board seen from above at an angle, drawn into the desk games' target,
// and the window's contents with the score line and the start and game-over veil.
#include <cmath>
#include "core/screen.h"
#include "desk/apps.h"
#include "desk/os.h"
#include "desk/snake.h"
#include "render/fonts.h"
#include "render/prims.h"
#include "render/targets.h"
#include "rlgl.h"

namespace {

// A cell's centre on the board, in world units.
float CellX(int x) { return x - 12.5f; }
// Rows 0 to 15 map to -7.5 to 7.5, which centres the board on the origin. Larger y comes nearer to
// the camera, so moving down the board is moving down the picture.
float CellZ(int y) { return y - 7.5f; }

// Tile tops lie at height 0, the level on which the snake and food stand. Tiles are 0.98 wide,
// which leaves a thin seam between cells.
void DrawBoard() {
  for (int y = 0; y < SNAKE_H; y++)
    for (int x = 0; x < SNAKE_W; x++)
      DrawBox({CellX(x), -0.15f, CellZ(y)}, {0.98f, 0.3f, 0.98f},
              (x + y) % 2 ? Color{62, 150, 72, 255} : Color{74, 170, 84, 255});
  const Color wall{130, 90, 55, 255};
  // The tiles' cells end at z = -8, where the wall's inner face begins. The length of 27.2 is the
  // 26 cells plus a 0.6 wall at each end, so the long walls fill the corners.
  DrawBox({0, 0.1f, -8.3f}, {27.2f, 0.6f, 0.6f}, wall);
  DrawBox({0, 0.1f, 8.3f}, {27.2f, 0.6f, 0.6f}, wall);
  DrawBox({-13.3f, 0.1f, 0}, {0.6f, 0.6f, 16}, wall);
  DrawBox({13.3f, 0.1f, 0}, {0.6f, 0.6f, 16}, wall);
}

void DrawFood() {
  float fx = CellX(os.foodX), fz = CellZ(os.foodY);
  float b = 0.25f * std::fabs(std::sin(3 * (float)gTime));
  // The shadow shrinks as the food rises, from radius 0.35 on the board to 0.25 at the top of the
  // 0.25 bounce.
  float shadow = 0.35f - 0.4f * b;
  DrawCylinderEx({fx, 0.01f, fz}, {fx, 0.02f, fz}, shadow, shadow, 16, Color{0, 0, 0, 70});
  DrawSphereEx({fx, 0.4f + b, fz}, 0.36f, 14, 14, Color{225, 45, 40, 255});
  DrawCylinderEx({fx, 0.74f + b, fz}, {fx + 0.05f, 0.92f + b, fz}, 0.04f, 0.03f, 6, Color{90, 60, 30, 255});
  DrawBox({fx + 0.14f, 0.86f + b, fz}, {0.2f, 0.04f, 0.12f}, Color{70, 170, 60, 255});
}

void DrawSnake() {
  const int n = (int)os.snake.size();
  // Uses the direction of the last step made, not the one queued in nextDir, so the head does not
  // turn before it moves. The mask keeps the index within the tables.
  const int dx = SNAKE_DX[os.dir & 3], dy = SNAKE_DY[os.dir & 3];
  for (int i = 0; i < n; i++) {
    float x = CellX(os.snake[i].first), z = CellZ(os.snake[i].second);
    if (i == 0) {
      DrawBox({x, 0.46f, z}, {0.92f, 0.92f, 0.92f}, Color{150, 245, 110, 255});
      for (int s = -1; s <= 1; s += 2) {
        // The eyes sit 0.4 ahead of the centre and 0.22 to each side, along the direction turned a
        // quarter turn. Heading right (1, 0), they are at x + 0.4 and z - 0.22 or z + 0.22.
        Vector3 eye{x + 0.4f * dx - 0.22f * s * dy, 0.62f, z + 0.4f * dy + 0.22f * s * dx};
        DrawSphereEx(eye, 0.13f, 8, 8, WHITE);
        DrawSphereEx({eye.x + 0.08f * dx, eye.y, eye.z + 0.08f * dy}, 0.07f, 8, 8, Color{20, 20, 30, 255});
      }
      continue;
    }
    // Thinner and darker toward the tail.
    float t = n > 1 ? (float)i / (n - 1) : 0;
    // The cube's side goes from almost 0.82 behind the head to 0.7 at the tail. Its centre is
    // drawn at half that side, so every segment rests on the board.
    float w = 0.82f - 0.12f * t;
    unsigned char c = (unsigned char)(40 * (1 - t));
    DrawBox({x, w / 2, z}, {w, w, w}, Color{(unsigned char)(60 + c), (unsigned char)(170 + c), 70, 255});
  }
}

}  // namespace

void RenderSnake3D() {
  // The race draws into the same target, so drawing while another application is open would
  // overwrite its picture.
  if (os.app != AppId::Snake) return;
  BeginTextureMode(snake3dRT);
  ClearBackground(BLACK);
  DrawRectangleGradientV(0, 0, snake3dRT.texture.width, snake3dRT.texture.height, Color{44, 76, 130, 255},
                         Color{10, 14, 28, 255});
  Camera3D cam{};
  cam.position = {0, 19.5f, 14};
  cam.target = {0, 0, 1};
  cam.up = {0, 1, 0};
  cam.fovy = 50;
  cam.projection = CAMERA_PERSPECTIVE;
  BeginMode3D(cam);
  DrawBoard();
  DrawSnake();
  // The food comes last because its shadow is translucent and has to blend over tiles already
  // drawn.
  DrawFood();
  EndMode3D();
  EndTextureMode();
}

void DrawSnakeWindow(Rectangle content) {
  rlPushMatrix();
  // Moves the fixed canvas coordinates below to wherever the window's content area is now.
  rlTranslatef(content.x - 170, content.y - 82, 0);
  OsText(SnakeScoreText(), 194, 96, 22, Color{30, 30, 40, 255});
  OsText("Стрелки — управление", 720, 98, 18, Color{110, 115, 130, 255});
  const Texture2D& tex = snake3dRT.texture;
  // The negative source height flips the render texture, which OpenGL stores bottom row first.
  DrawTexturePro(tex, {0, 0, (float)tex.width, -(float)tex.height}, {206, 136, 728, 448}, {0, 0}, 0, WHITE);
  // The same flag covers a crash and a game not yet started; SnakeVeilTitle picks the wording from
  // the score.
  if (os.over) {
    DrawRectangleRec({206, 136, 728, 448}, Color{0, 0, 0, 120});
    TxtCenter(SnakeVeilTitle(), 570, 296, 44, WHITE);
    TxtCenter("Нажмите Пробел, чтобы начать", 570, 366, 24, Color{220, 230, 220, 255});
  }
  rlPopMatrix();
}
