// The soak of a full server. "host" runs the game's real host driver and world tick headless, as
// the game does once a frame, kicks a player now and then, and watches each connection's output
// backlog. "client N" is a scripted player speaking the game protocol: it joins, plays, leaves,
// is kicked and comes back, and checks that no players list, snapshot or join notice meant for it
// went missing. One client presses the power button every frame (each press a notice to all), or
// with --flood as fast as its link takes. bench/soak.sh starts them in a private network namespace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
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
#include "multiplayer/moderation.h"
#include "multiplayer/protocol.h"
#include "multiplayer/world.h"
#include "net/transport.h"
#include "benchclock.h"
#include "benchmem.h"
#include "benchhost.h"

namespace {

constexpr double FRAME_S = 1.0 / 144;  // the game's frame-rate cap
const char* const PASSWORD = "soak";
const char* const PRESSER_NAME = "Бот 1";  // client 1 presses the power button
// The host stamps its frame number into what it sends: its own position in the players list and
// the chalkboard in the snapshot. A list comes every 7 or 8 frames at 144 a second, a snapshot
// every 14 or 15; a larger step means one never arrived.
constexpr long MAX_PLAYERS_STEP = 11;
constexpr long MAX_WORLD_STEP = 22;

// Bytes that crossed the namespace's loopback, both ways (each byte once).
long long LoopbackBytes() {
  std::ifstream in("/proc/net/dev");
  std::string line;
  while (std::getline(in, line)) {
    size_t c = line.find("lo:");
    if (c == std::string::npos) continue;
    std::istringstream s(line.substr(c + 3));
    long long rx = 0;
    s >> rx;
    return rx;
  }
  return 0;
}

int RunHost(int port, int clients, double seconds, double kickEvery) {
  if (!StartBenchHost(port, "bench/soak.sh")) return 2;
  netMode = NetMode::Host;
  serverPassword = PASSWORD;
  gName = "Хозяин";
  ResetWorld();
  ResetLocal();
  // Frame times in memory touched before the start, so the bench's own record does not count.
  std::vector<float> cpu((size_t)((seconds + 40) * 150), 0.0f);
  size_t frames = 0;
  long memStart = MemKiB("VmRSS");
  long long loStart = LoopbackBytes();
  std::map<int, size_t> queued;  // each connection's output before this frame's poll
  size_t maxInnocent = 0, maxPresser = 0;
  int backlogDrops = 0, kicks = 0, maxJoined = 0;
  long frameNo = 0;
  double start = Now(), last = start, nextKick = start + kickEvery;
  const double end = start + seconds, giveUp = end + 30;
  for (double frame = start; Now() < giveUp; frame = std::max(frame + FRAME_S, Now())) {
    SleepUntil(frame);
    double now = Now();
    float dt = (float)std::min(now - last, 0.05);
    last = now;
    frameNo++;
    P.pos.x = (float)frameNo;
    boardText = std::to_string(frameNo);
    queued.clear();
    for (const auto& [id, c] : net::peers) queued[id] = c.out.size();
    double c0 = CpuNow();
    NetUpdate(dt);
    UpdateWorld(dt);
    TickToasts(dt);
    if (frames < cpu.size()) cpu[frames++] = (float)(CpuNow() - c0);
    for (const auto& [id, before] : queued) {
      if (net::peers.count(id) || before <= net::MAX_BACKLOG / 2) continue;
      backlogDrops++;
      std::fprintf(stderr, "host: peer %d dropped with %.1f MiB queued\n", id, before / 1048576.0);
    }
    for (const auto& [id, c] : net::peers) {
      const NetPlayer* np = FindPlayer(id);
      bool presser = np && np->name == PRESSER_NAME;
      size_t& worst = presser ? maxPresser : maxInnocent;
      worst = std::max(worst, c.out.size());
    }
    maxJoined = std::max(maxJoined, (int)JoinedPeers().size());
    if (kickEvery > 0 && now >= nextKick && now < end - 5) {
      nextKick += kickEvery;
      // The kicked one goes round the joined players, the presser spared.
      std::vector<int> ids;
      for (const NetPlayer& np : netPlayers)
        if (np.joined && np.name != PRESSER_NAME) ids.push_back(np.id);
      if (!ids.empty()) {
        if (KickPlayer(ids[kicks % ids.size()])) kicks++;
      }
    }
    if (now > end && net::peers.empty()) break;
  }
  double took = Now() - start;
  long long lo = LoopbackBytes() - loStart;
  long memEnd = MemKiB("VmRSS");
  cpu.resize(frames);
  std::vector<float> sorted = cpu;
  std::sort(sorted.begin(), sorted.end());
  double mean = 0;
  for (float c : cpu) mean += c;
  mean = cpu.empty() ? 0 : mean / cpu.size();
  auto pct = [&](double p) { return sorted.empty() ? 0.0 : sorted[(size_t)(p * (sorted.size() - 1))] * 1e6; };
  std::printf("host: %.0f s, %ld frames, at most %d of %d clients joined at once, %d kicks\n", took, frameNo,
              maxJoined, clients, kicks);
  std::printf("host: memory %ld KiB at start, %ld KiB at the end, peak %ld KiB\n", memStart, memEnd,
              MemKiB("VmHWM"));
  std::printf("host: frame time (driver and world tick, CPU) mean %.0f us, p99 %.0f us, worst %.0f us\n",
              mean * 1e6, pct(0.99), pct(1.0));
  std::printf("host: loopback %.0f bytes/s both ways\n", lo / took);
  std::printf("host: largest output backlog %.1f KiB to a bystander, %.1f KiB to the presser (limit %zu KiB)\n",
              maxInnocent / 1024.0, maxPresser / 1024.0, net::MAX_BACKLOG / 1024);
  if (backlogDrops) std::printf("host: %d connections dropped past the output limit\n", backlogDrops);
  LeaveOnline();
  return backlogDrops == 0 ? 0 : 1;
}

// One scripted player's whole run.
struct ClientRun {
  int n = 0;
  bool presser = false, flood = false;
  int sessions = 0, kicked = 0, left = 0, faults = 0;
  long long players = 0, worlds = 0, notices = 0, bytes = 0, presses = 0;
  long maxPlayersStep = 0, maxWorldStep = 0;
  double joinedTime = 0;
  std::mt19937 rng;

