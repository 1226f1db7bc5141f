// The host side over real loopback sockets: framing, order, limits, kicks, ports and peer ids.
#include <algorithm>
#include "netfix.h"

using net::Event;

struct Host : NetTest {
  void SetUp() override { StartHost(); }
};

TEST_F(Host, AcceptsClientsWithRisingIdsAndTheirAddress) {
  RawPeer a, b;
  int ida = Join(a);
  int idb = Join(b);
  EXPECT_EQ(idb, ida + 1);
  EXPECT_EQ(net::PeerIp(ida), "127.0.0.1");
  EXPECT_EQ(net::PeerIp(12345678), "");
  // No idle time-out once admitted: a silent player stays.
  for (int i = 0; i < 50; i++) PollOnce();
  EXPECT_EQ(Count(Event::Disconnected, ida), 0);
  a.Close();
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, ida) == 1; }));
  EXPECT_EQ(net::PeerIp(ida), "");
  EXPECT_EQ(Count(Event::Disconnected, idb), 0);
}

// A frame cut anywhere (inside the length or the payload) comes out once, when its last byte is in.
TEST_F(Host, FrameSplitAcrossReadsIsDeliveredWhole) {
  RawPeer r;
  int id = Join(r);
  const std::string payload = Pattern(300, 1);
  const std::string bytes = Frame(payload);
  for (std::size_t cut : {1u, 3u, 4u, 5u, 150u, 303u}) {
    ev.clear();
    r.Write(bytes.substr(0, cut));
    for (int i = 0; i < 20; i++) {
      PollOnce();
      usleep(500);
    }
    EXPECT_TRUE(DataOf(id).empty()) << "cut at " << cut;
    r.Write(bytes.substr(cut));
    ASSERT_TRUE(Spin([&] { return !DataOf(id).empty(); })) << "cut at " << cut;
    for (int i = 0; i < 5; i++) PollOnce();
    ASSERT_EQ(DataOf(id).size(), 1u) << "cut at " << cut;
    EXPECT_EQ(DataOf(id)[0], payload) << "cut at " << cut;
  }
}

TEST_F(Host, SeveralFramesInOneWriteIncludingEmptyAndLargestComeInOrder) {
  RawPeer r;
  int id = Join(r);
  const std::vector<std::string> frames = {"a", "", Pattern(net::MAX_FRAME, 7), "bc", ""};
  std::string bytes;
  for (const std::string& f : frames) bytes += Frame(f);
  r.Write(bytes);
  ASSERT_TRUE(Spin([&] { return DataOf(id).size() == frames.size(); }));
  EXPECT_TRUE(DataOf(id) == frames);
  EXPECT_EQ(Count(Event::Disconnected, id), 0);
}

TEST_F(Host, LengthAboveTheLimitKillsTheConnectionAfterTheWholeFramesBeforeIt) {
  RawPeer r, other;
  int id = Join(r);
  int ido = Join(other);
  r.Write(Frame("first") + Frame("second") + U32(net::MAX_FRAME + 1) + Pattern(1000, 3));
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }));
  EXPECT_TRUE(DataOf(id) == (std::vector<std::string>{"first", "second"}));
  ASSERT_TRUE(Spin([&] { return r.eof || r.failed; }));
  EXPECT_EQ(Count(Event::Disconnected, ido), 0);
}

// Each peer's frames keep their order both ways; within a poll the peers come in ascending id.
TEST_F(Host, OrderPerPeerBothWays) {
  RawPeer p[3];
  int id[3];
  for (int k = 0; k < 3; k++) id[k] = Join(p[k]);
  std::vector<std::string> up[3], down[3];
  for (int i = 0; i < 200; i++)
    for (int k = 0; k < 3; k++) {
      up[k].push_back(std::to_string(k) + ":" + std::to_string(i) + Pattern(i * 37 % 5000, i + k));
      down[k].push_back(Pattern(i % 10 == 0 ? 100000 : i * 53 % 3000, 1000 * k + i));
      p[k].Write(Frame(up[k].back()));
      net::Send(id[k], down[k].back());
    }
  bool ascending = true;
  ASSERT_TRUE(Spin([&] {
    int last = 0;
    for (const Event& e : net::Poll()) {
      ev.push_back(e);
      if (e.type == Event::Data) {
        if (e.peer < last) ascending = false;
        last = e.peer;
      }
    }
    bool all = true;
    for (int k = 0; k < 3; k++)
      all = all && DataOf(id[k]).size() == up[k].size() && p[k].Frames().size() == down[k].size();
    return all;
  }));
  EXPECT_TRUE(ascending);
  for (int k = 0; k < 3; k++) {
    EXPECT_TRUE(DataOf(id[k]) == up[k]) << k;
    EXPECT_TRUE(p[k].Frames() == down[k]) << k;
  }
}

