// The input seam: the rules read keys, buttons and mouse motion here. The game reads raylib;
// a test sets gScripted and fills gScript frame by frame.
#pragma once
#include "raylib.h"

struct ScriptInput {
  bool down[512];
  bool pressed[512];
  bool mouseDown[3];
  bool mousePressed[3];
  Vector2 mouseDelta;
  float wheel;
  int chars[16];  // codepoints typed this frame, 0-terminated
};
extern bool gScripted;
extern ScriptInput gScript;

bool KeyDown(int key);
bool KeyPressed(int key);
bool MouseDown(int button);
bool MousePressed(int button);
Vector2 MouseDelta();
float MouseWheel();
// Shows or hides-and-captures the cursor; a no-op under a script, where there is no window.
void CaptureCursor(bool captured);
// Clears this frame's presses, motion and wheel of the script (held keys stay held).
void ScriptNextFrame();
