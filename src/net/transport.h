// The TCP transport: non-blocking host and client exchanging length-prefixed frames.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "net/socket.h"

namespace net {

// One TCP connection.
struct Conn {
  Socket sock = NO_SOCKET;
  std::string in;             // received bytes not yet cut into frames
  std::string out;            // queued bytes not yet sent
  bool dead = false;          // closed and reported by the next Poll
  bool closing = false;       // kicked: flush, half-close, discard what arrives
  std::uint64_t kickAt = 0;   // when it was kicked (ms), 0 until then
  std::uint64_t closeAt = 0;  // 0 until the half-close; then the drop deadline (ms)
  std::string ip;             // the peer's dotted address (host side only)
  // Host side: until the layer above admits it, a connection is a stranger in the waiting room.
  bool admitted = false;
  std::uint64_t acceptedAt = 0;  // ms
};

// One thing that happened during a Poll.
struct Event {
  enum : int { Data = 0, Connected = 1, Disconnected = 2 };
  int type = Data;
  int peer = 0;      // on a client always 0, the host
  std::string data;  // the frame's payload for Data
};

constexpr int LISTEN_BACKLOG = 16;
constexpr int SEND_CHUNK = 65536;
constexpr std::size_t MAX_BACKLOG = 8388608;  // queued output that kills after a would-block
constexpr int RECV_CHUNK = 16384;
constexpr std::uint32_t MAX_FRAME = 1048576;
constexpr std::uint64_t CLOSE_DEADLINE_MS = 3000;  // after the half-close, and after a kick
constexpr std::uint64_t CONNECT_TIMEOUT_MS = 7000;
constexpr int MAX_PEER_ID = 65535;  // ids are 16 bits on the wire
// What one host-side connection may be read in one Poll: the rest waits in the socket, so TCP
// slows a flooding sender down instead of the host.
constexpr std::size_t PEER_READ_PER_POLL = 16384;
// Strangers not yet admitted: a frame larger than any hello cuts them, so does silence past the
// deadline, and beyond this many waiting at once a new connection is closed at once.
constexpr std::uint32_t WAITING_FRAME_MAX = 4096;
constexpr std::uint64_t WAITING_DEADLINE_MS = 10000;
constexpr int WAITING_MAX = 64;

// Transport state, main thread only.
extern bool started;
extern Socket listenSock;
extern std::map<int, Conn> peers;  // the host's connections by peer id, ascending
extern int nextPeer;               // only counts up, so an id is never given twice
extern Conn server;                // the client's connection to the host
extern bool isClient;
extern int cstate;  // client connect state: 0 pending, 1 connected, -1 failed
extern std::uint64_t connectStart;
// Set by the layer above: an id it still refers to (a player record, an open panel) is not handed
// out again once the ids have wrapped past MAX_PEER_ID.
extern bool (*peerIdHeld)(int id);

bool Startup();
void Shutdown();
bool Host(int port, std::string& error);
bool Connect(const std::string& host, int port, std::string& error);
int ConnectState();  // -1 failed or not a client, 0 still connecting, 1 connected
void Send(int peer, const std::string& payload);
void SendServer(const std::string& payload);
void Kick(int peer);
// The layer above has welcomed this peer: the waiting room's limits no longer apply to it.
void Admit(int peer);
void Close();
std::vector<Event> Poll();
std::string PeerIp(int peer);
std::vector<std::string> LocalAddresses();

}  // namespace net
