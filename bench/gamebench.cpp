// Load benchmark of the game's host: "host" runs the real multiplayer driver at 144 frames a
// second; "client" speaks the game protocol (hello, states every 0.05 s, a world action now and
// then) and counts the players lists and snapshots it gets. bench/game_load.sh starts them.
#include <time.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include "core/actions.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "multiplayer/driver.h"
#include "multiplayer/protocol.h"
#include "net/transport.h"
#include "benchclock.h"
#include "benchhost.h"

namespace {

// Drives the host and the clients from a shared frame loop: each pass sleeps to the frame's start,
// does one round of network work and checks whether the run is over. The host learns of clients
// through the player list, times its update once all of them are in, and stops when they have
// gone. A client has to be welcomed before it sends states or counts what arrives, and its run is
// measured from that welcome. Both sides must get the same SECONDS, since the host judges from it
// whether a client left too soon.
constexpr double FRAME_S = 1.0 / 144;


int RunHost(int port, int clients, double seconds) {
  if (!StartBenchHost(port, "bench/game_load.sh")) return 2;
  netMode = NetMode::Host;
  serverPassword = "bench";
  ResetWorld();
  ResetLocal();
  // Keyed by player id. The first time a player is seen joined is kept, and counted marks those
  // whose leaving is already tallied.
  std::map<int, double> joinedAt;
  std::map<int, bool> counted;
  int dropped = 0, left = 0;
  long long frames = 0;
  double cpu = 0, worst = 0, last = Now(), start = 0;
  const double giveUp = Now() + 60 + seconds;
  // A late frame moves the schedule on: if the frame due at 10.000 ends at 10.020, the next starts
  // at 10.020, not at 10.007.
  for (double frame = Now(); Now() < giveUp; frame = std::max(frame + FRAME_S, Now())) {
    SleepUntil(frame);
    double now = Now();
    float dt = (float)std::min(now - last, 0.05);
    last = now;
    double c0 = CpuNow();
    NetUpdate(dt);
    double c1 = CpuNow();
    // Frames before everyone has joined stay out of the figures, so the cost of joining does not
    // skew the mean.
    if (start > 0) {
      frames++;
      cpu += c1 - c0;
      worst = std::max(worst, c1 - c0);
    }
    for (const NetPlayer& np : netPlayers)
      if (np.joined && !joinedAt.count(np.id)) joinedAt[np.id] = now;
    // A player who had joined and can no longer be found has left.
    for (auto& [id, at] : joinedAt) {
      if (counted[id] || FindPlayer(id)) continue;
      counted[id] = true;
      left++;
      // Half a second of slack: in a 30 s run, a client that joined at 5 s counts as dropped if it
      // is gone before 34.5 s.
      if (now < at + seconds - 0.5) {
        dropped++;
        std::fprintf(stderr, "host: client %d left after %.1f s\n", id, now - at);
      }
    }
    if (start == 0 && (int)JoinedPeers().size() == clients) start = now;
    if (left >= clients) break;
  }
  if (start == 0) {
    std::fprintf(stderr, "host: only %zu of %d clients joined\n", JoinedPeers().size(), clients);
    return 1;
  }
  std::printf("host: %d clients, %lld frames, CPU per frame mean %.1f us, worst %.1f us\n", clients, frames,
              frames ? cpu / frames * 1e6 : 0.0, worst * 1e6);
  LeaveOnline();
  return dropped == 0 && left == clients ? 0 : 1;
}

int RunClient(int port, int n, double seconds) {
  std::string error;
  int state = -1;
  // The host may not be listening yet, so a failed attempt is repeated after 0.1 s, up to 100
  // times.
  for (int attempt = 0; attempt < 100 && state != 1; attempt++) {
    if (!net::Connect("127.0.0.1", port, error)) return 2;
    for (int i = 0; i < 1000 && (state = net::ConnectState()) == 0; i++) usleep(1000);
    if (state != 1) usleep(100000);
  }
  if (state != 1) {
    std::fprintf(stderr, "client %d: could not connect\n", n);
    return 2;
  }
  Hello h;
  h.name = "Бот " + std::to_string(n);
  h.skin = n % 8;
  h.password = "bench";
  h.token = "BENCH-CLIENT-" + std::to_string(n);
  net::SendServer(HelloMessage(h));
  NetPlayer me;
  me.name = h.name;
  me.skin = h.skin;
  long long players = 0, worlds = 0, bytes = 0, states = 0;
  double welcomed = 0, nextState = 0;
  const double giveUp = Now() + 60 + seconds;
  for (double frame = Now(); Now() < giveUp; frame = std::max(frame + FRAME_S, Now())) {
    SleepUntil(frame);
    double now = Now();
    if (welcomed > 0 && now >= welcomed + seconds) break;
    if (welcomed > 0 && now >= nextState) {
      // Stepping from the planned time, not from now, keeps the average at 20 states a second
      // although frames do not fall on multiples of 0.05 s.
      nextState += 0.05;
      double t = now - welcomed;
      me.pos = {(float)(10 + 3 * std::cos(t + n)), 0, (float)(10 + 3 * std::sin(t + n))};
      me.yaw = (float)t;
      Wr w;
      w.u8(MsgKind::State);
      WriteStoredPState(w, me);
      net::SendServer(w.buf);
      // Brushing sends a dust action every 0.1 s.
      if (states++ % 2 == 0) {
        // The host keeps the smaller dust value, so once the part is at 0.5 or below these actions
        // still load it but change nothing.
        Wr a = ActionOf(ActionKind::Dust);
        a.u8(n % 17);
        a.f32(0.5f);
        net::SendServer(ActionMessage(a));
      }
    }
    for (const net::Event& e : net::Poll()) {
      if (e.type == net::Event::Disconnected) {
        std::fprintf(stderr, "client %d: dropped by the host\n", n);
        return 1;
      }
      if (e.data.empty()) continue;
      bytes += e.data.size() + 4;
      int kind = (unsigned char)e.data[0];
      if (kind == MsgKind::Welcome && welcomed == 0) welcomed = nextState = Now();
      if (kind == MsgKind::Reject) {
        std::fprintf(stderr, "client %d: refused\n", n);
        return 1;
      }
      if (welcomed > 0 && kind == MsgKind::Players) players++;
      if (welcomed > 0 && kind == MsgKind::World) worlds++;
    }
  }
  net::Shutdown();
  if (welcomed == 0) {
    std::fprintf(stderr, "client %d: never welcomed\n", n);
    return 1;
  }
  double ps = players / seconds, ws = worlds / seconds;
  std::printf("client %2d: %5.1f players lists/s, %5.1f snapshots/s, %8.0f bytes/s received\n", n, ps, ws,
              bytes / seconds);
  // A few periods of slack for the frame the run starts and stops in.
  bool ok = players >= (long long)(20 * seconds) - 3 && worlds >= (long long)(10 * seconds) - 2;
  // A 30 s run needs at least 597 players lists and 298 snapshots.
  if (!ok) std::fprintf(stderr, "client %d: too few messages\n", n);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "host") == 0)
    return RunHost(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
  if (argc >= 5 && std::strcmp(argv[1], "client") == 0)
    return RunClient(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
  std::fprintf(stderr, "usage: %s host PORT CLIENTS SECONDS | client PORT N SECONDS\n", argv[0]);
  return 2;
}
