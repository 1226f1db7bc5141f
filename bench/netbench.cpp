// Load benchmark of the transport: "host" and "client" roles exchanging frames at the game's rates.
// bench/net_load.sh starts one host and eleven clients inside a private network namespace.
#include <time.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "net/transport.h"
#include "benchclock.h"
#include "benchhost.h"

namespace {

// Message kinds of the benchmark, sized like the game's: players list (12 entries), snapshot, state.
enum : int { Players = 1, Snapshot = 2, State = 3, End = 9 };
constexpr int PLAYERS_SIZE = 542;
constexpr int SNAPSHOT_SIZE = 2500;
// The sizes include the kind byte and the four-byte sequence number, so a state carries 39 pattern
// bytes.
constexpr int STATE_SIZE = 44;
constexpr double FRAME_S = 1.0 / 144;  // the game's frame-rate cap: one poll a frame


// The next frame's start; a loop that fell behind starts afresh instead of catching up in a burst.
double NextFrame(double frame) {
  double now = Now();
  // Late example: a frame planned at 2.000 that ends at 2.030 is followed by one at 2.030; had it
  // ended at 2.003, the next would wait until 2.0069.
  return frame + FRAME_S < now ? now : frame + FRAME_S;
}

// Low byte first, whatever the machine's own order: 258 becomes the bytes 2, 1, 0, 0. Get32 reads
// the same layout.
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; i++) s += (char)((v >> (8 * i)) & 0xFF);
}
// Does not check the length: the caller must know that four bytes follow at this offset.
std::uint32_t Get32(const std::string& s, std::size_t at) {
  const unsigned char* p = (const unsigned char*)s.data() + at;
  // The top byte is widened to unsigned before the shift, because a value of 128 or more shifted
  // by 24 does not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | ((std::uint32_t)p[3] << 24);
}

// kind, sequence number, then bytes that depend on both, so a swapped or damaged frame shows.
std::string Message(int kind, std::uint32_t seq, int size) {
  std::string m(1, (char)kind);
  Put32(m, seq);
  // Unsigned arithmetic wraps, so sender and receiver compute the same bytes from the same kind
  // and number.
  std::uint32_t x = seq * 2654435761u + (std::uint32_t)kind;
  while ((int)m.size() < size) {
    x = x * 1664525u + 1013904223u;
    m += (char)(x >> 24);
  }
  return m;
}
// Builds the message again from the received kind and number and compares the whole. The size is
// tested first, so a frame of the wrong length is rejected before its header is read here.
bool Intact(const std::string& m, int size) {
  return (int)m.size() == size && m == Message((unsigned char)m[0], Get32(m, 1), size);
}

struct Flow {  // what one side received of one kind, in order
  std::uint32_t next = 0;
  int bad = 0;
  void Take(const std::string& m, int size) {
    if (!Intact(m, size) || Get32(m, 1) != next) bad++;
    // Carries on from the number that came, so one gap counts once: expecting 5 and getting 7 adds
    // one to bad, and 8 is expected next.
    next = Get32(m, 1) + 1;
  }
};

// The host's record of one connection. It outlives the disconnect, because the final check needs
// it. The two sent counters also serve as the next sequence numbers.
struct Peer {
  Flow states;
  std::uint32_t players = 0, snapshots = 0;  // sent
  bool ended = false;
  // The initial -1 can't equal a received count, so a client that never reported fails the check.
  long long claimed = -1;  // states the client says it sent
};

