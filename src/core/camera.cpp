// Cameras. Filled by the player issue.
#include "core/camera.h"

bool thirdPerson = false;
float tpDist = 4.5f;

Vector3 Forward3() { return {0, 0, 1}; }
Camera3D PlayerCamera() { return Camera3D{{14, 1.7f, 6}, {0, 1.7f, 0}, {0, 1, 0}, 75, CAMERA_PERSPECTIVE}; }
Camera3D ThirdPersonCamera(float) { return PlayerCamera(); }
Camera3D MenuCamera(float) { return Camera3D{{17, 2.3f, 4}, {11, 1.35f, 4}, {0, 1, 0}, 55, CAMERA_PERSPECTIVE}; }
