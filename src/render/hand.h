// The first-person hand and held item.
#pragma once
#include <string>
#include "raylib.h"

// A grip preset of the hand: one curl weight per finger (index to little) and a thumb pose.
struct Grip {
  const char* name;
  float curl[4];
  int thumb;
};
extern const Grip GRIPS[];
extern const int GRIP_COUNT;
// The preset the hand holds everything with.
const Grip& HandGrip();

// The hand with the selected item, over everything drawn before (the depth buffer is cleared).
void DrawHeldItem(Vector3 cameraPos);
// The forearm and gloved hand at the current origin: grip 0 open .. 1 closed round a handle along
// +z; sleeve and cuff are the skin's suit colours; breath bends the relaxed fingers.
void DrawFPHand(float grip, Color sleeve, Color cuff, float breath);

// One frame of easing, by the unclamped frame time: the sway toward the mouse's pull (clamped to
// 0.06 sideways and 0.05 up and down), and the grip toward closed (an item held) or open.
Vector2 SwayStep(Vector2 sway, Vector2 mouseDelta, float frameTime);
float GripStep(float grip, int held, float frameTime);
// The hand's place in the camera frame (+z ahead, +y up, +x to the left): walking bob, sway,
// landing and hotbar-switch dips, and the work jitter along the view.
Vector3 HandAnchor(Vector2 sway);
// How the held item sits relative to the hand's place, by kind: the multimeter face up to the eye,
// the extinguisher upright, tools along the view spinning by toolSpin, parts about 0.4 long.
Matrix HeldItemFrame(int held);
