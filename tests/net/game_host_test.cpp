// The game's host over real loopback sockets, driven frame by frame through the multiplayer driver,
// against a client scripted here from raw frames.
#include <algorithm>
#include <memory>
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

namespace {

// A scripted client that has joined: its id and its side of the wire.
struct Joined {
  RawPeer wire;
  int id = 0;
};

struct GameHostCrowd : GameHost {
  std::vector<std::unique_ptr<Joined>> crowd;

  static Hello HelloOf(const std::string& name, const std::string& password, const std::string& token) {
    Hello h;
    h.name = name;
    h.skin = 1;
    h.password = password;
    h.token = token;
    return h;
  }
  // Connects and joins n more players, each welcomed before the next comes.
  void JoinCrowd(int n) {
    for (int i = 0; i < n; i++) {
      auto j = std::make_unique<Joined>();
      Connect(j->wire);
      std::string name = "Гость " + std::to_string(crowd.size());
      j->wire.Write(Frame(HelloMessage(HelloOf(name, "secret", "CROWD-TOKEN-" + std::to_string(crowd.size())))));
      ASSERT_TRUE(Frames([&] { return KindCount(j->wire, MsgKind::Welcome) == 1; }));
      std::string welcome = j->wire.Frames()[0];
      Rd r(welcome, 1);
      j->id = ReadWelcome(r);
      crowd.push_back(std::move(j));
    }
  }
  // The largest player count a players list sent to r ever gave.
  static int MostListed(const RawPeer& r) {
    int most = 0;
    for (const std::string& f : r.Frames())
      if (f.size() > 1 && (unsigned char)f[0] == MsgKind::Players) most = std::max(most, (int)(unsigned char)f[1]);
    return most;
  }
  static bool Mentions(const RawPeer& r, const std::string& text) { return r.got.find(text) != std::string::npos; }
};

struct Refusal {
  const char* what;
  const char* reject;  // the one text the refused connection gets
  int crowd;           // players joined before it comes
};
const Refusal REFUSALS[] = {
    {"wrong password", "Неверный пароль сервера", 1},
    {"other version", "У вас другая версия игры", 1},
    {"refused token", "У вас другая версия игры", 1},
    {"empty token", "У вас другая версия игры", 1},
    {"banned token", "Вы забанены на этом сервере", 1},
    {"full server", "Сервер заполнен: уже 12 из 12 игроков", 11},
};

}  // namespace

// A refused connection's later frames, even those that came in the same write as the refused
// hello, are never read: no join, no place in a players list, no change to the world.
TEST_F(GameHostCrowd, NothingARefusedConnectionSentAfterTheRefusalCounts) {
  for (const Refusal& row : REFUSALS) {
    SCOPED_TRACE(row.what);
    JoinCrowd(row.crowd - (int)crowd.size());
    Joined& watcher = *crowd[0];
    bans.clear();
    Hello first = HelloOf("Чужак", "secret", "INTRUDER-TOKEN-1");
    if (std::string(row.what) == "wrong password") first.password = "guess";
    if (std::string(row.what) == "other version") first.version = PROTOCOL_VERSION - 1;
    if (std::string(row.what) == "refused token") first.token = "bad token";
    if (std::string(row.what) == "empty token") first.token = "";
    if (std::string(row.what) == "banned token") bans.push_back({first.token, "", "Чужак"});
    ASSERT_FALSE(worldItems.empty());
    const int uid = worldItems[0].uid;
    Wr pick = ActionOf(ActionKind::PickUp);
    pick.u32((std::uint32_t)uid);
    NetPlayer moved;
    moved.name = "Чужак";
    moved.pos = {7, 0, 7};
    Wr state;
    state.u8(MsgKind::State);
    WriteStoredPState(state, moved);

    RawPeer intruder;
    Connect(intruder);
    intruder.Write(Frame(HelloMessage(first)) +
                   Frame(HelloMessage(HelloOf("Чужак", "secret", "INTRUDER-TOKEN-2"))) + Frame(state.buf) +
                   Frame(ActionMessage(pick)));
    ASSERT_TRUE(Frames([&] { return intruder.eof || intruder.failed; }));
    intruder.Close();
    raws.pop_back();
    const size_t listed = crowd.size();
    ASSERT_TRUE(Frames([&] { return netPlayers.size() == listed; }));
    for (int i = 0; i < 30; i++) GameFrame();

    std::vector<std::string> got = intruder.Frames();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], RejectMessage(row.reject));
    EXPECT_FALSE(Mentions(watcher.wire, "Чужак"));
    EXPECT_EQ(MostListed(watcher.wire), (int)listed + 1);
    EXPECT_TRUE(std::any_of(worldItems.begin(), worldItems.end(), [&](const WorldItem& w) { return w.uid == uid; }));
    for (const ToastEntry& t : toasts) EXPECT_EQ(t.text.find("Чужак"), std::string::npos) << t.text;
  }
  bans.clear();
}