  void Fault(const char* what) {
    faults++;
    std::fprintf(stderr, "client %d: %s\n", n, what);
  }
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

  bool ConnectOnce(double until) {
    std::string error;
    while (Now() < until) {
      if (!net::Connect("127.0.0.1", port, error)) return false;
      int state = 0;
      for (int i = 0; i < 2000 && (state = net::ConnectState()) == 0; i++) usleep(1000);
      if (state == 1) return true;
      usleep(100000);
    }
    return false;
  }

  // One session: hello, play until the session's end (or a kick), then leave.
  void Session(double sessionEnd) {
    sessions++;
    std::string name = "Бот " + std::to_string(n);
    Hello h;
    h.name = name;
    h.skin = n % 8;
    h.password = PASSWORD;
    h.token = "SOAK-CLIENT-" + std::to_string(n);
    net::SendServer(HelloMessage(h));
    NetPlayer me;
    me.name = name;
    me.skin = h.skin;
    ResetWorld();
    netPlayers.clear();
    myId = 0;
    bool welcomed = false, snapshotSeen = false, joinNotice = false, kickSaid = false;
    long lastList = 0, lastWorld = 0;
    double welcomedAt = 0, nextState = 0, nextDust = 0, helloAt = Now();
    for (double frame = Now();; frame = std::max(frame + FRAME_S, Now())) {
      SleepUntil(frame);
      double now = Now();
      if (now >= sessionEnd && !kickSaid) {
        left++;
        break;
      }
      if (!welcomed && now > helloAt + 10) {
        Fault("no welcome within 10 s");
        break;
      }
      if (welcomed && !joinNotice && now > welcomedAt + 5) {
        Fault("its own join notice never came");
        joinNotice = true;
      }
      if (welcomed && now >= nextState) {
        nextState += 0.05;
        double t = now - welcomedAt;
        me.pos = {(float)(5 + 3 * std::cos(t + n)), 0, (float)(5 + 3 * std::sin(t + n))};
        me.yaw = (float)t;
        Wr w;
        w.u8(MsgKind::State);
        WriteStoredPState(w, me);
        net::SendServer(w.buf);
      }
      if (welcomed && now >= nextDust) {
        // Brushing: a dust action every 0.1 s.
        nextDust += 0.1;
        Wr a = ActionOf(ActionKind::Dust);
        a.u8(n % 17);
        a.f32(0.5f);
        net::SendServer(ActionMessage(a));
      }
      if (welcomed && presser) {
        // Once a frame, as the game's click would; flooding, as long as the link takes more.
        do {
          net::SendServer(ActionMessage(ActionOf(ActionKind::PcPower)));
          presses++;
        } while (flood && net::server.out.size() < 262144);
      }
      bool over = false;
      for (const net::Event& e : net::Poll()) {
        if (e.type == net::Event::Disconnected) {
          if (kickSaid)
            kicked++;
          else
            Fault("dropped by the host unasked");
          over = true;
          break;
        }
        if (e.data.empty()) continue;
        bytes += (long long)e.data.size() + 4;
        Rd r(e.data, 1);
        switch ((unsigned char)e.data[0]) {
          case MsgKind::Welcome:
            if (welcomed) Fault("a second welcome");
            welcomed = true;
            myId = ReadWelcome(r);
            welcomedAt = nextState = nextDust = Now();
            break;
          case MsgKind::Reject: {
            std::string why = ReadReject(r);
            if (why == TXT_KICKED) {
              kickSaid = true;
            } else {
              std::string what = "refused: " + why;
              Fault(what.c_str());
            }
            break;
          }
          case MsgKind::World: {
            if (!welcomed) Fault("a snapshot before the welcome");
            ReadWorld(r);
            long stamp = std::atol(boardText.c_str());
            if (lastWorld) maxWorldStep = std::max(maxWorldStep, stamp - lastWorld);
            // The admission snapshot may share its frame with a periodic one.
            if (lastWorld && (stamp - lastWorld > MAX_WORLD_STEP || stamp < lastWorld)) Fault("a snapshot went missing");
            lastWorld = stamp;
            snapshotSeen = true;
            worlds++;
            break;
          }
          case MsgKind::Players: {
            if (!welcomed) Fault("a players list before the welcome");
            ReadPlayers(r);
            const NetPlayer* host = FindPlayer(0);
            long stamp = host ? (long)host->pos.x : 0;
            if (lastList) maxPlayersStep = std::max(maxPlayersStep, stamp - lastList);
            if (lastList && (stamp - lastList > MAX_PLAYERS_STEP || stamp <= lastList)) Fault("a players list went missing");
            lastList = stamp;
            if (netPlayers.size() > 11) Fault("more than twelve players listed");
            players++;
            break;
          }
          case MsgKind::Notice: {
            std::string text;
            Color c;
            ReadNotice(r, text, c);
            if (text == name + " присоединился к игре!") {
              // Welcome, snapshot, then the join notice.
              if (!snapshotSeen) Fault("its join notice before the first snapshot");
              joinNotice = true;
            }
            notices++;
            break;
          }
          default: break;
        }
        if (over) break;
      }
      if (over) break;
    }
    if (welcomed) joinedTime += Now() - welcomedAt;
    net::Close();
  }

