// The parts a client carries, as the host keeps them: it installs and drops only parts it holds,
// and a leaving client's hands give back to the world the parts it really carried.
#include "rules_fixture.h"
#include "multiplayer/driver.h"
#include "multiplayer/protocol.h"
#include "net/transport.h"

namespace {
class CarriedParts : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    netMode = NetMode::Host;
    serverPassword.clear();
    bans.clear();
    net::peers.clear();
  }
  void TearDown() override {
    net::peers.clear();
    netPlayers.clear();
    netMode = NetMode::Offline;
    RulesTest::TearDown();
  }
  static void Data(int id, const Wr& action) { HostEvent({net::Event::Data, id, ActionMessage(action)}); }
  static void JoinClient2() {
    net::peers[2] = net::Conn{};
    HostEvent({net::Event::Connected, 2, {}});
    Hello h;
    h.name = "Лис";
    h.token = "0123456789abcdef";
    HostEvent({net::Event::Data, 2, HelloMessage(h)});
    ASSERT_TRUE(FindPlayer(2) && FindPlayer(2)->joined);
    net::peers[2].out.clear();
  }
  static Wr DropOf(int id) {
    Wr w = ActionOf(ActionKind::Drop);
    w.u8(id);
    w.f32(1);
    w.f32(0);
    w.f32(1);
    return w;
  }
  static Wr InstallOf(int part) {
    Wr w = ActionOf(ActionKind::Install);
    w.u8(part);
    return w;
  }
  // How many GiveItem messages client 2 was sent since the last look.
  static int GiftsTo2() {
    std::string& out = net::peers[2].out;
    int n = 0;
    for (size_t at = 0; out.size() - at >= 4;) {
      size_t len = 0;
      for (int i = 0; i < 4; i++) len |= (size_t)(unsigned char)out[at + i] << (8 * i);
      n += len > 0 && (unsigned char)out[at + 4] == MsgKind::GiveItem;
      at += 4 + len;
    }
    out.clear();
    return n;
  }
  static int FirstFan() {
    for (size_t j = 0; j < comps.size(); j++)
      if (comps[j].id == Fan) return (int)j;
    return -1;
  }
};
}  // namespace

TEST_F(CarriedParts, InstallAndDropOfAPartItDoesNotHoldAreIgnored) {
  struct Row {
    const char* what;
    bool fanOut;               // the first case fan is out of the computer
    std::vector<int> carried;  // what the host knows client 2 holds
    Wr action;
    int times;
    // What must follow.
    int gifts;
    int newItems;
    bool fanIn;
    std::vector<int> carriedAfter;
  };
  const int fan = FirstFan();
  ASSERT_GE(fan, 0);
  ASSERT_EQ(comps[fan].parent, -1);
  const Row rows[] = {
      {"install of a part in place, never held", false, {}, InstallOf(fan), 20000, 0, 0, true, {}},
      {"install of a part that is out, never held", true, {}, InstallOf(fan), 1, 0, 0, false, {}},
      {"install of a part in place, another part held", false, {SideCover}, InstallOf(fan), 1, 0, 0, true,
       {SideCover}},
      {"drop of a part never held", false, {}, DropOf(Motherboard), 30, 0, 0, true, {}},
      {"drop of a tool: tools are as they were", false, {}, DropOf(Brush), 1, 0, 1, true, {}},
      {"install of a held part", true, {Fan}, InstallOf(fan), 1, 0, 0, true, {}},
      {"install of a held part into a full place: it goes back", false, {Fan}, InstallOf(fan), 1, 1, 0, true,
       {Fan}},
      {"drop of a held part", false, {Fan, Gpu}, DropOf(Fan), 1, 0, 1, true, {Gpu}},
      {"a second drop of a part held once", false, {Fan}, DropOf(Fan), 2, 0, 1, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ResetWorld();
    netPlayers.clear();
    net::peers.clear();
    JoinClient2();
    comps[fan].installed = !r.fanOut;
    FindPlayer(2)->heldParts = r.carried;
    size_t items = worldItems.size();
    for (int i = 0; i < r.times; i++) Data(2, r.action);
    EXPECT_EQ(GiftsTo2(), r.gifts);
    EXPECT_EQ(worldItems.size(), items + r.newItems);
    EXPECT_EQ(comps[fan].installed, r.fanIn);
    EXPECT_EQ(FindPlayer(2)->heldParts, r.carriedAfter);
  }
}

// A part the client never had makes nothing when dropped, and a part it really carried comes
// down where it was last seen when it leaves.
TEST_F(CarriedParts, OnlyPartsItCarriedComeBack) {
  JoinClient2();
  size_t before = worldItems.size();
  for (int i = 0; i < 5; i++) Data(2, DropOf(Motherboard));
  ASSERT_EQ(worldItems.size(), before);
  // The side cover, really taken off the computer.
  for (Fastener& f : comps[0].fast) f.screwed = false;
  Wr rm = ActionOf(ActionKind::Remove);
  rm.u8(0);
  Data(2, rm);
  ASSERT_FALSE(comps[0].installed);
  net::peers.erase(2);
  HostEvent({net::Event::Disconnected, 2, {}});
  ASSERT_EQ(worldItems.size(), before + 1);
  EXPECT_EQ(worldItems.back().id, SideCover);
}
