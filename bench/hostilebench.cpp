// Hostile clients against the game's host. "host" runs the game's real host driver and world tick
// headless, as the game does once a frame, and prints its peak memory and worst frame. "honest N"
// is a scripted player that joins (trying again when it is turned away before its welcome, as a
// player would press the join button again) and plays. The attackers: "flood" joins and writes
// power presses as fast as loopback takes them, "nonreader" joins and never reads, "halfsent"
// opens connections that each announce a 1 MiB frame and send all of it but its last byte, "idle"
// opens connections that never say anything. bench/hostile.sh runs them in a private network
// namespace, one attack a run.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/settings.h"
#include "core/sim.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "multiplayer/protocol.h"
#include "net/transport.h"
#include "benchclock.h"
#include "benchmem.h"
#include "benchhost.h"

namespace {

constexpr double FRAME_S = 1.0 / 144;  // the game's frame-rate cap
const char* const PASSWORD = "hostile";

std::string Frame(const std::string& payload) {
  std::uint32_t n = (std::uint32_t)payload.size();
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++) s[i] = (char)((n >> (8 * i)) & 0xFF);
  return s + payload;
}

Hello HelloFor(const std::string& name, const std::string& token) {
  Hello h;
  h.name = name;
  h.skin = 3;
  h.password = PASSWORD;
  h.token = token;
  return h;
}

int RunHost(int port, double seconds) {
  if (!StartBenchHost(port, "bench/hostile.sh")) return 2;
  netMode = NetMode::Host;
  serverPassword = PASSWORD;
  gName = "Хозяин";
  ResetWorld();
  ResetLocal();
  double worst = 0;
  long over100 = 0, frames = 0;
  double start = Now(), last = start;
  const double end = start + seconds;
  for (double frame = start; Now() < end; frame = std::max(frame + FRAME_S, Now())) {
    SleepUntil(frame);
    double now = Now();
    float dt = (float)std::min(now - last, 0.05);
    last = now;
    NetUpdate(dt);
    UpdateWorld(dt);
    TickToasts(dt);
    double took = Now() - now;
    worst = std::max(worst, took);
    over100 += took > 0.1;
    frames++;
  }
  std::printf("host: %ld frames, worst frame %.1f ms, %ld over 100 ms, peak memory %.1f MiB\n", frames,
              worst * 1e3, over100, MemKiB("VmHWM") / 1024.0);
  LeaveOnline();
  return 0;
}

// One honest player: joins, sends its state every 0.05 s and reads everything; a connection
// closed before its welcome is tried again half a second later.
int RunHonest(int port, int n, double seconds) {
  const double start = Now(), end = start + seconds;
  std::string name = "Честный " + std::to_string(n);
  int attempts = 0;
  double welcomedAt = -1;
  while (Now() < end) {
    std::string error;
    attempts++;
    if (!net::Connect("127.0.0.1", port, error)) {
      std::fprintf(stderr, "honest %d: %s\n", n, error.c_str());
      return 2;
    }
    int state = 0;
    for (int i = 0; i < 2000 && (state = net::ConnectState()) == 0; i++) usleep(1000);
    if (state != 1) {
      usleep(500000);
      continue;
    }
    net::SendServer(HelloMessage(HelloFor(name, "HONEST-PLAYER-" + std::to_string(n))));
    NetPlayer me;
    me.name = name;
    bool welcomed = false, closed = false;
    double nextState = 0;
    for (double frame = Now(); Now() < end && !closed; frame = std::max(frame + FRAME_S, Now())) {
      SleepUntil(frame);
      double now = Now();
      if (welcomed && now >= nextState) {
        nextState += 0.05;
        me.pos = {(float)n, 0, (float)(now - welcomedAt)};
        Wr w;
        w.u8(MsgKind::State);
        WriteStoredPState(w, me);
        net::SendServer(w.buf);
      }
      for (const net::Event& e : net::Poll()) {
        if (e.type == net::Event::Disconnected) {
          closed = true;
          break;
        }
        if (!welcomed && !e.data.empty() && (unsigned char)e.data[0] == MsgKind::Welcome) {
          welcomed = true;
          welcomedAt = now;
          nextState = now;
        }
      }
    }
    net::Close();
    if (welcomed && closed) {
      std::printf("honest %2d: DROPPED %.1f s after its welcome\n", n, Now() - welcomedAt);
      return 1;
    }
    if (welcomed) break;
    usleep(500000);
  }
  net::Shutdown();
  if (welcomedAt < 0) {
    std::printf("honest %2d: NEVER WELCOMED in %.0f s (%d attempts)\n", n, seconds, attempts);
    return 1;
  }
  std::printf("honest %2d: welcomed %.1f s after it started (%d attempts), stayed to the end\n", n,
              welcomedAt - start, attempts);
  return 0;
}

// Raw sockets for the attackers, many to a process.
int OpenRaw(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons((unsigned short)port);
  if (connect(fd, (sockaddr*)&a, sizeof a) != 0 && errno != EINPROGRESS) {
    close(fd);
    return -1;
  }
  return fd;
}

