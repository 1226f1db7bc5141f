// The chalkboard editor, which writes the shared board's text, and the notebook, a private page
// kept only while the program runs. Both append and erase at the end of their text.
#include "ui/editors.h"
#include <cmath>
#include "core/furniture.h"
#include "core/input.h"
#include "core/settings.h"
#include "render/fonts.h"
#include "render/targets.h"
#include "ui/textinput.h"
#include "ui/widgets.h"

// Runs the two full-screen text editors, whose draw functions also take the frame's input.
// EditorsBeginFrame has to run before them in a frame. Board typing changes boardText and raises
// boardDirty, and the screen shows the picture held in boardRT, whereas the notebook lays its text
// out directly each frame. Both return to play on Escape, the board also through its button.
std::string notebookText;

void EditorsBeginFrame(Screen frameScreen) {
  bool editor = screen == Screen::Chalkboard || screen == Screen::Notebook;
  // The two screens differ only in the frame where the editor opened; draining the queue until it
  // returns 0 discards what was typed before that.
  if (editor && frameScreen != screen)
    while (CharPressed() != 0) {
    }
}

// The flag is only ever raised here, so a frame without typing does not cancel a redraw still
// pending.
bool BoardTyping() {
  bool changed = EditMultiline(boardText, BOARD_LIMIT);
  if (changed) boardDirty = true;
  return changed;
}

bool NotebookTyping() { return EditMultiline(notebookText, NOTEBOOK_LIMIT); }

void ClearBoard() {
  boardText.clear();
  boardDirty = true;
}

static void BackToPlay() { SetScreen(Screen::Playing); }

void DrawBoardScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight(), cx = w / 2;
  DrawRectangle(0, 0, (int)w, (int)h, Color{0, 0, 0, 150});
  const char* title = "Школьная доска — пишите, все игроки сразу увидят";
  float tx = cx - TxtWidth(title, 30) / 2;
  Txt(title, tx + 2, 32, 30, Color{0, 0, 0, 153});
  Txt(title, tx, 30, 30, Color{255, 220, 120, 255});
  // Changes the text only; the board below is a texture, so a new letter appears once boardRT has
  // been redrawn.
  BoardTyping();
  DrawRectangleRounded(Rectangle{cx - 598, 72, 1196, 430.4f}, 0.03f, 6, Color{105, 72, 44, 255});
  Texture2D t = boardRT.texture;
  // The negative source height flips the bottom-up render texture. The destination leaves an
  // 18-unit wooden frame on every side and nearly keeps the 1280x435 proportions, so changing one
  // rectangle means changing the other.
  DrawTexturePro(t, Rectangle{0, 0, (float)t.width, -(float)t.height}, Rectangle{cx - 580, 90, 1160, 394.4f},
                 Vector2{0, 0}, 0, WHITE);
  if (Button(Rectangle{cx - 330, 524.4f, 300, 56}, "Стереть всё")) ClearBoard();
  bool done = Button(Rectangle{cx + 30, 524.4f, 300, 56}, "Готово");
  TxtShadowCenter("Enter — новая строка, Backspace — стереть букву", cx, 598.4f, 20, Color{200, 205, 220, 255});
  // Leaving waits until everything is drawn, so the closing frame is still complete.
  if (done || KeyPressed(KEY_ESCAPE)) BackToPlay();
}

void DrawNotebookScreen() {
  float w = (float)GetScreenWidth(), h = (float)GetScreenHeight();
  float px = w / 2 - 420, py = h / 2 - 300;
  DrawRectangle(0, 0, (int)w, (int)h, Color{0, 0, 0, 150});
  DrawRectangleRounded(Rectangle{px - 16, py - 16, 872, 632}, 0.03f, 6, Color{40, 80, 170, 255});
  DrawRectangleRec(Rectangle{px, py, 840, 600}, Color{250, 248, 240, 255});
  // Sixteen rules, 32.5 apart. The first lies 26 below the top of the text, exactly one text size,
  // so the rules and the text position have to move together.
  for (float y = py + 92; y < py + 590; y += 32.5f)
    DrawLine((int)px, (int)y, (int)(px + 840), (int)y, Color{170, 190, 230, 255});
  DrawLine((int)px + 66, (int)py, (int)px + 66, (int)(py + 600), Color{230, 120, 120, 255});
  Txt("Тетрадь — " + gName, px + 80, py + 18, 28, Color{40, 60, 140, 255});
  // Typing comes before the text is drawn, so a letter shows in the same frame.
  NotebookTyping();
  // The last argument is true during the first half of each second, at 12.3 but not at 12.7, which
  // makes the caret blink.
  DrawWrapped(notebookText, px + 80, py + 66, 730, 26, Color{30, 40, 120, 255}, std::fmod(gTime, 1.0) < 0.5);
  DrawLineEx(Vector2{px + 810, py + 480}, Vector2{px + 880, py + 570}, 12, Color{30, 70, 200, 255});
  DrawLineEx(Vector2{px + 800, py + 467}, Vector2{px + 810, py + 480}, 6, Color{200, 200, 205, 255});
  TxtShadowCenter("Пишите с клавиатуры. Esc — закрыть тетрадь", w / 2, py + 626, 20, Color{220, 225, 235, 255});
  if (KeyPressed(KEY_ESCAPE)) BackToPlay();
}