// Goes through three phases: waiting until all clients are connected, sending at the fixed rates,
// then, after End has gone out, polling until the clients disconnect. Returns 2 when it can't
// start, and 1 when clients, frames or their order are missing.
int RunHost(int port, int clients, double seconds) {
  if (!StartBenchHost(port, "bench/net_load.sh")) return 2;
  std::map<int, Peer> peers;
  long long polls = 0, framesIn = 0, framesOut = 0, bytesIn = 0, bytesOut = 0;
  double cpu = 0, worstCpu = 0;
  int disconnects = 0;
  double start = 0, nextPlayers = 0, nextSnapshot = 0, stop = 0;
  bool running = false, ending = false;
  const double giveUp = Now() + 30 + seconds + 30;
  for (double frame = Now(); Now() < giveUp; frame = NextFrame(frame)) {
    SleepUntil(frame);
    double t = Now();
    if (running && !ending) {
      if (t >= stop) {
        // Set before sending, so each peer gets End once. It carries both sent counts, at offsets
        // 1 and 5, for the client to compare.
        ending = true;
        for (auto& [id, p] : peers) {
          std::string m(1, (char)End);
          Put32(m, p.players);
          Put32(m, p.snapshots);
          net::Send(id, m);
        }
      } else {
        // The pointer to member picks which counter numbers the message. Each peer has its own
        // sequence, starting at 0.
        auto toAll = [&](int kind, std::uint32_t Peer::*count, int size) {
          for (auto& [id, p] : peers) {
            net::Send(id, Message(kind, (p.*count)++, size));
            framesOut++;
            bytesOut += size + 4;
          }
        };
        if (t >= nextPlayers) {
          nextPlayers += 0.05;
          toAll(Players, &Peer::players, PLAYERS_SIZE);
        }
        if (t >= nextSnapshot) {
          nextSnapshot += 0.1;
          toAll(Snapshot, &Peer::snapshots, SNAPSHOT_SIZE);
        }
      }
    }
    // Only the poll is timed; building the messages and handing them to Send happen outside this
    // span.
    double c0 = CpuNow();
    std::vector<net::Event> events = net::Poll();
    double c1 = CpuNow();
    if (running) {
      polls++;
      cpu += c1 - c0;
      if (c1 - c0 > worstCpu) worstCpu = c1 - c0;
    }
    for (const net::Event& e : events) {
      if (e.type == net::Event::Connected) {
        // Naming the key creates the record, and this is what brings peers.size() up to the number
        // of clients awaited.
        peers[e.peer];
      } else if (e.type == net::Event::Disconnected) {
        disconnects++;
        if (!peers[e.peer].ended) std::fprintf(stderr, "host: peer %d left early\n", e.peer);
      } else if (!e.data.empty() && e.data[0] == State) {
        Peer& p = peers[e.peer];
        p.states.Take(e.data, STATE_SIZE);
        framesIn++;
        bytesIn += STATE_SIZE + 4;
      } else if (e.data.size() == 5 && e.data[0] == End) {
        peers[e.peer].ended = true;
        peers[e.peer].claimed = Get32(e.data, 1);
      }
    }
    if (!running && (int)peers.size() == clients) {
      running = true;
      start = nextPlayers = nextSnapshot = Now();
      stop = start + seconds;
    }
    // States already on their way when the sending stops are still taken in, as each client
    // disconnects after its own End.
    if (ending && disconnects >= clients) break;
  }
  if (!running) {
    std::fprintf(stderr, "host: only %zu of %d clients came\n", peers.size(), clients);
    return 1;
  }
  double took = stop - start;
  int lost = 0, wrong = 0;
  for (auto& [id, p] : peers) {
    wrong += p.states.bad;
    // Counts peers, not frames. A client that sent 600 states numbered them 0 to 599, so next must
    // stand at 600.
    if (!p.ended || p.claimed != (long long)p.states.next) lost++;
  }
  std::printf("clients %d, %.1f s at the game's rates, %lld polls\n", clients, took, polls);
  std::printf("host sent     %8.0f frames/s %10.0f bytes/s\n", framesOut / took, bytesOut / took);
  std::printf("host received %8.0f frames/s %10.0f bytes/s\n", framesIn / took, bytesIn / took);
  std::printf("host CPU per poll: mean %.1f us, worst %.1f us\n", polls ? cpu / polls * 1e6 : 0.0,
              worstCpu * 1e6);
  std::printf("host check: %d peers with frames missing, %d frames out of order or damaged\n", lost,
              wrong);
  return (running && lost == 0 && wrong == 0 && (int)peers.size() == clients) ? 0 : 1;
}

int RunClient(int port) {
  std::string error;
  int state = -1;
  for (int attempt = 0; attempt < 100 && state != 1; attempt++) {
    if (!net::Connect("127.0.0.1", port, error)) {
      std::fprintf(stderr, "client: %s\n", error.c_str());
      return 2;
    }
    for (int i = 0; i < 1000 && (state = net::ConnectState()) == 0; i++) usleep(1000);
    if (state != 1) usleep(100000);
  }
  if (state != 1) {
    std::fprintf(stderr, "client: could not connect\n");
    return 2;
  }
  Flow players, snapshots;
  std::uint32_t sent = 0;
  bool talking = false;
  double nextState = 0;
  const double giveUp = Now() + 120;
  for (double frame = Now(); Now() < giveUp; frame = NextFrame(frame)) {
    SleepUntil(frame);
    // The first players list is the signal to begin: the host sends none until all clients are
    // connected, so they load it together.
    if (talking && Now() >= nextState) {
      nextState += 0.05;
      net::SendServer(Message(State, sent++, STATE_SIZE));
    }
    for (const net::Event& e : net::Poll()) {
      if (e.type == net::Event::Disconnected) {
        std::fprintf(stderr, "client: the host left before the end\n");
        return 1;
      }
      if (e.data.empty()) continue;
      if (e.data[0] == Players) {
        players.Take(e.data, PLAYERS_SIZE);
        if (!talking) nextState = Now();
        talking = true;
      } else if (e.data[0] == Snapshot) {
        snapshots.Take(e.data, SNAPSHOT_SIZE);
      } else if (e.data[0] == End && e.data.size() == 9) {
        std::string m(1, (char)End);
        Put32(m, sent);
        net::SendServer(m);
        // Polls for up to about a second until the queued End has left; shutting down at once
        // could lose it, and the host would report this client as incomplete.
        for (int i = 0; i < 1000 && net::isClient && !net::server.out.empty(); i++) {
          net::Poll();
          usleep(1000);
        }
        // Comparing with the host's totals finds frames lost at the very end, which leave no gap
        // in the sequence for Take to notice.
        bool ok = players.bad == 0 && snapshots.bad == 0 && players.next == Get32(e.data, 1) &&
                  snapshots.next == Get32(e.data, 5);
        if (!ok)
          std::fprintf(stderr, "client: players %u of %u (%d bad), snapshots %u of %u (%d bad)\n",
                       players.next, Get32(e.data, 1), players.bad, snapshots.next, Get32(e.data, 5),
                       snapshots.bad);
        net::Shutdown();
        return ok ? 0 : 1;
      }
    }
  }
  std::fprintf(stderr, "client: no end from the host\n");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::strcmp(argv[1], "host") == 0)
    return RunHost(std::atoi(argv[2]), std::atoi(argv[3]), std::atof(argv[4]));
  if (argc >= 3 && std::strcmp(argv[1], "client") == 0) return RunClient(std::atoi(argv[2]));
  std::fprintf(stderr, "usage: %s host PORT CLIENTS SECONDS | client PORT\n", argv[0]);
  return 2;
}