TEST_F(Host, SendOnlyQueuesAndDropsForUnknownPeers) {
  RawPeer r;
  int id = Join(r);
  net::Send(id, "x");
  net::Send(id + 100, "lost");
  usleep(20000);
  r.Step();
  EXPECT_TRUE(r.got.empty());  // nothing leaves before the next poll
  ASSERT_TRUE(Spin([&] { return r.Frames().size() == 1; }));
  EXPECT_EQ(r.Frames()[0], "x");
}

// A kicked peer that reads gets everything queued before the kick, then the close; what either
// side sends afterwards is dropped, and its disconnection comes as soon as it closes.
TEST_F(Host, KickedPeerThatReadsGetsWhatWasQueuedThenTheClose) {
  RawPeer r;
  int id = Join(r);
  std::vector<std::string> before = {"hello", Pattern(net::MAX_FRAME, 1), Pattern(net::MAX_FRAME, 2),
                                     "reason"};
  for (const std::string& f : before) net::Send(id, f);
  net::Kick(id);
  net::Send(id, "after the kick");
  r.Write(Frame("from the kicked peer"));
  ASSERT_TRUE(Spin([&] { return r.eof; }, 5000));
  EXPECT_TRUE(r.Frames() == before);
  EXPECT_EQ(r.got.size(), [&] {
    std::size_t n = 0;
    for (const std::string& f : before) n += 4 + f.size();
    return n;
  }());
  EXPECT_TRUE(DataOf(id).empty());
  EXPECT_EQ(Count(Event::Disconnected, id), 0);
  std::uint64_t closedAt = net::MonoMs();
  r.Close();
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }));
  EXPECT_LT(net::MonoMs() - closedAt, 2000u);  // its own close, not the deadline
}

// Kicked peers that never read are dropped about three seconds later, whether their output
// drained (half-close deadline) or not (kick deadline); a peer that was not kicked stays.
TEST_F(Host, KickedPeersThatNeverReadAreDroppedByTheDeadline) {
  RawPeer drained, stuck, bystander;
  drained.reads = stuck.reads = bystander.reads = false;
  int idd = Join(drained);
  int ids = Join(stuck);
  int idb = Join(bystander);
  FillUntilBlocked(ids);
  FillUntilBlocked(idb);
  // More than the kernel's buffers can take, less than the backlog limit: it can never drain.
  for (int i = 0; i < 6; i++) net::Send(ids, Pattern(1000000, 100 + i));
  net::Send(idd, "bye");
  net::Kick(idd);
  net::Kick(ids);
  net::Kick(ids);  // a second kick does not move the deadline
  std::uint64_t kicked = net::MonoMs();
  std::uint64_t goneD = 0, goneS = 0;
  ASSERT_TRUE(Spin([&] {
    std::uint64_t now = net::MonoMs();
    if (!goneD && Count(Event::Disconnected, idd)) goneD = now;
    if (!goneS && Count(Event::Disconnected, ids)) goneS = now;
    return goneD && goneS;
  }, 7000));
  EXPECT_GE(goneD - kicked, net::CLOSE_DEADLINE_MS);
  EXPECT_LT(goneD - kicked, net::CLOSE_DEADLINE_MS + 1500);
  EXPECT_GE(goneS - kicked, net::CLOSE_DEADLINE_MS);
  EXPECT_LT(goneS - kicked, net::CLOSE_DEADLINE_MS + 1500);
  EXPECT_EQ(Count(Event::Disconnected, idb), 0);
  drained.reads = true;
  ASSERT_TRUE(Spin([&] { return drained.eof || drained.failed; }));
  EXPECT_EQ(drained.Frames(), std::vector<std::string>{"bye"});
}

// Output still queued after a would-block: exactly 8 MiB survives, one byte more kills.
TEST_F(Host, OutputBacklogLimit) {
  RawPeer r, other;
  r.reads = false;
  int id = Join(r);
  int ido = Join(other);
  FillUntilBlocked(id);
  bool atLimit = false;
  for (int i = 0; i < 50 && !atLimit; i++) {
    net::peers[id].out.resize(net::MAX_BACKLOG, 'x');
    PollOnce();
    ASSERT_EQ(Count(Event::Disconnected, id), 0);
    atLimit = net::peers[id].out.size() == net::MAX_BACKLOG;  // nothing went: it would block
    usleep(2000);
  }
  ASSERT_TRUE(atLimit);
  for (int i = 0; i < 50 && net::peers.count(id); i++) {
    net::peers[id].out.resize(net::MAX_BACKLOG + 1, 'x');
    PollOnce();
  }
  EXPECT_EQ(Count(Event::Disconnected, id), 1);
  EXPECT_EQ(net::peers.count(id), 0u);
  EXPECT_EQ(Count(Event::Disconnected, ido), 0);
}

