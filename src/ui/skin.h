// The skin and name screens, with the turning preview of the chosen creature.
#pragma once
#include <string>
#include "raylib.h"

constexpr int NAME_LEN_MAX = 16;  // codepoints of a typed name

void DrawPreview();
void DrawSkinScreen();
void DrawNameScreen();
// This frame's typed characters and Backspace applied to the name, at most NAME_LEN_MAX codepoints.
void TypeName();
// A typed name as it is kept: trailing spaces cut, an empty name becomes the skin's name.
std::string ConfirmedName(const std::string& typed, int skin);
// Confirming the name: saves the profile and goes on by skinFromPause and pendingMode.
void ConfirmName();
