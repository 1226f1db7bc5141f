// The three cameras: first person, third person on a boom, and the main menu's orbit.
#pragma once
#include "raylib.h"

extern bool thirdPerson;
extern float tpDist;
extern float menuAngle;  // the menu orbit's angle, kept for the whole run

Vector3 Forward3();
Camera3D PlayerCamera();
Camera3D ThirdPersonCamera(float dt);
// The orbit around the menu podium; advances its angle by dt.
Camera3D MenuCamera(float dt);
