// Test side of the wire: raw POSIX peers and a fixture that polls the transport in bounded loops.
#pragma once
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "net/transport.h"

inline sockaddr_in Loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)port);
  return a;
}

// A port nobody uses right now on 127.0.0.1.
inline int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = Loopback(0);
  bind(fd, (sockaddr*)&a, sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, (sockaddr*)&a, &len);
  close(fd);
  return ntohs(a.sin_port);
}

inline std::string U32(std::uint32_t n) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = (char)((n >> (8 * i)) & 0xFF);
  return s;
}
inline std::string Frame(const std::string& payload) { return U32((std::uint32_t)payload.size()) + payload; }

// Bytes that differ with the seed and the position, so a lost, doubled or swapped chunk shows.
inline std::string Pattern(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < n; i++) {
    x = x * 1664525u + 1013904223u;
    s[i] = (char)(x >> 24);
  }
  return s;
}

// One end of a TCP connection driven without blocking: writes are queued and flushed, reads
// collected, every time the fixture polls.
struct RawPeer {
  int fd = -1;
  std::string pending;  // still to write
  std::string got;      // everything read so far
  bool eof = false;     // the other side closed
  bool failed = false;  // reset or another error
  bool reads = true;    // false: leaves what arrives in the kernel

  RawPeer() = default;
  explicit RawPeer(int adopted) : fd(adopted) { Setup(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;
  ~RawPeer() {
    if (fd >= 0) close(fd);
  }
  void Setup() {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  // Blocking connect to 127.0.0.1 (the transport's listener completes it in the kernel).
  bool Connect(int port) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    if (connect(fd, (sockaddr*)&a, sizeof a) != 0) return false;
    Setup();
    return true;
  }
  void Write(const std::string& bytes) {
    pending += bytes;
    Step();
  }
  void Step() {
    while (!pending.empty() && !failed) {
      ssize_t r = send(fd, pending.data(), pending.size(), MSG_NOSIGNAL);
      if (r > 0) {
        pending.erase(0, (std::size_t)r);
      } else {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) failed = true;
        break;
      }
    }
    char buf[65536];
    while (reads && !eof && !failed) {
      ssize_t r = recv(fd, buf, sizeof buf, 0);
      if (r > 0) {
        got.append(buf, (std::size_t)r);
      } else if (r == 0) {
        eof = true;
      } else {
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) failed = true;
        break;
      }
    }
  }
  // The whole frames read so far.
  std::vector<std::string> Frames() const {
    std::vector<std::string> list;
    std::size_t at = 0;
    while (got.size() - at >= 4) {
      const unsigned char* p = (const unsigned char*)got.data() + at;
      std::size_t n = p[0] | (p[1] << 8) | (p[2] << 16) | ((std::size_t)p[3] << 24);
      if (got.size() - at - 4 < n) break;
      list.push_back(got.substr(at + 4, n));
      at += 4 + n;
    }
    return list;
  }
  // Drops the connection with a reset instead of a clean close.
  void Reset() {
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close(fd);
    fd = -1;
  }
  void Close() {
    close(fd);
    fd = -1;
  }
};

// A plain listening socket on 127.0.0.1 for the client side's tests.
struct RawListener {
  int fd = -1;
  ~RawListener() {
    if (fd >= 0) close(fd);
  }
  bool Listen(int port, int backlog = 16) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(port);
    if (bind(fd, (sockaddr*)&a, sizeof a) != 0) return false;
    if (listen(fd, backlog) != 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
    return true;
  }
  int Accept() { return accept(fd, nullptr, nullptr); }
};

// Polls the transport, services the raw peers and collects every event, always in bounded loops.
struct NetTest : ::testing::Test {
  std::vector<net::Event> ev;
  std::vector<RawPeer*> raws;
  int port = 0;

  void TearDown() override { net::Close(); }

  std::vector<net::Event> PollOnce() {
    std::vector<net::Event> got = net::Poll();
    ev.insert(ev.end(), got.begin(), got.end());
    for (RawPeer* r : raws) r->Step();
    return got;
  }
  // Polls about once a millisecond until done() or maxPolls polls.
  bool Spin(const std::function<bool()>& done, int maxPolls = 3000) {
    for (int i = 0; i < maxPolls; i++) {
      PollOnce();
      if (done()) return true;
      usleep(1000);
    }
    return false;
  }
  int Count(int type, int peer) const {
    int n = 0;
    for (const net::Event& e : ev)
      if (e.type == type && e.peer == peer) n++;
    return n;
  }
  std::vector<std::string> DataOf(int peer) const {
    std::vector<std::string> list;
    for (const net::Event& e : ev)
      if (e.type == net::Event::Data && e.peer == peer) list.push_back(e.data);
    return list;
  }
  void StartHost() {
    port = FreePort();
    std::string error;
    ASSERT_TRUE(net::Host(port, error)) << error;
  }
  // Connects a raw peer to the host and returns the id the transport gave it; admitted is what
  // the game's welcome would do, and lifts the limits on strangers.
  int Join(RawPeer& r, bool admitted = true) {
    EXPECT_TRUE(r.Connect(port));
    raws.push_back(&r);
    std::size_t from = ev.size();
    int id = -1;
    Spin([&] {
      for (std::size_t i = from; i < ev.size(); i++)
        if (ev[i].type == net::Event::Connected) id = ev[i].peer;
      return id >= 0;
    });
    EXPECT_GT(id, 0);
    if (admitted) net::Admit(id);
    return id;
  }
  // Queues frames for a peer that does not read until the socket would block.
  void FillUntilBlocked(int id) {
    for (int i = 0; i < 400 && net::peers.count(id) && net::peers[id].out.empty(); i++) {
      net::Send(id, Pattern(262144, i));
      PollOnce();
    }
    ASSERT_TRUE(net::peers.count(id));
    ASSERT_FALSE(net::peers[id].out.empty());
  }
};
