// Misbehaving raw peers against the host: garbage lengths, a frame cut off, abrupt resets. The
// host keeps running and a well-behaved peer keeps talking throughout.
#include "netfix.h"

using net::Event;

struct Faults : NetTest {
  RawPeer good;
  int goodId = 0;
  int rounds = 0;
  void SetUp() override {
    StartHost();
    goodId = Join(good);
  }
  // One exchange each way with the good peer, checked in full at the end.
  void Talk() {
    good.Write(Frame("up" + std::to_string(rounds)));
    net::Send(goodId, "down" + std::to_string(rounds));
    rounds++;
  }
  void ExpectGoodPeerUnharmed() {
    ASSERT_TRUE(Spin([&] {
      return (int)DataOf(goodId).size() == rounds && (int)good.Frames().size() == rounds;
    }));
    for (int i = 0; i < rounds; i++) {
      EXPECT_EQ(DataOf(goodId)[i], "up" + std::to_string(i));
      EXPECT_EQ(good.Frames()[i], "down" + std::to_string(i));
    }
    EXPECT_EQ(Count(Event::Disconnected, goodId), 0);
  }
};

TEST_F(Faults, GarbageLengthsKillOnlyTheirOwnConnection) {
  const std::string garbage[] = {
      U32(0xFFFFFFFFu),
      U32(net::MAX_FRAME + 1) + "abc",
      Frame("fine") + U32(0x7FFFFFFFu),
      std::string("\x10\x32\x54\x76\x98\xba\xdc\xfe", 8) + Pattern(4000, 9),
  };
  for (const std::string& g : garbage) {
    RawPeer bad;
    int id = Join(bad);
    Talk();
    bad.Write(g);
    Talk();
    ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }));
    EXPECT_TRUE(Spin([&] { return bad.eof || bad.failed; }));
    raws.pop_back();
  }
  ExpectGoodPeerUnharmed();
}

TEST_F(Faults, PeerThatStopsMidFrameWaitsThenLeavesWithoutData) {
  RawPeer cut;
  int id = Join(cut);
  cut.Write(Frame("whole") + Frame(Pattern(5000, 4)).substr(0, 1234));
  for (int i = 0; i < 100; i++) {
    Talk();
    PollOnce();
  }
  EXPECT_EQ(DataOf(id), std::vector<std::string>{"whole"});
  EXPECT_EQ(Count(Event::Disconnected, id), 0);
  cut.Reset();
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }));
  EXPECT_EQ(DataOf(id).size(), 1u);
  ExpectGoodPeerUnharmed();
}

// Writing to a peer that reset must come back as an error, not a signal that ends the process.
TEST_F(Faults, AbruptDisconnectsWhileDataIsQueuedForThem) {
  for (int round = 0; round < 5; round++) {
    RawPeer gone;
    int id = Join(gone);
    net::Send(id, Pattern(100000, round));
    PollOnce();
    gone.Reset();
    raws.pop_back();
    for (int i = 0; i < 20; i++) net::Send(id, Pattern(70000, i));
    Talk();
    ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }));
    net::Send(id, "after it left");  // dropped: no such peer any more
  }
  ExpectGoodPeerUnharmed();
}

// A kicked peer that floods the host with frames and garbage is still dropped on time.
TEST_F(Faults, KickedPeerSendingGarbageIsDropped) {
  RawPeer noisy;
  int id = Join(noisy);
  net::Kick(id);
  for (int i = 0; i < 50; i++) noisy.Write(Frame(Pattern(1000, i)));
  noisy.Write(U32(0xFFFFFFFFu));
  Talk();
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }, 5000));
  EXPECT_TRUE(DataOf(id).empty());
  ExpectGoodPeerUnharmed();
}
