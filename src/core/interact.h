// The interaction step of play and its rules for the giant computer.
#pragma once
#include <string>
#include "raylib.h"
#include "core/items.h"

extern std::string hint;   // the HUD's action line
extern std::string hint2;  // the HUD's information line
extern bool working;
extern float workProgress;
extern int activeComp, activeFast;
extern float workT;
extern float toolSpin;
extern bool toldInside;

void UpdateInteraction(float dt, Ray view, float reach);
std::string TazlerReading(const Component& c);
