// The 3D model of every item, the extinguisher's own model, and the items lying in the workshop.
#pragma once
#include <string>
#include "raylib.h"

// Item `id` at the current origin: tools lie along +z in world units, parts sit in the case frame
// (case units). `angle` turns fan blades, `loose` gives the side cover its own glass, `powered`
// lights the flashlight's lens and the RGB parts.
void DrawItemModel(int id, float angle, bool loose, bool powered);
// The extinguisher standing on `base`, its label and gauge toward the horizontal unit `facing`.
void DrawExtinguisherUpright(Vector3 base, Vector3 facing, bool hose);
void DrawWorldItems();

// Shared by the item and computer drawers: the cycling RGB hue (degrees), a cone through Mul,
// and a wire cylinder in an unscaled colour.
Color Hsv(float deg);
void Cone(Vector3 a, Vector3 b, float r1, float r2, int sides, Color c);
void Wires(Vector3 a, Vector3 b, float r, int sides, Color c);
