// The desktop operating system shared by the thirteen desk computers.
#pragma once
#include <string>
#include "raylib.h"

namespace AppId {
enum : int { MyComputer = 0, DeviceManager, Notepad, Snake, Racing, TypingRace };
}

struct OsState {
  int app = -1;  // the open application, -1 none
  bool startOpen = false;
};
extern OsState os;

void DrawOS(Rectangle area, bool input, bool cursor, bool giant);
void UpdateOS(float dt);
