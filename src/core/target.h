// What the player aims at: the target kinds and FindTarget.
#pragma once
#include "raylib.h"

namespace TargetKind {
enum : int {
  None = 0, Fastener, Part, InstallSlot, WorldItem, PcPowerButton, DeskScreen, Cup, DeskPowerButton,
  Player, Drawer, SchoolDesk, Chalkboard, WallExtinguisher
};
}

struct Target {
  int kind = TargetKind::None;
  int a = -1;
  int b = -1;
};
extern Target target;
extern Vector3 aimPoint;
extern bool aimHit;

Target FindTarget(Ray ray, float reach);
