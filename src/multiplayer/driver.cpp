// The multiplayer driver: the host's frame (probe notice, events, admission, states, actions, the
// players list and snapshots), granting powers, leaving the online game, and bans.cfg. The
// client's frame is in client.cpp.
#include "multiplayer/driver.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/peers.h"
#include "core/textfile.h"
#include "core/toast.h"
#include "multiplayer/protocol.h"
#include "multiplayer/world.h"
#include "net/probe.h"

std::string serverPassword;
int serverPort = 7777;
bool internetAnnounced = false;
float sendPT = 0;
float sendWT = 0;
bool helloSent = false;
std::vector<Ban> bans;
const char* const BANS_FILE = "bans.cfg";
double hostClock = 0;

static const char* const TXT_VERSION = "У вас другая версия игры";
static const char* const TXT_BANNED = "Вы забанены на этом сервере";
static const char* const TXT_PASSWORD = "Неверный пароль сервера";
static const char* const TXT_FULL = "Сервер заполнен: уже 12 из 12 игроков";

bool SendDue(float& timer, float dt, float period) {
  timer += dt;
  if (timer < period) return false;
  timer -= period;
  if (timer >= period) timer = 0;  // far behind: no burst of catch-up sends
  return true;
}

static void AnnounceInternet() {
  if (internetAnnounced) return;
  net::InternetInfo info = net::GetInternetInfo();
  if (info.state != (int)net::ProbeState::Done) return;
  internetAnnounced = true;
  std::string line1, line2;
  Color col{255, 255, 255, 255};
  InternetStatus(info, line1, line2, col);
  if (!info.externalIp.empty())
    Toast("Адрес для друзей в интернете: " + info.externalIp + ":" + std::to_string(serverPort),
          Color{255, 220, 120, 255});
  Toast(line1, col);
  if (!line2.empty()) Toast(line2, col);
}

static bool Banned(const std::string& token, const std::string& ip) {
  for (const Ban& b : bans) {
    if (!b.token.empty() && b.token == token) return true;
    // Players on the host's own machine share an address: only their tokens tell them apart.
    if (!ip.empty() && ip.rfind("127.", 0) != 0 && ip == b.ip) return true;
  }
  return false;
}

// Wrong passwords per address: one window of GUESS_WINDOW seconds from the first of them.
struct Guesses {
  double start = 0;
  int wrong = 0;
  bool told = false;  // the admin was told of this window
};
static std::map<std::string, Guesses> guesses;

static bool GuessingStopped(const std::string& ip) {
  auto it = guesses.find(ip);
  if (it == guesses.end() || hostClock - it->second.start >= GUESS_WINDOW || it->second.wrong < GUESS_LIMIT)
    return false;
  if (!it->second.told) {
    it->second.told = true;
    Toast("Много неверных паролей с адреса " + ip, Color{255, 150, 120, 255});
  }
  return true;
}

static void CountWrongPassword(const std::string& ip) {
  std::erase_if(guesses, [](const auto& g) { return hostClock - g.second.start >= GUESS_WINDOW; });
  Guesses& g = guesses[ip];
  if (g.wrong == 0) g.start = hostClock;
  g.wrong++;
}

std::string AdmissionRefusal(const Hello& h, bool whole, const std::string& ip) {
  // A token goes into bans.cfg as it is, so one that could break the file counts as a bad hello.
  if (!whole || h.version != PROTOCOL_VERSION || !TokenOk(h.token)) return TXT_VERSION;
  if (Banned(h.token, ip)) return TXT_BANNED;
  // Past the limit the password is not even compared: guessing learns nothing until the window ends.
  if (GuessingStopped(ip)) return TXT_PASSWORD;
  if (h.password != serverPassword) {
    CountWrongPassword(ip);
    return TXT_PASSWORD;
  }
  if ((int)JoinedPeers().size() >= MAX_CLIENTS) return TXT_FULL;
  return {};
}

static void Admit(NetPlayer& np, Rd& r) {
  Hello h;
  bool whole = ReadHello(r, h);
  std::string ip = net::PeerIp(np.id);
  std::string refusal = AdmissionRefusal(h, whole, ip);
  if (!refusal.empty()) {
    net::Send(np.id, RejectMessage(refusal));
    net::Kick(np.id);
    return;
  }
  np.joined = true;
  net::Admit(np.id);
  np.name = CleanName(h.name);
  np.skin = std::min(h.skin, 7);
  np.token = h.token;
  np.ip = ip;
  net::Send(np.id, WelcomeMessage(np.id));
  std::string snapshot = WorldMsg();
  if (!snapshot.empty()) net::Send(np.id, snapshot);
  NotifyAll(np.name + " присоединился к игре!", Color{140, 220, 255, 255});
}

