// The three cameras: first person at the eyes, third person on a boom, and the menu's orbit.
#include "core/camera.h"
#include <cmath>
#include "raymath.h"
#include "core/level.h"
#include "core/player.h"
#include "core/settings.h"

bool thirdPerson = false;
float tpDist = 4.5f;
float menuAngle = 0.6f;

Vector3 Forward3() {
  float cp = std::cos(P.pitch);
  return {std::sin(P.yaw) * cp, std::sin(P.pitch), std::cos(P.yaw) * cp};
}

Camera3D PlayerCamera() {
  float bx = 0, by = 0, rho = 0;
  if (gSet.headBob) {
    float s = std::sin(P.stepPhase);
    bx = 0.035f * s * P.bobAmount;
    by = (std::fabs(s) - 0.64f) * 0.07f * P.bobAmount;
    rho = 0.006f * s * P.bobAmount + P.roll;
  }
  Camera3D cam{};
  cam.position = {P.pos.x - std::cos(P.yaw) * bx, P.pos.y + P.eyeHeight + by - P.landDip + P.stepSmooth,
                  P.pos.z + std::sin(P.yaw) * bx};
  Vector3 f = Forward3();
  cam.target = Vector3Add(cam.position, f);
  cam.up = Vector3RotateByAxisAngle({0, 1, 0}, Vector3Normalize(f), rho);
  cam.fovy = gSet.fov + P.fovAdd;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

// Shortens a boom of length len along ray r to stop 0.3 short of the first box in the way.
static float BoomLength(Ray r, float len, const std::vector<BoundingBox>& boxes) {
  for (const BoundingBox& b : boxes) {
    RayCollision c = GetRayCollisionBox(r, b);
    // A box behind the pivot can come back as a hit at a negative distance.
    if (c.hit && c.distance >= 0 && c.distance < len) len = std::fmax(c.distance - 0.3f, 0.3f);
  }
  return len;
}

Camera3D ThirdPersonCamera(float dt) {
  Vector3 f = Forward3();
  Vector3 pivot{P.pos.x, P.pos.y + P.eyeHeight + 0.4f, P.pos.z};
  // Lifted by 0.35 so that looking straight up or down still leaves a boom direction.
  Vector3 d = Vector3Normalize({-f.x, 0.35f - f.y, -f.z});
  Ray r{pivot, d};
  float len = BoomLength(r, 3.3f, solids);
  len = BoomLength(r, len, occluders);
  if (tpDist > len)
    tpDist = len;
  else
    tpDist += std::fmin(5 * dt, 1.0f) * (len - tpDist);
  Camera3D cam{};
  cam.position = Vector3Add(pivot, Vector3Scale(d, tpDist));
  cam.position.x = Clamp(cam.position.x, -29.7f, 29.7f);
  cam.position.z = Clamp(cam.position.z, -29.7f, 29.7f);
  cam.position.y = Clamp(cam.position.y, 0.3f, 23.7f);
  cam.target = Vector3Add(pivot, Vector3Scale(f, 3));
  cam.up = {0, 1, 0};
  cam.fovy = gSet.fov + P.fovAdd;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}

Camera3D MenuCamera(float dt) {
  menuAngle += 0.12f * dt;
  float th = 0.45f * std::sin(menuAngle) + 0.348771f;
  Camera3D cam{};
  cam.position = {11 + 6 * std::cos(th), 2.3f, 4 + 6 * std::sin(th)};
  Vector3 f = Vector3Normalize({11 - cam.position.x, -0.95f, 4 - cam.position.z});
  Vector3 right = Vector3Normalize({-f.z, 0, f.x});
  // Aimed left of the podium so the creature stands right of centre, clear of the menu buttons.
  cam.target = Vector3Subtract({11, 1.35f, 4}, Vector3Scale(right, 1.9f));
  cam.up = {0, 1, 0};
  cam.fovy = 55;
  cam.projection = CAMERA_PERSPECTIVE;
  return cam;
}