  int port = 0;
  int Run(double seconds) {
    rng.seed(1000 + n);
    const double end = Now() + seconds;
    while (Now() < end - 1) {
      if (!ConnectOnce(std::min(end, Now() + 15))) {
        Fault("could not connect");
        break;
      }
      // The presser stays the whole run; the others play 15 to 75 s at a time.
      double sessionEnd = presser ? end : std::min(end, Now() + Uniform(15, 75));
      int kicksBefore = kicked;
      Session(sessionEnd);
      if (faults > 20) break;
      usleep((useconds_t)((kicked > kicksBefore ? 2.0 : Uniform(0.5, 4)) * 1e6));
    }
    net::Shutdown();
    double t = std::max(joinedTime, 1e-9);
    std::printf("client %2d: %d sessions (%d left, %d kicked), %.1f lists/s, %.1f snapshots/s, %.1f notices/s, "
                "%.0f bytes/s, largest stamp steps %ld/%ld%s\n",
                n, sessions, left, kicked, players / t, worlds / t, notices / t, bytes / t, maxPlayersStep,
                maxWorldStep, presser ? (flood ? ", flooding" : ", pressing") : "");
    if (presser) std::printf("client %2d: %lld power presses (%.0f a second)\n", n, presses, presses / t);
    return faults == 0 ? 0 : 1;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 6 && std::strcmp(argv[1], "host") == 0)
    return RunHost(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]), std::atof(argv[5]));
  if (argc >= 5 && std::strcmp(argv[1], "client") == 0) {
    ClientRun c;
    c.port = std::atoi(argv[2]);
    c.n = std::atoi(argv[3]);
    c.presser = c.n == 1;
    c.flood = c.presser && argc >= 6 && std::strcmp(argv[5], "--flood") == 0;
    return c.Run(std::atof(argv[4]));
  }
  std::fprintf(stderr, "usage: %s host PORT CLIENTS SECONDS KICK_EVERY | client PORT N SECONDS [--flood]\n", argv[0]);
  return 2;
}
