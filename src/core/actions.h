// World actions: every player-made change of the shared world as a byte record, applied by the
// host (or the solo player) in the acting peer's name.
#pragma once
#include <string>
#include "raylib.h"
#include "core/codec.h"

namespace ActionKind {
enum : int {
  Unscrew = 1, Screw, Dust, Paste, Remove, Install, PickUp, Drop, PcPower, PcOff, DeskPower, DeskOff,
  Coffee, Restart, Spray, TakeExtinguisher, HangExtinguisher
};
}
constexpr int ACTION_KINDS = 17;

constexpr int DESKS = 13;     // desk computers and cups: 0 the workshop desk, 1..12 the class desks
constexpr int EXT_SLOTS = 7;  // wall extinguisher slots
extern bool smallOn[DESKS];
extern bool cupFull[DESKS];
extern float cupTimer[DESKS];
extern bool extOnWall[EXT_SLOTS];
extern float extTimer[EXT_SLOTS];

// What the host lets a client's drops do to the world: no more items than this lying around.
constexpr int WORLD_ITEMS_MAX = 1000;

// Applies at once for the host or the solo player; a client sends it to the host.
void Act(const Wr& action);
// Reads one action and applies it for peer (0 = the local player).
void ApplyAction(int peer, Rd& rd);
// A record that starts with its kind; the caller appends the payload.
Wr ActionOf(int kind);
// Raises an action whose payload is one index byte (a part, desk, cup or wall slot).
void ActOn(int kind, int index);
// The Action message a client sends: kind 7 and the action's bytes.
std::string ActionMessage(const Wr& action);

// What the world actions hand to a player and take back.
// Peer 0: into the inventory, or at the player's feet when it is full; others: a GiveItem message.
void Give(int peer, int id);
// Through the host: a Drop action near (x, z), kept inside the walls and out of the furniture.
void DropItemNet(int id, float x, float z);
// Host side: a world item at a player's feet, kept inside the walls.
void DropAtFeet(int id, Vector3 feet);
// Host side: the peer gives a computer part back to the world (installs or drops it). False,
// changing nothing, when it holds no such part; any other item is always the peer's to give.
bool PartLeftHands(int peer, int id);
// The GiveItem message: kind 8 and the item.
std::string GiveItemMessage(int id);