static void PlayerLeft(int id) {
  auto it = std::find_if(netPlayers.begin(), netPlayers.end(), [&](const NetPlayer& p) { return p.id == id; });
  if (it == netPlayers.end()) return;
  NetPlayer gone = std::move(*it);
  netPlayers.erase(it);
  // Parts it still carried would leave the world with it.
  DropHeldParts(gone);
  if (gone.joined) NotifyAll(gone.name + " вышел из игры", Color{200, 200, 210, 255});
}

void HostEvent(const net::Event& e) {
  if (e.type == net::Event::Connected) {
    NetPlayer np;
    np.id = e.peer;
    netPlayers.push_back(np);
    return;
  }
  if (e.type == net::Event::Disconnected) {
    PlayerLeft(e.peer);
    return;
  }
  // Once refused or kicked, nothing more it sent counts, not even the rest of this poll's frames.
  if (!PeerReachable(e.peer)) return;
  NetPlayer* np = FindPlayer(e.peer);
  if (!np || e.data.empty()) return;
  Rd r(e.data, 1);
  switch ((unsigned char)e.data[0]) {
    case MsgKind::Hello:
      if (!np->joined) Admit(*np, r);
      break;
    case MsgKind::State:
      if (!np->joined) break;
      ReadPState(r, *np);
      // Admin and powers are the host's to say, not the client's.
      np->flags &= ~PFlag::Admin;
      if (np->powers != 0)
        np->flags |= PFlag::Powers;
      else
        np->flags &= ~PFlag::Powers;
      break;
    case MsgKind::Action:
      if (!np->joined || np->actions >= MAX_ACTIONS_PER_FRAME) break;
      np->actions++;
      ApplyAction(np->id, r);
      break;
    default: break;
  }
}

// An id that a player record or the player panel still names is not given to a newcomer.
static bool IdHeld(int id) { return FindPlayer(id) != nullptr || selectedPlayer == id; }

static void HostFrame(float dt) {
  hostClock += dt;
  AnnounceInternet();
  for (NetPlayer& np : netPlayers) np.actions = 0;
  net::peerIdHeld = IdHeld;
  for (const net::Event& e : net::Poll()) HostEvent(e);
  if (SendDue(sendPT, dt, PLAYERS_PERIOD) && !JoinedPeers().empty()) SendAll(PlayersMessage());
  if (SendDue(sendWT, dt, WORLD_PERIOD) && !JoinedPeers().empty()) {
    std::string snapshot = WorldMsg();
    if (!snapshot.empty()) SendAll(snapshot);
  }
}

void NetUpdate(float dt) {
  if (netMode == NetMode::Host)
    HostFrame(dt);
  else if (netMode == NetMode::Client)
    ClientFrame(dt);
}

void SetPowers(NetPlayer& np, int mask) {
  int old = np.powers;
  np.powers = mask & 15;
  if (np.powers == old) return;
  net::Send(np.id, PowersMessage(np.powers));
  if (np.powers & ~old)
    Toast("Вы выдали суперсилы игроку " + np.name, Color{255, 200, 120, 255});
  else
    Toast("Вы забрали суперсилы у игрока " + np.name, Color{200, 200, 210, 255});
}

void LeaveOnline() {
  if (netMode == NetMode::Host) net::StopInternet();
  net::Close();
  netMode = NetMode::Offline;
  netPlayers.clear();
  guesses.clear();
  helloSent = false;
  myId = 0;
  myPowers = 0;
}

// bans.cfg is there but could not be read: saving over it would lose every ban it holds.
static bool bansUnread = false;

void LoadBans() {
  bans.clear();
  bansUnread = false;
  FILE* f = std::fopen(BANS_FILE, "rb");
  if (!f) {
    bansUnread = errno != ENOENT;
    return;
  }
  SkipBom(f);
  char line[512];
  while (std::fgets(line, sizeof line, f)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    size_t t1 = s.find('\t');
    if (t1 == std::string::npos) continue;
    size_t t2 = s.find('\t', t1 + 1);
    if (t2 == std::string::npos) continue;
    bans.push_back({s.substr(0, t1), s.substr(t1 + 1, t2 - t1 - 1), s.substr(t2 + 1)});
  }
  bansUnread = std::ferror(f) != 0;
  std::fclose(f);
}

void SaveBans() {
  if (bansUnread) return;
  std::string text;
  for (const Ban& b : bans) text += b.token + "\t" + b.ip + "\t" + b.name + "\n";
  // Replaced whole: a crash mid-write loses no ban.
  ReplaceFile(BANS_FILE, text, false);
}
