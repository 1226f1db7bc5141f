// The skin and name screens, with the turning preview of the chosen creature.
#pragma once
#include <string>
#include "raylib.h"
#include "core/items.h"

constexpr int NAME_LEN_MAX = 16;  // codepoints of a typed name

// A creature of that skin on its floor disc, turned by turnDeg about the vertical axis, seen by
// cam (the lit pass opens and closes inside, without the shadow map); powerRing adds the red ring
// of a player with superpowers.
void DrawCreatureOnDisc(const Camera3D& cam, int skin, ItemId held, float turnDeg, bool powerRing);
void DrawPreview();
void DrawSkinScreen();
// True when the player confirmed the name this frame: the screen table goes on with ConfirmName.
bool DrawNameScreen();
// This frame's typed characters and Backspace applied to the name, at most NAME_LEN_MAX codepoints.
void TypeName();
// A typed name as it is kept: trailing spaces cut, an empty name becomes the skin's name.
std::string ConfirmedName(const std::string& typed, int skin);
