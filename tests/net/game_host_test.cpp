// The game's host over real loopback sockets, driven frame by frame through the multiplayer driver,
// against a client scripted here from raw frames.
#include "netfix.h"
#include "core/actions.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "multiplayer/protocol.h"

namespace {

constexpr float DT = 1.0f / 144;  // the game's frame-rate cap

struct GameHost : NetTest {
  void SetUp() override {
    StartHost();
    netMode = NetMode::Host;
    serverPassword = "secret";
    netPlayers.clear();
    toasts.clear();
    ResetWorld();
    ResetLocal();
  }
  void TearDown() override {
    LeaveOnline();
    serverPassword.clear();
    NetTest::TearDown();
  }
  // One game frame on the host, then the scripted clients move their bytes.
  void GameFrame() {
    NetUpdate(DT);
    for (RawPeer* r : raws) r->Step();
    usleep(300);
  }
  bool Frames(const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; i++) {
      GameFrame();
      if (done()) return true;
    }
    return false;
  }
  static int KindCount(const RawPeer& r, int kind) {
    int n = 0;
    for (const std::string& f : r.Frames()) n += !f.empty() && (unsigned char)f[0] == kind;
    return n;
  }
  static std::string LastOf(const RawPeer& r, int kind) {
    std::string last;
    for (const std::string& f : r.Frames())
      if (!f.empty() && (unsigned char)f[0] == kind) last = f;
    return last;
  }
  void Connect(RawPeer& r) {
    ASSERT_TRUE(r.Connect(port));
    raws.push_back(&r);
  }
  static std::string HelloFrame(const std::string& name, const std::string& password) {
    Hello h;
    h.name = name;
    h.skin = 4;
    h.password = password;
    h.token = "SCRIPTED-CLIENT-" + std::to_string(name.size());
    return Frame(HelloMessage(h));
  }
};

}  // namespace

TEST_F(GameHost, ScriptedClientJoinsFollowsAndActs) {
  RawPeer c;
  Connect(c);
  c.Write(HelloFrame("Скрипт", "secret"));
  ASSERT_TRUE(Frames([&] { return c.Frames().size() >= 3; }));
  std::vector<std::string> first = c.Frames();
  ASSERT_EQ((unsigned char)first[0][0], MsgKind::Welcome);
  Rd wr(first[0], 1);
  int id = ReadWelcome(wr);
  EXPECT_GT(id, 0);
  EXPECT_EQ((unsigned char)first[1][0], MsgKind::World);
  Rd nr(first[2], 1);
  std::string text;
  Color col;
  ReadNotice(nr, text, col);
  EXPECT_EQ(text, "Скрипт присоединился к игре!");
  ASSERT_NE(FindPlayer(id), nullptr);
  EXPECT_TRUE(FindPlayer(id)->joined);

  // Two seconds of game time: 40 players lists and 20 snapshots besides the one after the welcome.
  int players0 = KindCount(c, MsgKind::Players), worlds0 = KindCount(c, MsgKind::World);
  for (int i = 0; i < 288; i++) GameFrame();
  // Let the last frames arrive while the game clock stands still.
  auto arrived = [&] {
    return KindCount(c, MsgKind::Players) - players0 >= 39 && KindCount(c, MsgKind::World) - worlds0 >= 19;
  };
  for (int i = 0; i < 3000 && !arrived(); i++) {
    NetUpdate(0);
    for (RawPeer* r : raws) r->Step();
    usleep(300);
  }
  for (int i = 0; i < 20; i++) {
    NetUpdate(0);
    for (RawPeer* r : raws) r->Step();
    usleep(300);
  }
  EXPECT_NEAR(KindCount(c, MsgKind::Players) - players0, 40, 1);
  EXPECT_NEAR(KindCount(c, MsgKind::World) - worlds0, 20, 1);

  // The players list names the host and the client; the client reads itself out of it.
  myId = id;
  netMode = NetMode::Client;
  std::string list = LastOf(c, MsgKind::Players);
  std::vector<NetPlayer> hostSide = netPlayers;
  netPlayers.clear();
  Rd lr(list, 1);
  ReadPlayers(lr);
  ASSERT_EQ(netPlayers.size(), 1u);
  EXPECT_EQ(netPlayers[0].id, 0);
  EXPECT_TRUE(netPlayers[0].flags & PFlag::Admin);
  EXPECT_EQ((unsigned char)list[1], 2);
  netPlayers = hostSide;
  netMode = NetMode::Host;
  myId = 0;

  // Its state moves its record; its action takes a screw out of the side cover.
  NetPlayer me;
  me.name = "Скрипт";
  me.pos = {4, 0, 9};
  me.flags = PFlag::Admin;
  Wr st;
  st.u8(MsgKind::State);
  WriteStoredPState(st, me);
  Wr un = ActionOf(ActionKind::Unscrew);
  un.u8(0);
  un.u8(1);
  ASSERT_TRUE(comps[0].fast[1].screwed);
  c.Write(Frame(st.buf) + Frame(ActionMessage(un)));
  ASSERT_TRUE(Frames([&] { return !comps[0].fast[1].screwed; }));
  EXPECT_FLOAT_EQ(FindPlayer(id)->pos.x, 4);
  EXPECT_FLOAT_EQ(FindPlayer(id)->pos.z, 9);
  EXPECT_EQ(FindPlayer(id)->flags & PFlag::Admin, 0);
  // The next snapshots show the loose screw: part 0's fastener bits sit at offset 4.
  int worlds = KindCount(c, MsgKind::World);
  ASSERT_TRUE(Frames([&] { return KindCount(c, MsgKind::World) > worlds; }));
  EXPECT_EQ((unsigned char)LastOf(c, MsgKind::World)[4] & 2, 0);

  c.Close();
  raws.clear();
  ASSERT_TRUE(Frames([&] { return netPlayers.empty(); }));
  bool told = false;
  for (const ToastEntry& t : toasts) told = told || t.text == "Скрипт вышел из игры";
  EXPECT_TRUE(told);
}

TEST_F(GameHost, WrongPasswordIsToldAndClosed) {
  RawPeer c;
  Connect(c);
  c.Write(HelloFrame("Чужой", "guess"));
  ASSERT_TRUE(Frames([&] { return c.eof; }));
  std::vector<std::string> got = c.Frames();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], RejectMessage("Неверный пароль сервера"));
  c.Close();
  raws.clear();
  ASSERT_TRUE(Frames([&] { return netPlayers.empty(); }));
  EXPECT_TRUE(toasts.empty());  // a refused player is never shown
}