// Writes what the socket takes of out from at; false once the host closed it.
bool Push(int fd, const std::string& out, size_t& at) {
  while (at < out.size()) {
    ssize_t r = send(fd, out.data() + at, out.size() - at, MSG_NOSIGNAL);
    if (r > 0) {
      at += (size_t)r;
      continue;
    }
    return r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN || errno == EINTR);
  }
  return true;
}

// Reads what is there; false once the host closed it.
bool Drain(int fd, std::string* keep = nullptr) {
  char buf[65536];
  for (;;) {
    ssize_t r = recv(fd, buf, sizeof buf, 0);
    if (r > 0) {
      if (keep) keep->append(buf, (size_t)r);
      continue;
    }
    if (r == 0) return false;
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOTCONN || errno == EINTR;
  }
}

// Joins through a raw socket: true once the welcome came.
bool RawJoin(int fd, const std::string& name, const std::string& token, double until) {
  std::string hello = Frame(HelloMessage(HelloFor(name, token))), got;
  size_t at = 0;
  while (Now() < until) {
    if (!Push(fd, hello, at) || !Drain(fd, &got)) return false;
    if (got.size() >= 5 && (unsigned char)got[4] == MsgKind::Welcome) return true;
    usleep(1000);
  }
  return false;
}

int RunFlood(int port, double seconds) {
  const double end = Now() + seconds;
  const std::string press = Frame(ActionMessage(ActionOf(ActionKind::PcPower)));
  std::string burst;
  for (int i = 0; i < 10000; i++) burst += press;
  long long presses = 0;
  int joins = 0;
  while (Now() < end) {
    int fd = OpenRaw(port);
    if (fd < 0 || !RawJoin(fd, "Флудер", "FLOODING-CLIENT-1", end)) {
      if (fd >= 0) close(fd);
      usleep(200000);
      continue;
    }
    joins++;
    size_t at = burst.size();
    while (Now() < end) {
      if (at == burst.size()) at = 0;
      size_t before = at;
      if (!Push(fd, burst, at) || !Drain(fd)) break;
      presses += (long long)(at - before) / (long long)press.size();
      if (at == before) usleep(200);
    }
    close(fd);
  }
  std::printf("flood: %lld power presses written in %.0f s (%d joins)\n", presses, seconds, joins);
  return 0;
}

int RunNonReader(int port, double seconds) {
  const double end = Now() + seconds;
  int fd = OpenRaw(port);
  if (fd < 0 || !RawJoin(fd, "Нечитатель", "NEVER-READS-ANY-1", end)) {
    std::printf("nonreader: could not join\n");
    return 0;
  }
  // Never reads again: the host's output to it can only pile up until the host lets it go.
  while (Now() < end) usleep(100000);
  std::printf("nonreader: joined, then read nothing for %.0f s\n", seconds);
  close(fd);
  return 0;
}

// Many connections at once: each either says nothing or sends a 1 MiB frame but its last byte.
int RunStrangers(int port, int count, double seconds, bool halfSend) {
  const double end = Now() + seconds;
  std::string frame = Frame(std::string(1048576, 'x'));
  frame.pop_back();
  struct Raw {
    int fd;
    size_t at;
    bool closed;
  };
  std::vector<Raw> raws;
  for (int i = 0; i < count; i++) {
    int fd = OpenRaw(port);
    if (fd < 0) break;
    raws.push_back({fd, 0, false});
  }
  int closedEarly = 0;
  while (Now() < end) {
    for (Raw& r : raws) {
      if (r.closed) continue;
      bool open = (!halfSend || Push(r.fd, frame, r.at)) && Drain(r.fd);
      if (!open) {
        r.closed = true;
        closedEarly++;
      }
    }
    usleep(5000);
  }
  std::printf("%s: %zu connections opened, %d closed by the host\n", halfSend ? "halfsent" : "idle", raws.size(),
              closedEarly);
  for (Raw& r : raws) close(r.fd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s host PORT SECONDS | honest PORT SECONDS N | flood PORT SECONDS | nonreader PORT SECONDS"
                 " | halfsent PORT SECONDS COUNT | idle PORT SECONDS COUNT\n",
                 argv[0]);
    return 2;
  }
  std::string mode = argv[1];
  int port = std::atoi(argv[2]);
  double seconds = std::atof(argv[3]);
  int extra = argc > 4 ? std::atoi(argv[4]) : 0;
  if (mode == "host") return RunHost(port, seconds);
  if (mode == "honest") return RunHonest(port, extra, seconds);
  if (mode == "flood") return RunFlood(port, seconds);
  if (mode == "nonreader") return RunNonReader(port, seconds);
  if (mode == "halfsent") return RunStrangers(port, extra, seconds, true);
  if (mode == "idle") return RunStrangers(port, extra, seconds, false);
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 2;
}
