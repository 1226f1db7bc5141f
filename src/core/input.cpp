// The input seam: raylib in the game, a scripted record in the tests.
#include "core/input.h"
#include <cstring>

// Every input read goes either to raylib or, when gScripted is set, to the gScript record, so
// scripted runs need no real keyboard or mouse. A script fills the record before a frame and calls
// ScriptNextFrame to clear what lasts a single frame.
bool gScripted = false;
ScriptInput gScript{};

// Checked before indexing, so a key outside the script's arrays reads as not pressed.
static bool KeyOk(int key) { return key >= 0 && key < 512; }
static bool ButtonOk(int b) { return b >= 0 && b < 3; }

bool KeyDown(int key) { return gScripted ? KeyOk(key) && gScript.down[key] : IsKeyDown(key); }
bool KeyPressed(int key) { return gScripted ? KeyOk(key) && gScript.pressed[key] : IsKeyPressed(key); }
bool MouseDown(int b) { return gScripted ? ButtonOk(b) && gScript.mouseDown[b] : IsMouseButtonDown(b); }
bool MousePressed(int b) { return gScripted ? ButtonOk(b) && gScript.mousePressed[b] : IsMouseButtonPressed(b); }
bool KeyPressedRepeat(int key) {
  return gScripted ? KeyOk(key) && gScript.repeat[key] : IsKeyPressedRepeat(key);
}

int CharPressed() {
  if (!gScripted) return GetCharPressed();
  // With chars 65, 66, 0 the calls return 65, 66 and then 0 each time, because a zero is not
  // consumed. That end is what stops DrainTypedChars.
  if (gScript.charsTaken < 0 || gScript.charsTaken >= 16) return 0;
  int c = gScript.chars[gScript.charsTaken];
  if (c != 0) gScript.charsTaken++;
  return c;
}

void DrainTypedChars() {
  while (CharPressed() != 0) {
  }
}

Vector2 MouseDelta() { return gScripted ? gScript.mouseDelta : GetMouseDelta(); }
bool WindowFocused() { return gScripted ? !gScript.unfocused : IsWindowFocused(); }
float MouseWheel() { return gScripted ? gScript.wheel : GetMouseWheelMove(); }

void CaptureCursor(bool captured) {
  if (gScripted) return;
  if (captured)
    DisableCursor();
  else if (IsCursorHidden())
    EnableCursor();  // it moves the pointer to the window's centre: only on leaving play
}

int gFullscreenToggles = 0;

void ToggleFullscreenWindow() {
  gFullscreenToggles++;
  if (!gScripted) ToggleBorderlessWindowed();
}

// Held keys, held buttons and the focus state carry over until the script changes them.
void ScriptNextFrame() {
  std::memset(gScript.pressed, 0, sizeof gScript.pressed);
  std::memset(gScript.mousePressed, 0, sizeof gScript.mousePressed);
  std::memset(gScript.repeat, 0, sizeof gScript.repeat);
  std::memset(gScript.chars, 0, sizeof gScript.chars);
  gScript.charsTaken = 0;
  gScript.mouseDelta = {0, 0};
  gScript.wheel = 0;
}
