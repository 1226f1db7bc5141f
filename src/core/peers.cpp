// The online game's shared records and the send to every joined player.
#include "core/peers.h"
#include "core/screen.h"
#include "net/transport.h"

// Keeps the session state in globals and finds players by scanning netPlayers, while reachability
// is read from the transport's own peer table.
int netMode = NetMode::Offline;
int myId = 0;
int myPowers = 0;
std::vector<NetPlayer> netPlayers;
int selectedPlayer = -1;
float kickConfirm = 0;
float banConfirm = 0;

std::vector<int> JoinedPeers() {
  std::vector<int> ids;
  for (const NetPlayer& p : netPlayers)
    if (p.joined) ids.push_back(p.id);
  return ids;
}

NetPlayer* FindPlayer(int id) {
  // The pointer goes into the vector, so adding or removing players can invalidate it.
  for (NetPlayer& p : netPlayers)
    if (p.id == id) return &p;
  return nullptr;
}

bool PeerReachable(int id) {
  auto it = net::peers.find(id);
  return it != net::peers.end() && !it->second.closing && !it->second.dead;
}

void OpenPlayerPanel(int id) {
  kickConfirm = 0;
  banConfirm = 0;
  selectedPlayer = id;
  SetScreen(Screen::PlayerPanel);
}

void SendAll(const std::string& msg) {
  // The loop runs over a copied id list, not over netPlayers.
  for (int id : JoinedPeers()) net::Send(id, msg);
}
