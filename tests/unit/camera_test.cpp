// The cameras from plain numbers: view direction, head bob and roll, the third-person boom with
// its snapping and clamps, and the menu orbit.
#include <gtest/gtest.h>
#include <cmath>
#include "core/camera.h"
#include "core/level.h"
#include "core/player.h"
#include "core/settings.h"

static void ExpectVec(Vector3 v, Vector3 want, float tol, const char* what) {
  EXPECT_NEAR(v.x, want.x, tol) << what;
  EXPECT_NEAR(v.y, want.y, tol) << what;
  EXPECT_NEAR(v.z, want.z, tol) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gSet = GameSettings{};
    P = PlayerState{};
    P.pos = {0, 0, 0};
    P.yaw = 0;
    P.pitch = 0;
    solids.clear();
    occluders.clear();
    tpDist = 4.5f;
  }
  void TearDown() override {
    solids.clear();
    occluders.clear();
    P = PlayerState{};
  }
};

TEST_F(CameraTest, Forward3FromYawAndPitch) {
  struct Case {
    float yaw, pitch;
    Vector3 want;
  } cases[] = {
      {0, 0, {0, 0, 1}},
      {1.5707963f, 0, {1, 0, 0}},
      {3.1415927f, 0, {0, 0, -1}},
      {0, 0.5f, {0, 0.4794255f, 0.8775826f}},
      {-1.5707963f, -1.5f, {-0.0707372f, -0.9974950f, 0}},
  };
  for (const Case& c : cases) {
    P.yaw = c.yaw;
    P.pitch = c.pitch;
    Vector3 f = Forward3();
    ExpectVec(f, c.want, 1e-5f, "forward");
    EXPECT_NEAR(f.x * f.x + f.y * f.y + f.z * f.z, 1, 1e-5);
  }
}

TEST_F(CameraTest, FirstPersonBobRollDipAndStepSmoothing) {
  P.pos = {2, 1, 3};
  P.eyeHeight = 1.7f;
  P.stepPhase = 1.5707963f;  // sin 1
  P.bobAmount = 1;
  P.roll = 0.01f;
  P.landDip = 0.2f;
  P.stepSmooth = 0.05f;
  P.fovAdd = 4;
  Camera3D cam = PlayerCamera();
  // Side bob 0.035 to the right (-x while facing +z), vertical bob (1 - 0.64) * 0.07.
  ExpectVec(cam.position, {2 - 0.035f, 1 + 1.7f + 0.0252f - 0.2f + 0.05f, 3}, 1e-5f, "bobbed eye");
  ExpectVec(cam.target, {2 - 0.035f, 2.5752f, 4}, 1e-5f, "one ahead");
  // Rolled by 0.006 + 0.01 about the view axis (+z).
  float rho = 0.016f;
  ExpectVec(cam.up, {-std::sin(rho), std::cos(rho), 0}, 1e-5f, "rolled up");
  EXPECT_FLOAT_EQ(cam.fovy, 75 + 4);
  EXPECT_EQ(cam.projection, CAMERA_PERSPECTIVE);

  // Head bob off: no sway and no roll at all, but the dip and the step smoothing stay.
  gSet.headBob = false;
  gSet.fov = 90;
  cam = PlayerCamera();
  ExpectVec(cam.position, {2, 1 + 1.7f - 0.2f + 0.05f, 3}, 1e-5f, "steady eye");
  ExpectVec(cam.up, {0, 1, 0}, 1e-6f, "upright");
  EXPECT_FLOAT_EQ(cam.fovy, 94);
}

TEST_F(CameraTest, BoomGrowsOutFromTheSwitchAndSnapsInAtAWall) {
  // Facing +z the boom runs back along -z, rising: d = normalise(0, 0.35, -1).
  const float n = std::sqrt(1 + 0.35f * 0.35f);
  const Vector3 pivot{0, 2.1f, 0};
  tpDist = 0.5f;
  Camera3D cam = ThirdPersonCamera(0.1f);
  EXPECT_NEAR(tpDist, 0.5f + 0.5f * 2.8f, 1e-5);
  for (int i = 0; i < 400; i++) cam = ThirdPersonCamera(1.0f / 144);
  EXPECT_NEAR(tpDist, 3.3f, 1e-4);
  ExpectVec(cam.position, {0, pivot.y + 3.3f * 0.35f / n, -3.3f / n}, 1e-4f, "full boom");
  ExpectVec(cam.target, {0, 2.1f, 3}, 1e-5f, "three ahead of the pivot");
  ExpectVec(cam.up, {0, 1, 0}, 1e-6f, "up");

  // A wall behind at z -2: the ray meets it at 2 * n, the boom stops 0.3 short, at once.
  solids.push_back(BoundingBox{{-5, 0, -2.1f}, {5, 10, -2.0f}});
  ThirdPersonCamera(1.0f / 144);
  EXPECT_NEAR(tpDist, 2 * n - 0.3f, 1e-4);
  // Backed right against it: never shorter than 0.3.
  solids[0] = BoundingBox{{-5, 0, -0.2f}, {5, 10, -0.1f}};
  ThirdPersonCamera(1.0f / 144);
  EXPECT_FLOAT_EQ(tpDist, 0.3f);
  // The wall screen and other occluders stop it too.
  solids.clear();
  occluders.push_back(BoundingBox{{-5, 0, -1.1f}, {5, 10, -1.0f}});
  ThirdPersonCamera(1.0f / 144);
  EXPECT_NEAR(tpDist, 0.3f + std::fmin(5.0f / 144, 1) * (n - 0.3f - 0.3f), 1e-4) << "eases out toward the new length";
  // Each box is tried against the boom as shortened so far: a nearer one shortens it again.
  occluders.push_back(BoundingBox{{-5, 0, -0.7f}, {5, 10, -0.6f}});
  tpDist = 3.3f;
  ThirdPersonCamera(1.0f / 144);
  EXPECT_NEAR(tpDist, 0.6f * n - 0.3f, 1e-4) << "the nearest of several";
}

