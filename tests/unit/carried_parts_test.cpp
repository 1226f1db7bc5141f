// What a leaving client's hands give back to the host's world: the parts it really carried, and
// nothing for parts it picked up after dropping them without having them.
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
};
}  // namespace

TEST_F(CarriedParts, OnlyPartsTheWorldIsMissingComeBack) {
  net::peers[2] = net::Conn{};
  HostEvent({net::Event::Connected, 2, {}});
  Hello h;
  h.name = "Лис";
  h.token = "0123456789abcdef";
  HostEvent({net::Event::Data, 2, HelloMessage(h)});
  ASSERT_TRUE(FindPlayer(2) && FindPlayer(2)->joined);
  size_t before = worldItems.size();
  // Five times: drop a motherboard it never had (the real one is in the computer), pick it up.
  for (int i = 0; i < 5; i++) {
    Wr drop = ActionOf(ActionKind::Drop);
    drop.u8(Motherboard);
    drop.f32(1);
    drop.f32(0);
    drop.f32(1);
    Data(2, drop);
    Wr pick = ActionOf(ActionKind::PickUp);
    pick.u32((uint32_t)worldItems.back().uid);
    Data(2, pick);
  }
  ASSERT_EQ(worldItems.size(), before);
  // And the side cover, really taken off the computer.
  for (Fastener& f : comps[0].fast) f.screwed = false;
  Wr rm = ActionOf(ActionKind::Remove);
  rm.u8(0);
  Data(2, rm);
  ASSERT_FALSE(comps[0].installed);
  net::peers.erase(2);
  HostEvent({net::Event::Disconnected, 2, {}});
  ASSERT_EQ(worldItems.size(), before + 1) << "the motherboards it made up stay gone";
  EXPECT_EQ(worldItems.back().id, SideCover);
}
