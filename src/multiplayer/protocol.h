// The game's messages on top of the transport: the hello, the player state and the players list,
// and the small host-to-client messages with their readers. Readers never fail: each applies only
// what its rule allows and drops the rest.
#pragma once
#include <cstddef>
#include <string>
#include "raylib.h"
#include "core/codec.h"
#include "core/msgkind.h"
#include "core/peers.h"

constexpr size_t NAME_MAX_BYTES = 48;   // a received name keeps at most this many bytes
constexpr size_t TEXT_MAX_BYTES = 200;  // and a notice, refusal or error text from the host
constexpr size_t TOKEN_MAX_BYTES = 64;  // a longer identity token marks a bad hello
extern const char* const DEFAULT_NAME;  // the name of a player who sent none

struct Hello {
  int version = PROTOCOL_VERSION;
  std::string name;
  int skin = 0;
  std::string password;
  std::string token;
};

std::string HelloMessage(const Hello& h);
// Reads the fields after the kind byte; false when the hello was cut short.
bool ReadHello(Rd& r, Hello& h);
// A received name as shown to everyone: whole UTF-8 characters within 48 bytes, control
// characters as spaces, and the default name when nothing but blanks is left.
std::string CleanName(const std::string& raw);
// A text from the host as the client shows it: whole UTF-8 characters within 200 bytes, control
// characters as spaces.
std::string CleanHostText(const std::string& raw);
// An identity token that can go into the bans file and be banned: 1 to 64 printable ASCII bytes,
// no spaces.
bool TokenOk(const std::string& token);

// The local player's state record.
void WritePState(Wr& w);
// A stored player's state record, as the host relays it.
void WriteStoredPState(Wr& w, const NetPlayer& np);
// Reads one state record; applies it only when the whole record (and all before it) was read.
void ReadPState(Rd& r, NetPlayer& np);
// The host's players list: itself as id 0, then every joined player in netPlayers order.
std::string PlayersMessage();
// Makes netPlayers match a players list (the reader just after the kind byte).
void ReadPlayers(Rd& r);

std::string WelcomeMessage(int id);
std::string RejectMessage(const std::string& reason);
std::string PowersMessage(int mask);
std::string TeleportMessage(Vector3 pos);
std::string StateMessage();

// Client-side readers, the reader just after the kind byte.
int ReadWelcome(Rd& r);                 // the id as far as its bytes reach
std::string ReadReject(Rd& r);          // empty when missing; cleaned as CleanHostText
int ReadGiveItem(Rd& r);                // 0 when missing or outside 1..22: ignore it
float ReadGiveEnergy(Rd& r);            // 0 when missing or not finite
void ReadNotice(Rd& r, std::string& text, Color& color);  // the text cleaned as CleanHostText
int ReadPowers(Rd& r);                  // the low four bits; 0 when missing
bool ReadTeleport(Rd& r, Vector3& pos);  // false unless all three coordinates are there