// Ids travel as 16 bits: past the last one, the lowest id that no connection and nothing above
// the transport holds is given again, and with none free the newcomer is closed at once.
static std::vector<int> heldAbove;
static bool HeldAbove(int id) { return std::find(heldAbove.begin(), heldAbove.end(), id) != heldAbove.end(); }

TEST_F(Host, PeerIdsPastSixteenBitsReuseTheLowestFreeOne) {
  int saved = net::nextPeer;
  net::nextPeer = net::MAX_PEER_ID;
  net::peerIdHeld = HeldAbove;
  heldAbove = {1, 2, 4};
  RawPeer last, a, b, c;
  EXPECT_EQ(Join(last), net::MAX_PEER_ID);
  EXPECT_EQ(Join(a), 3);
  EXPECT_EQ(Join(b), 5);   // 4 is still a player record above
  heldAbove.clear();
  EXPECT_EQ(Join(c), 1);   // nothing names 1 any more
  EXPECT_EQ(net::nextPeer, net::MAX_PEER_ID + 1);

  // Every id taken: the newcomer is closed without an event.
  net::peerIdHeld = [](int) { return true; };
  RawPeer over;
  ASSERT_TRUE(over.Connect(port));
  raws.push_back(&over);
  ASSERT_TRUE(Spin([&] { return over.eof || over.failed; }));
  int connected = 0;
  for (const Event& e : ev) connected += e.type == Event::Connected;
  EXPECT_EQ(connected, 4);
  EXPECT_EQ(net::peers.size(), 4u);
  net::peerIdHeld = nullptr;
  net::Close();
  net::nextPeer = saved;
}

// A stranger not yet admitted may send a frame as large as a hello can be, not one byte more.
TEST_F(Host, StrangersAreCutByAFrameLargerThanAHello) {
  RawPeer fits, over, admitted;
  int idf = Join(fits, false), ido = Join(over, false), ida = Join(admitted);
  fits.Write(Frame(Pattern(net::WAITING_FRAME_MAX, 1)));
  over.Write(U32(net::WAITING_FRAME_MAX + 1));
  admitted.Write(Frame(Pattern(net::WAITING_FRAME_MAX + 1, 2)));
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, ido) == 1 && DataOf(idf).size() == 1 && DataOf(ida).size() == 1; }));
  EXPECT_EQ(DataOf(idf)[0].size(), net::WAITING_FRAME_MAX);
  EXPECT_EQ(Count(Event::Disconnected, idf), 0);
  EXPECT_EQ(Count(Event::Disconnected, ida), 0);
}

// One poll reads a bounded share of one connection; the rest stays in the socket, nothing is lost.
TEST_F(Host, OnePollReadsABoundedShareOfAConnection) {
  RawPeer flood, quiet;
  int idf = Join(flood), idq = Join(quiet);
  std::vector<std::string> frames;
  std::string bytes;
  for (int i = 0; i < 40; i++) {
    frames.push_back(Pattern(20000 + i, i));
    bytes += Frame(frames.back());
  }
  flood.Write(bytes);
  quiet.Write(Frame("still here"));
  // What one poll took off the socket: the frames it cut and what it left half-cut.
  std::size_t worstRead = 0;
  bool quietHeard = false;
  ASSERT_TRUE(Spin([&] {
    std::size_t before = net::peers.count(idf) ? net::peers[idf].in.size() : 0;
    std::size_t read = 0;
    for (const Event& e : PollOnce())
      if (e.type == Event::Data && e.peer == idf) read += e.data.size() + 4;
    if (net::peers.count(idf)) read += net::peers[idf].in.size();
    worstRead = std::max(worstRead, read - std::min(read, before));
    quietHeard = quietHeard || !DataOf(idq).empty();
    return DataOf(idf).size() == frames.size();
  }));
  EXPECT_LE(worstRead, net::PEER_READ_PER_POLL);
  EXPECT_GT(worstRead, 0u);
  EXPECT_TRUE(DataOf(idf) == frames);
  EXPECT_TRUE(quietHeard);
}

// Hosting again: the same port binds at once although the old connections wait in TIME_WAIT,
// and the ids go on from the highest ever given.
TEST_F(Host, HostingAgainReusesThePortAndKeepsCountingIds) {
  RawPeer a;
  int ida = Join(a);
  net::Send(ida, "x");
  PollOnce();
  net::Close();  // the host closes first, so its side of the connection sits in TIME_WAIT
  std::string error;
  ASSERT_TRUE(net::Host(port, error)) << error;
  RawPeer b;
  EXPECT_EQ(Join(b), ida + 1);
}

TEST_F(Host, PortTakenByAnotherProgram) {
  RawListener other;
  int taken = FreePort();
  ASSERT_TRUE(other.Listen(taken));
  std::string error;
  EXPECT_FALSE(net::Host(taken, error));
  EXPECT_EQ(error, "Порт " + std::to_string(taken) + " уже занят");
  EXPECT_EQ(net::listenSock, net::NO_SOCKET);
}
