// The game's messages: hello, player states, the players list and the host's small messages.
#include "multiplayer/protocol.h"
#include <algorithm>
#include <vector>
#include "core/furniture.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/utf8.h"

// Turns game data into byte strings and back: a writer puts the message kind in the first byte and
// then bare fields, and the reader takes the same fields in the same order after that byte.
// Nothing in the stream names a field, so a writer and its reader have to change together. A
// player's state has one layout, shared by the client's own state message and the host's players
// list. Names, skins and held items are brought into range while a state is read, before they
// reach a player record.
const char* const DEFAULT_NAME = "Зуббик";

// Admission in driver.cpp caps a hello's skin with its own literal 7, so the two limits move
// together.
constexpr int SKIN_MAX = 7;
// Received item ids above this become 0, in states and in gifts alike.
constexpr int HELD_MAX = Extinguisher;

std::string HelloMessage(const Hello& h) {
  Wr w;
  w.u8(MsgKind::Hello);
  w.u16(h.version);
  w.str(h.name);
  w.u8(h.skin);
  w.str(h.password);
  w.str(h.token);
  return w.buf;
}

// Fills h even when the message was cut short, so h counts only if this returns true;
// AdmissionRefusal tests that before any field.
bool ReadHello(Rd& r, Hello& h) {
  h.version = r.u16();
  h.name = r.str();
  h.skin = r.u8();
  h.password = r.str();
  h.token = r.str();
  return !r.bad;
}

std::string CleanName(const std::string& raw) {
  std::string name = CleanText(raw, NAME_MAX_BYTES);
  // A name of blanks would leave an empty name tag and toast.
  return name.find_first_not_of(' ') == std::string::npos ? DEFAULT_NAME : name;
}

// A host can send 60,000 bytes a text; a toast or the join form's line needs far fewer.
std::string CleanHostText(const std::string& raw) { return CleanText(raw, TEXT_MAX_BYTES); }

bool TokenOk(const std::string& token) {
  // An empty token could never be banned: the game's own client always sends one.
  if (token.empty() || token.size() > TOKEN_MAX_BYTES) return false;
  // Tabs separate the fields of a bans.cfg line and a line feed ends it; both lie below 33, so
  // neither passes.
  for (char c : token)
    if ((unsigned char)c < 33 || (unsigned char)c > 126) return false;
  return true;
}

static int LocalFlags() {
  int f = 0;
  bool host = netMode == NetMode::Host;
  int held = inv[sel].id;
  if (P.crouch) f |= PFlag::Crouch;
  if (P.flying) f |= PFlag::Flying;
  if (working) f |= PFlag::Working;
  if (flashOn && held == Flashlight) f |= PFlag::Light;
  // On a client superOn is ignored and only powers granted by the host count. The host sets this
  // bit and Admin again from its own record when the state arrives.
  if ((netMode != NetMode::Client && superOn) || myPowers != 0) f |= PFlag::Powers;
  if (host) f |= PFlag::Admin;
  if (P.seat >= 0) f |= PFlag::Seated;
  if (spraying) f |= PFlag::Spraying;
  return f;
}

static void WriteFields(Wr& w, const std::string& name, int skin, Vector3 pos, float yaw, float pitch, int flags,
                        int held, float stepPhase, float bobAmount) {
  w.str(name);
  w.u8(skin);
  w.f32(pos.x);
  w.f32(pos.y);
  w.f32(pos.z);
  w.f32(yaw);
  w.f32(pitch);
  w.u8(flags);
  w.u8(held);
  w.f32(stepPhase);
  w.f32(bobAmount);
}

void WritePState(Wr& w) {
  WriteFields(w, gName, gSkin, P.pos, P.yaw, P.pitch, LocalFlags(), inv[sel].id, P.stepPhase, P.bobAmount);
}

void WriteStoredPState(Wr& w, const NetPlayer& np) {
  WriteFields(w, np.name, np.skin, np.pos, np.yaw, np.pitch, np.flags, np.held, np.stepPhase, np.bobAmount);
}

