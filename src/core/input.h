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
  bool repeat[512];  // keys whose held auto-repeat fires this frame
  int chars[16];    // codepoints typed this frame, 0-terminated
  int charsTaken;   // how many of chars CharPressed has handed out this frame
  bool unfocused;   // the window has lost the input focus
};
extern bool gScripted;
extern ScriptInput gScript;

bool KeyDown(int key);
bool KeyPressed(int key);
// A held key's auto-repeat fired this frame (the first press is KeyPressed's).
bool KeyPressedRepeat(int key);
// The next codepoint typed this frame, 0 when the queue is empty; each is handed out once.
int CharPressed();
// Throws this frame's typed characters away, so that they reach nothing else.
void DrainTypedChars();
bool MouseDown(int button);
bool MousePressed(int button);
Vector2 MouseDelta();
bool WindowFocused();
float MouseWheel();
// Hides and captures the cursor, or shows it when it is hidden: a pointer already shown stays
// where it is. A no-op under a script, where there is no window.
void CaptureCursor(bool captured);
// Switches borderless full screen on or off; counted, so a test can see it under a script or
// on a display without a window manager. Only the window is touched here, never gSet.
void ToggleFullscreenWindow();
extern int gFullscreenToggles;
// Clears this frame's presses, motion and wheel of the script (held keys stay held).
void ScriptNextFrame();
