// The creature model: one зуббик from spheres, cones and boxes in any of the eight skins, and
// the statics that steer it (detail, blink phase, anger, seated pose, the menu nail gun).
#pragma once
#include "raylib.h"
#include "core/items.h"

// Set by the caller just before DrawZubbik and put back right after.
extern bool gZubbikFull;   // full detail; reduced detail drops the small pieces
extern int gZubbikSeed;    // blink phase of this creature
extern float gZubbikAngry; // 0..1
extern bool gSitPose;
extern bool gNailGun;      // the right hand holds the menu nail gun
extern float gGunArmA;     // shoulder pitch of the gun arm, degrees
extern float gGunElbow;    // elbow pitch of the gun arm, degrees

// The creature of skin `skin` at the current origin, standing on y 0, facing +z, about 2.5 tall.
// `swing` is the walk swing in degrees, `held` the item in the right hand, `workSwing` bends the
// item arm further while working. Leaves gMat at 0.
void DrawZubbik(int skin, float swing, ItemId held, float workSwing, bool flashlightLit);

// Every static that steers the creature, gLimbSlices included.
struct ZubbikSteer {
  bool full;
  int seed;
  float angry;
  bool sit;
  bool nailGun;
  float gunArmA;
  float gunElbow;
  int limbSlices;
};
ZubbikSteer CaptureSteer();
void RestoreSteer(const ZubbikSteer& s);
bool SameSteer(const ZubbikSteer& a, const ZubbikSteer& b);

// The pose and face rules of the model, without drawing. Angles in degrees; side -1 is the
// creature's right (the item hand), +1 its left.
struct LegPose {
  float thigh;  // pitch about +x; negative swings forward
  float knee;
};
LegPose LegPoseFor(int side, float swing, bool seated);
struct ArmPose {
  float shoulder;
  float elbow;
  float roll;  // outward, about +z
};
ArmPose ArmPoseFor(int side, float swing, bool holding, float workSwing, bool seated, bool nailGun, float gunArmA,
                   float gunElbow);
// The eyelid's reach from the top of the eye in radians (0.95 open, up to 2.3 mid-blink), or -1
// when no lid is drawn (reduced detail).
float EyelidAngle(bool full, int seed, double time, int skin, float angry);
// Suit shades: body x 0.72, and body + 70 for the stitching.
Color DarkBody(Color body);
Color LightBody(Color body);