void ReadPState(Rd& r, NetPlayer& np) {
  std::string name = r.str();
  int skin = r.u8();
  Vector3 pos;
  pos.x = r.f32();
  pos.y = r.f32();
  pos.z = r.f32();
  float yaw = r.f32();
  float pitch = r.f32();
  int flags = r.u8();
  int held = r.u8();
  float stepPhase = r.f32();
  float bobAmount = r.f32();
  // Everything was read into locals first, so a state cut short leaves the record as it was.
  if (r.bad) return;
  np.name = CleanName(name);
  np.skin = skin > SKIN_MAX ? SKIN_MAX : skin;
  np.pos = pos;
  np.yaw = yaw;
  np.pitch = pitch;
  np.flags = flags;
  // Unlike a skin, which is capped (9 becomes 7), an unknown item becomes 0 rather than the
  // nearest valid one.
  np.held = held > HELD_MAX ? 0 : held;
  np.stepPhase = stepPhase;
  np.bobAmount = bobAmount;
  // Until a player is seen away from the origin it is drawn where it is, not glided in from there.
  if (!np.placed) {
    np.drawPos = pos;
    np.drawYaw = yaw;
    np.placed = pos.x != 0 || pos.y != 0 || pos.z != 0;
  }
}

std::string PlayersMessage() {
  Wr w;
  w.u8(MsgKind::Players);
  // Must equal the number of entries that follow: with 3 joined players it is 4, the host's own
  // entry coming first under id 0.
  w.u8((unsigned)JoinedPeers().size() + 1);
  w.u16(0);
  WritePState(w);
  for (const NetPlayer& np : netPlayers) {
    if (!np.joined) continue;
    w.u16(np.id);
    WriteStoredPState(w, np);
  }
  return w.buf;
}

void ReadPlayers(Rd& r) {
  int count = r.u8();
  std::vector<int> listed;
  for (int i = 0; i < count && !r.bad; i++) {
    int id = r.u16();
    if (id == myId) {
      // The client's own entry still has to be consumed, or the next id would be read from the
      // middle of it.
      NetPlayer scratch;
      ReadPState(r, scratch);
      continue;
    }
    NetPlayer* np = FindPlayer(id);
    if (!np) {
      netPlayers.push_back(NetPlayer{});
      np = &netPlayers.back();
      np->id = id;
      np->joined = true;
    }
    ReadPState(r, *np);
    listed.push_back(id);
  }
  // PlayersMessage names the joined players in full each time, so a record without an entry
  // belongs to someone who left.
  std::erase_if(netPlayers, [&](const NetPlayer& p) {
    return std::find(listed.begin(), listed.end(), p.id) == listed.end();
  });
}

std::string WelcomeMessage(int id) {
  Wr w;
  w.u8(MsgKind::Welcome);
  w.u16(id);
  return w.buf;
}

std::string RejectMessage(const std::string& reason) {
  Wr w;
  w.u8(MsgKind::Reject);
  w.str(reason);
  return w.buf;
}

std::string PowersMessage(int mask) {
  Wr w;
  w.u8(MsgKind::Powers);
  w.u8(mask & 15);
  return w.buf;
}

std::string TeleportMessage(Vector3 pos) {
  Wr w;
  w.u8(MsgKind::Teleport);
  w.f32(pos.x);
  w.f32(pos.y);
  w.f32(pos.z);
  return w.buf;
}

// Carries no player id: the host knows the sender from the connection it came on.
std::string StateMessage() {
  Wr w;
  w.u8(MsgKind::State);
  WritePState(w);
  return w.buf;
}

int ReadWelcome(Rd& r) { return r.u16(); }

std::string ReadReject(Rd& r) { return CleanHostText(r.str()); }

// Returns 0 for no item, which covers a message cut short as well as an id out of range.
int ReadGiveItem(Rd& r) {
  int id = r.u8();
  return r.bad || id < 1 || id > HELD_MAX ? 0 : id;
}

float ReadGiveEnergy(Rd& r) { return r.f32(); }

void ReadNotice(Rd& r, std::string& text, Color& color) {
  text = CleanHostText(r.str());
  color.r = r.u8();
  color.g = r.u8();
  color.b = r.u8();
  color.a = 255;
}

int ReadPowers(Rd& r) { return r.u8() & 15; }

bool ReadTeleport(Rd& r, Vector3& pos) {
  // Separate declarators are evaluated left to right; as arguments of one function call the three
  // reads would have no fixed order.
  float x = r.f32(), y = r.f32(), z = r.f32();
  if (r.bad) return false;
  pos = {x, y, z};
  return true;
}
