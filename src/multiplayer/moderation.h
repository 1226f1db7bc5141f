// The admin's rules over joined players, without drawing: the powers table, grants, calling a
// player, going to one, refilling energy, kick and ban with their two-click confirmation, and
// lifting a ban. The panels in admin.cpp draw buttons that call these.
#pragma once
#include <cstddef>
#include <string>
#include <vector>
#include "raylib.h"
#include "multiplayer/driver.h"

struct NetPlayer;

extern const char* const POWER_NAMES[4];
extern const int POWER_BITS[4];
extern const Color POWER_COLS[4];
extern const char* const POWER_DESC[4];

constexpr float CONFIRM_SECONDS = 3.0f;  // a second click within this time kicks or bans
extern const char* const TXT_KICKED;     // what a kicked player is told
extern const char* const TXT_BAN_SENT;   // what a banned player is told

// The players the admin panel lists: when hosting, the joined ones in netPlayers order.
std::vector<NetPlayer*> ListedPlayers();
// The joined player with that id while hosting, or null.
NetPlayer* AdminTarget(int id);
// Switches power j (0..3) of one player.
void TogglePower(NetPlayer& np, int j);
// The same mask for every listed player.
void SetPowersAll(int mask);

// A confirmation timer loses dt, never below 0.
void TickConfirm(float& timer, float dt);
// A click on a button that needs two: true when armed (the act goes ahead, the timer clears),
// false when this click only arms it for CONFIRM_SECONDS.
bool ConfirmClick(float& timer);

// Sends the player next to the admin and tells both.
void CallPlayer(NetPlayer& np);
// Moves the admin next to the player (standing up from a school desk).
void GoToPlayer(const NetPlayer& np);
// Fills the player's energy bar and tells both.
void RefillPlayer(NetPlayer& np);

// Host side: refuses the joined player with the kick text and closes its connection. It stays
// listed until the transport reports the disconnection. False when there is no such player.
bool KickPlayer(int id);
// Adds a ban unless one holds the same token (or the same address when the token is empty);
// false when it was there already.
bool AddBan(const Ban& b);
// Host side: bans the joined player (bans.cfg rewritten), tells it, kicks it and tells everyone.
bool BanPlayer(int id);
// Lifts ban i (the others keep their order) and rewrites bans.cfg; false when i is out of range.
bool LiftBan(size_t i);
