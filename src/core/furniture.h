// Items, furniture and seats: world items, desks, cups, drawers, school desks, the chalkboard,
// wall extinguishers, the flashlight, the hotbar and dropping the held item.
#pragma once
#include <string>
#include "raylib.h"
#include "core/items.h"

struct NetPlayer;

extern bool flashOn;
extern bool spraying;
extern bool boxWantOpen[20];
extern float boxOpen[20];
extern const char* const BOX_NAMES[4];
extern const char* const BOX_ACC[4];
extern float switchAnim;
extern float heldNameT;
extern int osMachine;  // the desk computer the player sits at, 0 the workshop desk
extern bool usedDesktop;
// The chalkboard's shared text: only the host or the solo player writes it; the world snapshot
// carries it to clients. Survives world resets.
extern std::string boardText;
extern bool boardDirty;  // the board picture must be redrawn

// Called when the player takes a desk seat; the desktop sets it to close its start menu.
extern void (*gOnSitDown)();
void SitDown(int j);
void DropHeld();
// Host side: a leaving player's computer parts fall where it was last seen.
void DropHeldParts(NetPlayer& np);

// Steps of the interaction step (UpdateInteraction) that belong to items and furniture.
void SchoolSeatRules();
void HeldItemStep(float dt, Ray view);
void FurnitureRules();
void HotbarAndDrop();
