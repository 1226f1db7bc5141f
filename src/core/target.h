// What the player aims at: the target kinds, FindTarget and the aim point.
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
extern Vector3 aimPoint;  // the first solid surface along the view ray
extern bool aimHit;

constexpr Vector3 PC_BUTTON{2.6f, 13.6f, -8.1f};

// The nearest thing within reach along the ray; also writes aimPoint and aimHit.
Target FindTarget(Ray ray, float reach);
