// The interaction step of play and its rules for the giant computer: fasteners, parts, the
// places of removed parts and the power button.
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

// Once a frame of play: finds the target, rebuilds both hint lines and applies the held tool.
void UpdateInteraction(float dt, Ray view, float reach);
std::string TazlerReading(const Component& c);
std::string MultimeterReading(const Component& c);
