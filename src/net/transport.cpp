// The TCP transport: hosting, joining, framing, kicks, the strangers' waiting room and the local
// addresses, moved once a frame.
#include "net/transport.h"
#include "net/probe.h"
#include <algorithm>

namespace net {

bool started = false;
Socket listenSock = NO_SOCKET;
std::map<int, Conn> peers;
int nextPeer = 1;
Conn server;
bool isClient = false;
int cstate = 0;
std::uint64_t connectStart = 0;
bool (*peerIdHeld)(int id) = nullptr;

static const char* NO_NETWORK = "Не удалось запустить сеть Windows";
static const char* NO_SOCKET_TEXT = "Не удалось создать сокет";

// Can be called repeatedly: a success is remembered, and a failure is tried again on the next
// call.
bool Startup() {
  if (!started) started = SockStartup();
  return started;
}

void Shutdown() {
  Close();
  // A probe still on the wire must be done before the socket library goes.
  bool probeEnded = EndInternet(PROBE_EXIT_WAIT_MS);
  // If the probe has not ended in time, the library is left running for it.
  if (started && probeEnded) SockCleanup();
  started = false;
}

// Drops unsent output and raises no Disconnected events. The id counter is left alone, so ids from
// an earlier session are not reused.
void Close() {
  for (auto& [id, c] : peers)
    if (c.sock != NO_SOCKET) SockClose(c.sock);
  peers.clear();
  if (listenSock != NO_SOCKET) SockClose(listenSock);
  listenSock = NO_SOCKET;
  if (isClient && server.sock != NO_SOCKET) SockClose(server.sock);
  server = Conn{};
  isClient = false;
  cstate = 0;
}

bool Host(int port, std::string& error) {
  Close();
  if (!Startup()) {
    error = NO_NETWORK;
    return false;
  }
  listenSock = SockOpenTcp();
  if (listenSock == NO_SOCKET) {
    error = NO_SOCKET_TEXT;
    return false;
  }
  if (!SockListen(listenSock, port, LISTEN_BACKLOG)) {
    error = "Порт " + std::to_string(port) + " уже занят";
    SockClose(listenSock);
    listenSock = NO_SOCKET;
    return false;
  }
  // Poll accepts until nothing is pending, so a blocking listener would stall the frame there.
  SockNonBlocking(listenSock);
  return true;
}

bool Connect(const std::string& host, int port, std::string& error) {
  Close();
  if (!Startup()) {
    error = NO_NETWORK;
    return false;
  }
  SockAddr to;
  if (!SockResolve(host, port, to)) {
    error = "Адрес сервера не найден";
    return false;
  }
  Socket s = SockOpenTcp();
  if (s == NO_SOCKET) {
    error = NO_SOCKET_TEXT;
    return false;
  }
  // Set before SockConnect so that the connect starts in the background instead of holding the
  // caller.
  SockNonBlocking(s);
  SockNoDelay(s);
  int how = SockConnect(s, to);
  if (how == ConnectStart::Failed) {
    SockClose(s);
    error = "Не удалось подключиться";
    return false;
  }
  server = Conn{};
  server.sock = s;
  isClient = true;
  // A refusal that one system reports at once and another only later reads the same to the caller.
  cstate = how == ConnectStart::Refused ? -1 : 0;
  connectStart = MonoMs();
  return true;
}

// This is the only place where cstate becomes 1. A failed attempt keeps its socket until Close.
int ConnectState() {
  if (!isClient) return -1;
  if (cstate != 0) return cstate;
  int done = SockConnectDone(server.sock);
  if (done != 0) {
    cstate = done;
    return cstate;
  }
  if (MonoMs() - connectStart > CONNECT_TIMEOUT_MS) cstate = -1;
  return cstate;
}

// The length goes out low byte first whatever the machine's byte order: 300 is sent as 44, 1, 0,
// 0. Pump reads it back the same way.
static void Queue(Conn& c, const std::string& payload) {
  std::uint32_t n = (std::uint32_t)payload.size();
  char len[4] = {(char)(n & 0xFF), (char)((n >> 8) & 0xFF), (char)((n >> 16) & 0xFF),
                 (char)((n >> 24) & 0xFF)};
  c.out.append(len, 4);
  c.out += payload;
}

void Send(int peer, const std::string& payload) {
  auto it = peers.find(peer);
  if (it == peers.end() || it->second.closing) return;
  Queue(it->second, payload);
}

// Frames queued while the connect is still pending are kept and go out in order once Poll starts
// pumping.
void SendServer(const std::string& payload) {
  if (isClient) Queue(server, payload);
}

void Kick(int peer) {
  auto it = peers.find(peer);
  if (it == peers.end() || it->second.closing) return;
  // Output queued before the kick is still sent, while later Send calls are ignored. A second kick
  // returns above, so it cannot push the deadline back.
  it->second.closing = true;
  it->second.kickAt = MonoMs();
}

void Admit(int peer) {
  auto it = peers.find(peer);
  if (it != peers.end()) it->second.admitted = true;
}

// Moves bytes for one connection and appends its data events; readCap 0 reads until the socket
// would block.
static void Pump(Conn& c, std::vector<Event>& events, int id, std::size_t readCap, std::uint32_t frameMax) {
  std::size_t sent = 0;
  while (sent < c.out.size() && !c.dead) {
    int n = (int)std::min<std::size_t>(c.out.size() - sent, SEND_CHUNK);
    int r = SockSend(c.sock, c.out.data() + sent, n);
    if (r > 0) {
      sent += (std::size_t)r;
    } else if (r == SOCK_AGAIN) {
      // A peer that stopped reading must not grow our memory without end.
      if (c.out.size() - sent > MAX_BACKLOG) c.dead = true;
      break;
    } else {
      c.dead = true;
    }
  }
  c.out.erase(0, sent);

  std::uint64_t now = MonoMs();
  if (c.closing && !c.dead) {
    if (!c.out.empty()) {
      // A kicked peer that never reads would otherwise hold its output, and us, for ever.
      if (c.kickAt + CLOSE_DEADLINE_MS < now) c.dead = true;
    } else if (c.closeAt == 0) {
      SockShutdownSend(c.sock);
      c.closeAt = now + CLOSE_DEADLINE_MS;
    } else if (c.closeAt < now) {
      c.dead = true;
    }
  }

  char buf[RECV_CHUNK];
  std::size_t got = 0;
  while (!c.dead && (readCap == 0 || got < readCap)) {
    int want = readCap == 0 ? RECV_CHUNK : (int)std::min<std::size_t>(RECV_CHUNK, readCap - got);
    int r = SockRecv(c.sock, buf, want);
    if (r > 0) {
      c.in.append(buf, (std::size_t)r);
      got += (std::size_t)r;
    } else if (r == SOCK_AGAIN) {
      break;
    } else {
      c.dead = true;  // closed by the peer, or an error
    }
  }

  // Whole frames are delivered even when the connection died in this same pump.
  std::size_t at = 0;
  while (c.in.size() - at >= 4) {
    const unsigned char* p = (const unsigned char*)c.in.data() + at;
    std::uint32_t len = p[0] | (p[1] << 8) | (p[2] << 16) | ((std::uint32_t)p[3] << 24);
    if (len > frameMax) {
      c.dead = true;
      break;
    }
    if (c.in.size() - at < (std::size_t)len + 4) break;
    if (!c.closing) events.push_back({Event::Data, id, c.in.substr(at + 4, len)});
    at += (std::size_t)len + 4;
  }
  c.in.erase(0, at);
}

// The id for a new connection, or 0 when none is free. Ids travel as 16 bits, so past the last
// one the lowest id that nothing refers to any more is given again.
static int NewPeerId() {
  if (nextPeer <= MAX_PEER_ID) return nextPeer++;
  for (int id = 1; id <= MAX_PEER_ID; id++)
    if (!peers.count(id) && !(peerIdHeld && peerIdHeld(id))) return id;
  return 0;
}

static int Waiting() {
  int n = 0;
  for (const auto& [id, c] : peers) n += !c.admitted;
  return n;
}

std::vector<Event> Poll() {
  std::vector<Event> events;
  if (listenSock != NO_SOCKET) {
    int waiting = Waiting();
    for (;;) {
      std::string ip;
      Socket s = SockAccept(listenSock, ip);
      if (s == NO_SOCKET) break;
      // A full waiting room turns strangers away before they cost more than the accept.
      int id = waiting < WAITING_MAX && SockNonBlocking(s) ? NewPeerId() : 0;
      if (id == 0) {
        SockClose(s);
        continue;
      }
      SockNoDelay(s);
      waiting++;
      Conn& c = peers[id];
      c.sock = s;
      c.ip = ip;
      c.acceptedAt = MonoMs();
      events.push_back({Event::Connected, id, {}});
    }
    std::uint64_t now = MonoMs();
    for (auto& [id, c] : peers) {
      // A stranger that has not said hello in time is let go; a refused one keeps its kick deadline.
      if (!c.admitted && !c.closing && now - c.acceptedAt > WAITING_DEADLINE_MS) c.dead = true;
      Pump(c, events, id, PEER_READ_PER_POLL, c.admitted ? MAX_FRAME : WAITING_FRAME_MAX);
    }
    for (auto it = peers.begin(); it != peers.end();) {
      if (!it->second.dead) {
        ++it;
        continue;
      }
      SockClose(it->second.sock);
      events.push_back({Event::Disconnected, it->first, {}});
      it = peers.erase(it);
    }
  }
  if (isClient && cstate == 1) {
    Pump(server, events, 0, 0, MAX_FRAME);
    if (server.dead) {
      SockClose(server.sock);
      server = Conn{};
      isClient = false;
      cstate = -1;
      events.push_back({Event::Disconnected, 0, {}});
    }
  }
  return events;
}

std::string PeerIp(int peer) {
  auto it = peers.find(peer);
  return it == peers.end() ? std::string() : it->second.ip;
}

std::vector<std::string> LocalAddresses() {
  std::vector<std::string> list;
  if (!Startup()) return list;
  for (const std::string& a : SockLocalAddresses()) {
    // Loopback addresses are left out because other machines cannot reach this one by them.
    if (a.rfind("127.", 0) == 0) continue;
    if (std::find(list.begin(), list.end(), a) != list.end()) continue;
    list.push_back(a);
  }
  return list;
}

}  // namespace net
