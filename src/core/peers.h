// Who plays: the local network mode and peer id, the powers the host granted, and the other
// players as the rules see them. The multiplayer layer fills these; the rules only read them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "raylib.h"

namespace NetMode {
enum : int { Offline = 0, Host = 1, Client = 2 };
}

namespace PFlag {
enum : int { Crouch = 1, Flying = 2, Working = 4, Light = 8, Powers = 16, Admin = 32, Seated = 64, Spraying = 128 };
}

struct NetPlayer {
  int id = 0;
  bool joined = false;
  std::string name;
  int skin = 0;
  Vector3 pos{0, 0, 0};
  Vector3 drawPos{0, 0, 0};
  float yaw = 0;
  float drawYaw = 0;
  float pitch = 0;
  int flags = 0;
  int held = 0;
  float stepPhase = 0;
  float bobAmount = 0;
  int64_t stepIndex = 0;  // the last footstep sounded: floor(stepPhase / pi), which may be huge
  int powers = 0;
  std::string token;
  std::string ip;
  bool placed = false;         // a state away from the origin arrived: drawing smooths from now on
  std::vector<int> heldParts;  // host side: the giant computer's parts this player carries
  int actions = 0;             // host side: its world actions handled in this frame
};

extern int netMode;
extern int myId;
extern int myPowers;
extern std::vector<NetPlayer> netPlayers;
extern int selectedPlayer;  // the player the host's player panel shows
extern float kickConfirm;   // seconds left to confirm a kick on the player panel
extern float banConfirm;    // seconds left to confirm a ban on the player panel

// The ids of the joined players, in netPlayers order.
std::vector<int> JoinedPeers();
// The record with that id, or null.
NetPlayer* FindPlayer(int id);
// Host side: the player can still receive (connected, not kicked); a gift to any other falls at its feet.
bool PeerReachable(int id);
// Opens the host's panel of one player, both confirmations unarmed: a second click that was
// meant for another player must never kick or ban this one.
void OpenPlayerPanel(int id);
// Queues one message to every joined player.
void SendAll(const std::string& msg);
