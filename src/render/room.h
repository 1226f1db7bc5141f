// The workshop room: floor, walls, lamps, furniture, clock, posters and extinguisher stations.
#pragma once
#include <string>
#include "core/clock.h"
#include "raylib.h"

// With shadowPass only the furniture is drawn, without blob shadows.
void DrawRoom(bool shadowPass);

// The wall clock's hands in degrees clockwise from 12.
struct ClockHands {
  float hour, minute, second;
};
ClockHands ClockAngles(LocalTime t);

// Where wall slot k's extinguisher stands: the bottom of its collision and target box.
Vector3 ExtinguisherBase(int k);
