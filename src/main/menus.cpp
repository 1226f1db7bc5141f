// Main menu, pause menu, desk overlay and exit animation. Until the menus are built the main
// menu is a plain picture on which Enter starts a solo game.
#include "main/menus.h"
#include "core/items.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/input.h"
#include "ui/fonts.h"

Texture2D logoTex{};

void BeginExitAnimation() {
  exitShotPlayed = false;
  exitTime = 0;
  gMenuHover = 5;
  screen = Screen::MainMenu;
  CaptureCursor(false);
}

void DrawMainMenu() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  DrawRectangleGradientH(0, 0, (int)(0.62f * w), (int)h, Color{6, 8, 14, 235}, Color{6, 8, 14, 0});
  float x0 = w * 0.07f > 40 ? w * 0.07f : 40, y0 = 0.11f * h;
  DrawTexturePro(logoTex, {0, 0, (float)logoTex.width, (float)logoTex.height}, {x0, y0, 92, 92}, {0, 0}, 0, WHITE);
  TxtShadow("KELVADRA", x0 + 116, y0 - 4, 54, WHITE);
  TxtShadow("Enter — играть одному", x0, y0 + 214, 28, Color{0, 190, 255, 255});
  // The line stands where the first button will: the menu creature aims at it under the pointer.
  if (exitTime < 0) {
    gMenuHover = -1;
    if (CheckCollisionPointRec(GetMousePosition(), Rectangle{x0, y0 + 214, 360, 54})) {
      gMenuHover = 0;
      gMenuHoverPt = Vector2{x0 + 326, y0 + 214 + 27};
    }
  }
  if (KeyPressed(KEY_ENTER) || KeyPressed(KEY_KP_ENTER)) {
    ResetWorld();
    ResetLocal();
    SetScreen(Screen::Playing);
  }
}

void DrawPauseMenu() {}
void DeskRules(float) {}
void DrawDeskOverlay() {}
void DrawExitFade() {}