// One joined client writing power presses as fast as loopback takes them: the others keep their
// connections and their players lists, and the presses the host handles stay bounded per frame.
TEST_F(GameHostCrowd, OneFloodingClientPushesNobodyOut) {
  JoinCrowd(11);
  Joined& flooder = *crowd.back();
  const std::string press = Frame(ActionMessage(ActionOf(ActionKind::PcPower)));
  std::string burst;
  for (int i = 0; i < 20000; i++) burst += press;
  std::vector<int> lists0;
  for (auto& j : crowd) lists0.push_back(KindCount(j->wire, MsgKind::Players));
  size_t worstOut = 0;
  // Two seconds of game time, with the honest ten sending their state as the game does.
  for (int f = 0; f < 288; f++) {
    if (flooder.wire.pending.size() < burst.size()) flooder.wire.Write(burst);
    if (f % 7 == 0)
      for (size_t k = 0; k + 1 < crowd.size(); k++) {
        NetPlayer me;
        me.name = "Гость " + std::to_string(k);
        me.pos = {(float)k, 0, (float)f / 100};
        Wr st;
        st.u8(MsgKind::State);
        WriteStoredPState(st, me);
        crowd[k]->wire.Write(Frame(st.buf));
      }
    GameFrame();
    for (const auto& [id, c] : net::peers) worstOut = std::max(worstOut, c.out.size());
  }
  for (size_t k = 0; k + 1 < crowd.size(); k++) {
    SCOPED_TRACE("player " + std::to_string(k));
    EXPECT_FALSE(crowd[k]->wire.eof || crowd[k]->wire.failed);
    EXPECT_GE(KindCount(crowd[k]->wire, MsgKind::Players) - lists0[k], 30);
    ASSERT_NE(FindPlayer(crowd[k]->id), nullptr);
    EXPECT_FLOAT_EQ(FindPlayer(crowd[k]->id)->pos.x, (float)k);
  }
  // Every press is told to all; at most a frame's share of them may be queued for one player.
  EXPECT_LT(worstOut, (size_t)MAX_ACTIONS_PER_FRAME * 12 * 200);
}

// Strangers who never say hello: at most a waiting room's worth at once, each let go after the
// deadline, while a joined player plays on and a newcomer gets in once there is room.
TEST_F(GameHostCrowd, SilentStrangersAreBoundedAndLetGo) {
  JoinCrowd(1);
  std::vector<std::unique_ptr<RawPeer>> strangers;
  for (int i = 0; i < net::WAITING_MAX; i++) {
    strangers.push_back(std::make_unique<RawPeer>());
    Connect(*strangers.back());
    GameFrame();  // the listen backlog is short: take them in as they come
  }
  ASSERT_TRUE(Frames([&] { return netPlayers.size() == 1u + net::WAITING_MAX; }));
  RawPeer turnedAway;
  Connect(turnedAway);
  ASSERT_TRUE(Frames([&] { return turnedAway.eof || turnedAway.failed; }));
  EXPECT_EQ(netPlayers.size(), 1u + net::WAITING_MAX);
  for (auto& s : strangers) EXPECT_FALSE(s->eof || s->failed);

  // Past the deadline every stranger is cut; the joined player never was.
  std::uint64_t start = net::MonoMs();
  ASSERT_TRUE(Frames([&] {
    return std::all_of(strangers.begin(), strangers.end(), [](const auto& s) { return s->eof || s->failed; });
  }, 60000));
  EXPECT_GE(net::MonoMs() - start + 100, net::WAITING_DEADLINE_MS - 1000);
  EXPECT_FALSE(crowd[0]->wire.eof || crowd[0]->wire.failed);
  raws.erase(std::remove_if(raws.begin(), raws.end(), [&](RawPeer* r) { return r != &crowd[0]->wire; }), raws.end());
  strangers.clear();
  ASSERT_TRUE(Frames([&] { return netPlayers.size() == 1u; }));
  JoinCrowd(1);
  EXPECT_EQ(JoinedPeers().size(), 2u);
}

// Past the last 16-bit id, a newcomer never gets an id that the player panel still shows.
TEST_F(GameHostCrowd, WrappedIdsSkipTheOnesThePlayerPanelHolds) {
  int saved = net::nextPeer;
  net::nextPeer = net::MAX_PEER_ID + 1;
  selectedPlayer = 1;
  JoinCrowd(2);
  EXPECT_EQ(crowd[0]->id, 2);
  EXPECT_EQ(crowd[1]->id, 3);
  selectedPlayer = -1;
  JoinCrowd(1);
  EXPECT_EQ(crowd[2]->id, 1);
  net::nextPeer = saved;
}
