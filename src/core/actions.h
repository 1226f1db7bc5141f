// World actions: every player-made change of the shared world as a byte record.
#pragma once
#include "core/codec.h"

namespace ActionKind {
enum : int {
  Unscrew = 1, Screw, Dust, Paste, Remove, Install, PickUp, Drop, PcPower, PcOff, DeskPower, DeskOff,
  Coffee, Restart, Spray, TakeExtinguisher, HangExtinguisher
};
}

constexpr int DESKS = 13;     // desk computers and cups: 0 the workshop desk, 1..12 the class desks
constexpr int EXT_SLOTS = 7;  // wall extinguisher slots
extern bool smallOn[DESKS];
extern bool cupFull[DESKS];
extern float cupTimer[DESKS];
extern bool extOnWall[EXT_SLOTS];
extern float extTimer[EXT_SLOTS];

void Act(const Wr& action);
void ApplyAction(int peer, Rd& rd);
