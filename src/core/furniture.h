// Items, furniture and seats: world items, desks, cups, drawers, school desks, the chalkboard,
// wall extinguishers, the flashlight, the hotbar, dropping and giving items.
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
// Peer 0: into the inventory, or at the player's feet when it is full; others: a GiveItem message.
void Give(int peer, int id);
// Through the host: a Drop action near (x, z), kept inside the walls and out of the furniture.
void DropItemNet(int id, float x, float z);
void DropHeld();
// Host side: a world item at a player's feet, kept inside the walls.
void DropAtFeet(int id, Vector3 feet);
// Host side: the peer gives a computer part back to the world (installs or drops it). False,
// changing nothing, when it holds no such part; any other item is always the peer's to give.
bool PartLeftHands(int peer, int id);
// Host side: a leaving player's computer parts fall where it was last seen.
void DropHeldParts(NetPlayer& np);
// The GiveItem message: kind 8 and the item.
std::string GiveItemMessage(int id);

// Steps of the interaction step (UpdateInteraction) that belong to items and furniture.
void SchoolSeatRules();
void HeldItemStep(float dt, Ray view);
void FurnitureRules();
void HotbarAndDrop();
