// The multiplayer driver: the host and client sides run once a frame, admission, powers, leaving,
// and the bans with their file.
#pragma once
#include <string>
#include <vector>
#include "net/transport.h"

struct Hello;
struct NetPlayer;

extern std::string serverPassword;
extern int serverPort;
extern bool internetAnnounced;  // the probe's result was shown; the host form clears it
extern float sendPT;            // since the last players list (host) or state (client)
extern float sendWT;            // since the last world snapshot (host)
extern bool helloSent;          // client side: the hello is queued
extern float connectTimer;      // client side: time since the join, until the welcome

struct Ban {
  std::string token;
  std::string ip;
  std::string name;
};
extern std::vector<Ban> bans;
extern const char* const BANS_FILE;

constexpr int MAX_CLIENTS = 11;  // and the host makes twelve
constexpr float PLAYERS_PERIOD = 0.05f;
constexpr float WORLD_PERIOD = 0.1f;
constexpr float STATE_PERIOD = 0.05f;   // a client's own state to the host
constexpr float CONNECT_LIMIT = 10.0f;  // seconds from the join to the welcome
// One player's world actions handled in one host frame; the rest of that frame's are dropped. A
// real player sends a few a second, so only a flood comes near it.
constexpr int MAX_ACTIONS_PER_FRAME = 16;
// Wrong passwords from one address within GUESS_WINDOW seconds of game time, after which its
// hellos are refused unchecked until the window is over.
constexpr int GUESS_LIMIT = 5;
constexpr double GUESS_WINDOW = 60;

void NetUpdate(float dt);
// The host's clock: game time since the program started, advanced by the host's frames.
extern double hostClock;
// The host's handling of one transport event.
void HostEvent(const net::Event& e);
// The refusal text for a hello (empty: admitted); whole is false when the hello was cut short.
std::string AdmissionRefusal(const Hello& h, bool whole, const std::string& ip);
// The client's handling of one transport event; false when the online game ended with it and
// the rest of the frame's events are to be dropped.
bool ClientEvent(const net::Event& e);
// The client's frame: connecting and its hello, the host's messages, the state sent back.
void ClientFrame(float dt);
// Adds dt to a send timer; true when its period is due (the timer keeps the remainder).
bool SendDue(float& timer, float dt, float period);
// Sets a player's powers (the low four bits) and tells the player when they changed.
void SetPowers(NetPlayer& np, int mask);
void LeaveOnline();
void LoadBans();
void SaveBans();
