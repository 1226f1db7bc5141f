// The local and remote creatures, the menu podium and the name tags.
#pragma once
#include <string>
#include "raylib.h"
#include "core/peers.h"

void DrawPlayerModel();
// Advances the remote players' smoothing and footsteps by dt (0 in the shadow pass) and draws them.
void DrawNetPlayers(float dt);
void DrawMenuZubbik(const Camera3D& camera);
// In 2D, after the 3D pass: the plate over world point `pos`.
void DrawNameTag(Vector3 pos, const std::string& name, int skin, bool admin, Camera3D camera, bool powers);

// On the host only joined players are shown, on a client every entry.
bool NetPlayerShown(const NetPlayer& p);
// Full detail for a remote player nearer than 14 to the local player `me`.
bool NetPlayerFullDetail(Vector3 me, Vector3 at);
// One frame of a remote player's pose smoothing and footsteps; `me` is the local player's
// position. Footsteps go through PlayStep.
void StepNetPlayer(NetPlayer& p, float dt, Vector3 me);

// What a name plate says and in which colours.
struct NameTagLook {
  std::string label;
  Color colour;
  bool powersLine;  // "[Суперсилы]" above the plate
};
NameTagLook NameTagFor(const std::string& name, bool admin, bool powers);
// False when `pos` is behind the camera or farther than 40 from it.
bool NameTagVisible(Vector3 pos, const Camera3D& camera);

// The menu creature's own state, kept for the whole run.
struct MenuZubbik {
  bool init = false;
  Vector3 aimPt{0, 0, 0};
  float aimAmt = 0;
  float curYaw = 0;
  float curPitch = 0;
  bool angry = false;   // turned on the viewer this frame
  bool aiming = false;  // aim is wanted this frame
  float breath = 1;
};
// One frame of the menu creature with frame time f: reads gMenuHover, gMenuHoverPt, exitTime
// and gTime, writes gMenuExitAim. The screen size places the hover point's ray.
void StepMenuZubbik(MenuZubbik& m, const Camera3D& camera, float f, float screenW, float screenH);
// The gun arm's shoulder and elbow pitch for that state, recoil included.
void MenuGunArm(const MenuZubbik& m, float& armA, float& elbow);
// The right shoulder of the menu creature and its muzzle, in the world.
Vector3 MenuShoulder(const MenuZubbik& m);
Vector3 MenuMuzzle(const MenuZubbik& m);
