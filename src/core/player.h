// The local player: movement, energy, superpowers and the local reset.
#pragma once
#include <string>
#include "raylib.h"

struct PlayerState {
  Vector3 pos{14, 0, 6};  // feet
  Vector3 vel{0, 0, 0};   // horizontal: x and z
  float yaw = 0;
  float pitch = -0.15f;
  float vy = 0;
  bool onGround = true;
  float energy = 1;
  bool exhausted = false;
  bool flying = false;
  int seat = -1;  // school desk 0..11, -1 none
  bool crouch = false;
  float eyeHeight = 1.7f;
  float stepPhase = 0;
  float bobAmount = 0;
  float fovAdd = 0;
  float landDip = 0;
  float stepSmooth = 0;
  float roll = 0;
  float coyoteTime = 0;
  float jumpBuffer = 0;
  float stunTime = 0;
  int stepIndex = 0;
};
extern PlayerState P;
extern bool sprinting;
extern bool onLadder;

namespace Power {
enum : int { Energy = 1, Flight = 2, Tools = 4, Speed = 8 };
}
extern bool superOn;

// A power bit is in force: (not a client and superOn) or the host granted it.
bool PowerOn(int bit);
bool InfEnergy();
void GiveEnergy(int peer, float amount);
// The GiveEnergy message: kind 9 and the amount.
std::string GiveEnergyMessage(float amount);
void ToggleSuper();
void ResetLocal();
void UpdatePlayer(float dt);