TEST_F(CameraTest, BoomIgnoresBoxesBehindThePivot) {
  // The pivot (0, 2.1, 0) lies on this box's face and the boom points away from it: the
  // dependency reports a hit at a negative distance.
  solids.push_back(BoundingBox{{-1, 0, 0}, {1, 3, 1}});
  solids.push_back(BoundingBox{{-5, 0, 2}, {5, 10, 3}});  // ahead of the player
  tpDist = 3.3f;
  ThirdPersonCamera(1.0f / 144);
  EXPECT_FLOAT_EQ(tpDist, 3.3f);
}

TEST_F(CameraTest, BoomIsHeldInsideTheWorkshop) {
  // In a corner looking at the room's centre, the boom reaches out past both walls.
  P.pos = {29.6f, 0, 29.6f};
  P.yaw = -2.3561945f;
  tpDist = 3.3f;
  Camera3D cam = ThirdPersonCamera(1.0f / 144);
  EXPECT_FLOAT_EQ(cam.position.x, 29.7f);
  EXPECT_FLOAT_EQ(cam.position.z, 29.7f);
  // Flying at the top looking down: held below 23.7.
  P.pos = {0, 21.8f, 0};
  P.yaw = 0;
  P.pitch = -1.5f;
  cam = ThirdPersonCamera(1.0f / 144);
  EXPECT_FLOAT_EQ(cam.position.y, 23.7f);
  // On the floor looking straight up: the boom dips under the floor and is held at 0.3.
  P.pos = {0, 0, 0};
  P.pitch = 1.5f;
  cam = ThirdPersonCamera(1.0f / 144);
  EXPECT_FLOAT_EQ(cam.position.y, 0.3f);
  EXPECT_LT(cam.position.z, 0) << "still behind the player";
}

TEST_F(CameraTest, MenuOrbitSwingsAroundThePodium) {
  struct Case {
    float angle;
    float theta;
  } cases[] = {{0.6f, 0.6028597f}, {1.5707963f, 0.798771f}, {4.712389f, -0.101229f}, {0, 0.348771f}};
  for (const Case& c : cases) {
    menuAngle = c.angle;
    Camera3D cam = MenuCamera(0);
    ExpectVec(cam.position, {11 + 6 * std::cos(c.theta), 2.3f, 4 + 6 * std::sin(c.theta)}, 1e-4f, "on the circle");
    // The podium sits 1.9 to the right of where the camera aims, square to the view.
    Vector3 f{11 - cam.position.x, -0.95f, 4 - cam.position.z};
    Vector3 right{-f.z, 0, f.x};
    float rl = std::sqrt(right.x * right.x + right.z * right.z);
    Vector3 off{11 - cam.target.x, 1.35f - cam.target.y, 4 - cam.target.z};
    EXPECT_NEAR((off.x * right.x + off.z * right.z) / rl, 1.9f, 1e-4);
    EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 1.9f, 1e-4);
    EXPECT_FLOAT_EQ(cam.fovy, 55);
    ExpectVec(cam.up, {0, 1, 0}, 0, "up");
  }
  // The angle advances 0.12 a second and only by the frames that use it: one swing takes 52.4 s.
  menuAngle = 0.6f;
  for (int i = 0; i < 144; i++) MenuCamera(1.0f / 144);
  EXPECT_NEAR(menuAngle, 0.72f, 1e-4);
  Camera3D a = MenuCamera(0);
  menuAngle += 2 * 3.14159265f;
  Camera3D b = MenuCamera(0);
  ExpectVec(b.position, a.position, 1e-4f, "a full period later");
  menuAngle = 0.6f;
}
