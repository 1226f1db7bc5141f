// The host's side of the online game, fed transport events by hand: admission and its refusals,
// states, actions and the parts a client carries, powers, the send timers, and bans.cfg.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/actions.h"
#include "core/settings.h"
#include "multiplayer/driver.h"
#include "multiplayer/admin.h"
#include "ui/onlinelist.h"
#include "multiplayer/moderation.h"
#include "multiplayer/protocol.h"
#include "net/probe.h"
#include "rules_fixture.h"
#include "tempdir.h"

namespace {

// GoodHello sends this token unchanged, while Join appends the connection's id to it. Client 2
// admitted through Join therefore holds this text followed by a 2, and the ban tests build their
// expected tokens the same way.
const char* const TOKEN = "TOKEN-0123456789";

// Tests act as the transport: events go in through HostEvent and the answers are taken from the
// out buffers in net::peers. Peers, players and bans are globals, so whatever a test leaves there
// would reach the next one unless it is cleared.
class HostTest : public RulesTest {
 protected:
  // The base fixture goes first because the host settings are laid over its state. The password
  // matches the one in GoodHello, and gName is the host's own name as the online list shows it.
  void SetUp() override {
    RulesTest::SetUp();
    netMode = NetMode::Host;
    serverPassword = "pw";
    bans.clear();
    net::peers.clear();
    gName = "Админ";
  }
  // LeaveOnline runs while the mode and the peers are still as the test left them. The assignments
  // after it put the globals back whatever state the test ended in, and the base fixture goes
  // last.
  void TearDown() override {
    LeaveOnline();
    net::peers.clear();
    netPlayers.clear();
    bans.clear();
    serverPassword.clear();
    netMode = NetMode::Offline;
    RulesTest::TearDown();
  }
  // A connection the transport would have accepted: its queued output is what the peer gets.
  static void Connect(int id, const std::string& ip = "10.0.0.9") {
    // The address has to be in place before the events arrive, since admission compares it with
    // the bans and counts wrong passwords by it. Indexing creates the entry or reuses the one
    // under this id, so a reused id keeps its old flags unless Leave has erased it.
    net::peers[id].ip = ip;
    HostEvent({net::Event::Connected, id, {}});
  }
  static void Data(int id, const std::string& msg) { HostEvent({net::Event::Data, id, msg}); }
  // The peer is erased before the event, so the host handles the departure when that connection is
  // already gone. The player's record is still there at that point, and its name, position and
  // carried parts are what the leaving rules work from.
  static void Leave(int id) {
    net::peers.erase(id);
    HostEvent({net::Event::Disconnected, id, {}});
  }
  // This hello passes all the admission checks on an empty server without bans, so a test that
  // changes one field gets the refusal for that field alone.
  static Hello GoodHello(const std::string& name = "Гость") {
    Hello h;
    h.name = name;
    h.skin = 2;
    h.password = "pw";
    h.token = TOKEN;
    return h;
  }
  // The id in the token keeps several clients apart. An ASSERT in a helper returns from the helper
  // only, so after a failed join the test is marked as failed but still runs on.
  static void Join(int id, const std::string& name = "Гость") {
    Connect(id);
    Hello h = GoodHello(name);
    h.token += std::to_string(id);
    Data(id, HelloMessage(h));
    ASSERT_TRUE(FindPlayer(id) && FindPlayer(id)->joined);
  }
  // The frames queued for a peer, taken out.
  static std::vector<std::string> Sent(int id) {
    std::vector<std::string> list;
    std::string& out = net::peers[id].out;
    size_t at = 0;
    // A frame is a four byte length, low byte first, and then that many bytes. Length bytes 44, 1,
    // 0, 0 mean 44 + 256 = 300. The loop stops when fewer than four bytes remain, so the
    // subtraction must stay on the left of the comparison with at never beyond the end.
    while (out.size() - at >= 4) {
      size_t n = 0;
      // Without the cast to unsigned char a length byte of 200 could be read as -56 where char is
      // signed, and widening it would set all the high bits of n.
      for (int i = 0; i < 4; i++) n |= (size_t)(unsigned char)out[at + i] << (8 * i);
      list.push_back(out.substr(at + 4, n));
      at += 4 + n;
    }
    // Emptying the buffer makes the next call return just what was queued since. That is why many
    // tests call Sent and ignore the result: it throws away the frames of the joins before the
    // step under test.
    out.clear();
    return list;
  }
  // Reading starts at byte 1 because byte 0 is the message kind. The kind is not checked here, so
  // the caller has to pass a notice. The colour is read and dropped.
  static std::string NoticeText(const std::string& msg) {
    Rd r(msg, 1);
    std::string text;
    Color c;
    ReadNotice(r, text, c);
    return text;
  }
};

}  // namespace

// Where a hello breaks two rules, the refusal text shows which check came first: version and form,
// then bans, then the password, then room on the server. Swapping two of these checks in the host
// changes the text in one of the cases.
TEST_F(HostTest, AdmissionChecksInTheirOrder) {
  std::string hello = HelloMessage(GoodHello());
  Hello v7 = GoodHello();
  v7.version = 7;
  Hello longToken = GoodHello();
  longToken.token = std::string(65, 'a');
  Hello newlineToken = GoodHello();
  newlineToken.token = "abc\nevil\t1.2.3.4\tname";
  Hello wrongPw = GoodHello();
  wrongPw.password = "PW";
  Hello otherToken = GoodHello();
  otherToken.token = "SOMEONE-ELSE-0001";
  Hello noToken = GoodHello();
  noToken.token = "";
  // A hello that is cut short or has an unacceptable token gets the same text as a wrong version.
  // The host takes one of the twelve places, so eleven clients already fill the server and ten
  // leave room for one more.
  const std::string VERSION = "У вас другая версия игры", BANNED = "Вы забанены на этом сервере",
                    PASSWORD = "Неверный пароль сервера", FULL = "Сервер заполнен: уже 12 из 12 игроков";
  struct Case {
    const char* what;
    std::string hello;
    std::string ip;
    std::vector<Ban> bans;
    int joined;  // clients already in
    std::string refusal;
  };
  // byToken has no address and can match by token alone. byIp and loopIp hold a token that none of
  // the hellos carries, so they could match by address alone, which must not happen for loopback.
  const Ban byToken{TOKEN, "", "a"}, byIp{"X", "10.0.0.9", "b"}, loopIp{"X", "127.0.0.1", "c"}, blank{"", "", "d"};
  const Case cases[] = {
    {"good", hello, "10.0.0.9", {}, 0, ""},
    {"version 7 even when banned", HelloMessage(v7), "10.0.0.9", {byToken}, 0, VERSION},
    {"cut short", hello.substr(0, hello.size() - 1), "10.0.0.9", {}, 0, VERSION},
    {"token longer than 64 bytes", HelloMessage(longToken), "10.0.0.9", {}, 0, VERSION},
    {"token with control bytes", HelloMessage(newlineToken), "10.0.0.9", {}, 0, VERSION},
    {"banned token from any address", hello, "10.1.1.1", {byToken}, 0, BANNED},
    {"banned address with any token", HelloMessage(otherToken), "10.0.0.9", {byIp}, 0, BANNED},
    {"loopback matched by token only", HelloMessage(otherToken), "127.0.0.1", {loopIp}, 0, ""},
    {"an empty token", HelloMessage(noToken), "10.0.0.8", {}, 0, VERSION},
    {"an empty token, with a ban of an empty token", HelloMessage(noToken), "10.0.0.8", {blank}, 0, VERSION},
    {"banned with a wrong password", HelloMessage(wrongPw), "10.0.0.9", {byToken}, 0, BANNED},
    {"wrong password on a full server", HelloMessage(wrongPw), "10.0.0.9", {}, 11, PASSWORD},
    {"eleven clients in", hello, "10.0.0.9", {}, 11, FULL},
    {"ten clients in", hello, "10.0.0.9", {}, 10, ""},
  };
  for (const Case& c : cases) {
    net::peers.clear();
    netPlayers.clear();
    bans = c.bans;
    for (int i = 0; i < c.joined; i++) Join(100 + i);
    // The buffers are emptied in a second loop, after everyone is in. A later join may queue
    // frames for the clients before it, and those would spoil the check below that client 100
    // hears nothing of a refusal.
    for (int i = 0; i < c.joined; i++) Sent(100 + i);
    Connect(7, c.ip);
    Data(7, c.hello);
    std::vector<std::string> got = Sent(7);
    NetPlayer* np = FindPlayer(7);
    ASSERT_NE(np, nullptr) << c.what;
    if (!c.refusal.empty()) {
      // A refused connection gets a single frame and is marked as closing. Its record exists all
      // the same, with joined still false, so code that walks the records has to look at that
      // flag.
      ASSERT_EQ(got.size(), 1u) << c.what;
      EXPECT_EQ(got[0], RejectMessage(c.refusal)) << c.what;
      EXPECT_TRUE(net::peers[7].closing) << c.what;
      EXPECT_FALSE(np->joined) << c.what;
      if (c.joined) {
        EXPECT_TRUE(Sent(100).empty()) << c.what << ": the others are not told";
      }
      continue;
    }
    // The order is part of the check: the welcome with the connection's id, the world, and then
    // the notice of the arrival, which the newcomer receives too.
    ASSERT_EQ(got.size(), 3u) << c.what;
    EXPECT_EQ(got[0], WelcomeMessage(7)) << c.what;
    EXPECT_EQ((unsigned char)got[1][0], MsgKind::World) << c.what;
    EXPECT_EQ(NoticeText(got[2]), "Гость присоединился к игре!") << c.what;
    EXPECT_TRUE(np->joined && !net::peers[7].closing) << c.what;
  }
}

// Guessing the password: after five wrong ones within a minute an address is refused unchecked,
// even with the right one, until its minute is over; the admin hears of it once.
TEST_F(HostTest, PasswordGuessingIsStoppedPerAddress) {
  const std::string PASSWORD = "Неверный пароль сервера", WARNING = "Много неверных паролей с адреса 10.0.0.9";
  Hello wrong = GoodHello();
  wrong.password = "guess";
  int id = 10;
  // A fresh id is used for every attempt, so wrong passwords can add up by address but not by
  // connection. The result is "welcome", the raw first frame for comparison with RejectMessage, or
  // an empty string when the host sent nothing.
  auto Try = [&](const Hello& h, const std::string& ip) {
    Connect(++id, ip);
    Data(id, HelloMessage(h));
    std::vector<std::string> got = Sent(id);
    if (got.empty()) return std::string();
    return got[0] == WelcomeMessage(id) ? std::string("welcome") : got[0];
  };
  // Four wrong passwords, a right one and the fifth wrong one all fall at second 100. The welcome
  // in between must not clear the count: if it did, the last wrong one would count as the first
  // and the right password at 130 would be let in.
  hostClock = 100;
  for (int i = 0; i < 4; i++) EXPECT_EQ(Try(wrong, "10.0.0.9"), RejectMessage(PASSWORD));
  EXPECT_EQ(Try(GoodHello(), "10.0.0.9"), "welcome") << "the right one before the limit";
  EXPECT_EQ(Try(wrong, "10.0.0.9"), RejectMessage(PASSWORD));  // the fifth
  // The fifth wrong password is still answered without a warning. The warning comes with the next
  // attempt, the first one that is refused unchecked.
  EXPECT_FALSE(Toasted(WARNING));
  hostClock = 130;
  EXPECT_EQ(Try(GoodHello(), "10.0.0.9"), RejectMessage(PASSWORD)) << "refused without a check";
  EXPECT_EQ(std::count_if(toasts.begin(), toasts.end(), [&](const ToastEntry& t) { return t.text == WARNING; }), 1);
  EXPECT_EQ(Try(GoodHello(), "10.0.0.9"), RejectMessage(PASSWORD));
  EXPECT_EQ(std::count_if(toasts.begin(), toasts.end(), [&](const ToastEntry& t) { return t.text == WARNING; }), 1)
      << "told once a minute";
  EXPECT_EQ(Try(GoodHello(), "10.0.0.7"), "welcome") << "another address";
  // The window runs from the first wrong password at 100, not from the refusals at 130, and its
  // end is inclusive: 160 - 100 = 60 seconds is already enough.
  hostClock = 160;  // the minute from the first wrong one is over
  EXPECT_EQ(Try(GoodHello(), "10.0.0.9"), "welcome");
}

TEST_F(HostTest, AdmittedRecordAndWhatIsIgnored) {
  Connect(3, "10.0.0.3");
  Data(3, StateMessage());  // not joined yet: ignored
  Wr act = ActionOf(ActionKind::PcPower);
  Data(3, ActionMessage(act));
  EXPECT_EQ(pc, PcState::Off);
  EXPECT_EQ(FindPlayer(3)->pos.x, 0);
  // The name is 61 bytes long, so the cut to 48 takes the newline away as well. Skin 9 is out of
  // range and ends up as 7.
  Hello h = GoodHello(std::string(60, 'n') + "\n");
  h.skin = 9;
  Data(3, HelloMessage(h));
  NetPlayer& np = *FindPlayer(3);
  EXPECT_EQ(np.name, std::string(48, 'n'));
  EXPECT_EQ(np.skin, 7);
  EXPECT_EQ(np.token, TOKEN);
  EXPECT_EQ(np.ip, "10.0.0.3");
  EXPECT_TRUE(Toasted(std::string(48, 'n') + " присоединился к игре!"));
  Sent(3);
  Data(3, HelloMessage(GoodHello("другое")));  // a second hello is ignored
  EXPECT_TRUE(Sent(3).empty());
  EXPECT_EQ(FindPlayer(3)->name, std::string(48, 'n'));
  // A message without even a kind byte and one of kind 99 must both pass without an answer and
  // without reading past the end.
  Data(3, "");
  Data(3, std::string(1, (char)99));
  EXPECT_TRUE(Sent(3).empty());

  Connect(4);
  // The token differs from the one connection 3 holds, and the empty name is replaced by the
  // default one.
  Data(4, HelloMessage([] { Hello e = GoodHello(""); e.token = "T4"; return e; }()));
  EXPECT_EQ(FindPlayer(4)->name, "Зуббик");
}

// Crouch is taken as the client sends it, Admin is dropped, and the Powers flag follows np.powers,
// which the host owns. The first state claims Powers with nothing granted and loses it; the second
// claims nothing after Flight was granted and has the flag set for it.
TEST_F(HostTest, StatesKeepTheHostsSayOnAdminAndPowers) {
  Join(2);
  NetPlayer claimed;
  // The tab in the name is stored as a space.
  claimed.name = "Я\tадмин";
  claimed.pos = {5, 0, 6};
  claimed.flags = PFlag::Admin | PFlag::Powers | PFlag::Crouch;
  Wr w;
  w.u8(MsgKind::State);
  WriteStoredPState(w, claimed);
  Data(2, w.buf);
  NetPlayer& np = *FindPlayer(2);
  EXPECT_EQ(np.flags, PFlag::Crouch);
  EXPECT_EQ(np.name, "Я админ");
  EXPECT_TRUE(np.pos.x == 5 && np.pos.z == 6);
  np.powers = Power::Flight;
  claimed.flags = 0;
  Wr w2;
  w2.u8(MsgKind::State);
  WriteStoredPState(w2, claimed);
  Data(2, w2.buf);
  EXPECT_EQ(FindPlayer(2)->flags, PFlag::Powers);
}

TEST_F(HostTest, ClientActionsChangeTheWorldAndPartsStayInIt) {
  Join(2);
  Join(3);
  Sent(2);
  Sent(3);
  // This position is used much later: the cooler has to land at x 10, z 12 when the client leaves.
  FindPlayer(2)->pos = {10, 0, 12};
  // Client 2 takes the side cover off: its screws, then the part.
  for (int k = 0; k < (int)comps[0].fast.size(); k++) {
    Wr w = ActionOf(ActionKind::Unscrew);
    w.u8(0);
    w.u8(k);
    Data(2, ActionMessage(w));
  }
  Wr rm = ActionOf(ActionKind::Remove);
  rm.u8(0);
  Data(2, ActionMessage(rm));
  EXPECT_FALSE(comps[0].installed);
  std::vector<std::string> got = Sent(2);
  ASSERT_GE(got.size(), 2u);
  // The part is the first frame in the buffer, so the unscrewing before it queued nothing for
  // client 2. heldParts is the host's own record of what the client carries, and the checks below
  // follow it through each way a part can leave the hands.
  EXPECT_EQ(got[0], GiveItemMessage(SideCover));
  EXPECT_EQ(FindPlayer(2)->heldParts, std::vector<int>{SideCover});
  // Installed again: no longer carried. Out once more, refused when another went in meanwhile
  // (the part goes back, so it is carried again), then dropped: not carried either.
  Wr in = ActionOf(ActionKind::Install);
  in.u8(0);
  Data(2, ActionMessage(in));
  EXPECT_TRUE(comps[0].installed);
  EXPECT_TRUE(FindPlayer(2)->heldParts.empty());
  Data(2, ActionMessage(rm));
  EXPECT_EQ(FindPlayer(2)->heldParts, std::vector<int>{SideCover});
  // Setting the flag by hand fills the place without touching heldParts, so the Install that
  // follows finds it taken. The buffer is emptied next, which makes the returned part the first
  // frame of the answer.
  comps[0].installed = true;
  Sent(2);
  Data(2, ActionMessage(in));
  EXPECT_EQ(Sent(2).front(), GiveItemMessage(SideCover));
  EXPECT_EQ(FindPlayer(2)->heldParts, std::vector<int>{SideCover});
  Wr drop = ActionOf(ActionKind::Drop);
  drop.u8(SideCover);
  drop.f32(1);
  drop.f32(0);
  drop.f32(1);
  Data(2, ActionMessage(drop));
  EXPECT_TRUE(FindPlayer(2)->heldParts.empty());
  // Counted after the drop, so the side cover on the floor is already included and the cooler is
  // the one item added.
  size_t items = worldItems.size();

  // The processor's cooler goes with client 2 when it leaves: it lands where the player stood.
  for (Fastener& f : comps[3].fast) f.screwed = false;
  Wr cooler = ActionOf(ActionKind::Remove);
  cooler.u8(3);
  Data(2, ActionMessage(cooler));
  EXPECT_EQ(FindPlayer(2)->heldParts, std::vector<int>{CpuCooler});
  Leave(2);
  EXPECT_EQ(FindPlayer(2), nullptr);
  ASSERT_EQ(worldItems.size(), items + 1);
  EXPECT_EQ(worldItems.back().id, CpuCooler);
  EXPECT_FLOAT_EQ(worldItems.back().pos.x, 10);
  EXPECT_FLOAT_EQ(worldItems.back().pos.z, 12);
  got = Sent(3);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(NoticeText(got.back()), "Гость вышел из игры");
  EXPECT_TRUE(Toasted("Гость вышел из игры"));

  // A restart puts every part back: nothing is carried any more.
  FindPlayer(3)->heldParts = {Gpu};
  Wr restart = ActionOf(ActionKind::Restart);
  // The restart is the host's own: it goes straight to ApplyAction as player 0 instead of arriving
  // in a Data event. The clients are told with a bare kind byte that has no payload.
  Rd r(restart.buf);
  ApplyAction(0, r);
  EXPECT_TRUE(FindPlayer(3)->heldParts.empty());
  EXPECT_EQ(Sent(3).front(), std::string(1, (char)MsgKind::Restart));

  // An unjoined connection leaves silently.
  Connect(9);
  toasts.clear();
  Leave(9);
  EXPECT_TRUE(toasts.empty());
  EXPECT_TRUE(Sent(3).empty());
}

TEST_F(HostTest, GiftsToAPlayerWhoCannotReceiveLandAtItsFeet) {
  Join(2);
  FindPlayer(2)->pos = {-5, 0, 7};
  Sent(2);
  // After the kick the record of player 2 is still there but its connection takes no more
  // messages. Give therefore has to use the record's position, or the item would be lost.
  net::Kick(2);
  worldItems.clear();
  Give(2, Brush);
  ASSERT_EQ(worldItems.size(), 1u);
  EXPECT_EQ(worldItems[0].id, Brush);
  EXPECT_FLOAT_EQ(worldItems[0].pos.x, -5);
  EXPECT_FLOAT_EQ(worldItems[0].pos.z, 7);
  EXPECT_TRUE(Sent(2).empty());
  P.pos = {3, 0, 4};
  Give(42, Gpu);  // no record at all: at the host's feet
  ASSERT_EQ(worldItems.size(), 2u);
  EXPECT_FLOAT_EQ(worldItems[1].pos.x, 3);
  // With an open connection the gift is one message and nothing else, for items and for energy
  // alike.
  Join(5);
  Sent(5);
  Give(5, Brush);
  EXPECT_EQ(Sent(5), std::vector<std::string>{GiveItemMessage(Brush)});
  GiveEnergy(5, 0.6f);
  EXPECT_EQ(Sent(5), std::vector<std::string>{GiveEnergyMessage(0.6f)});
}

TEST_F(HostTest, PowersAreSentOnlyWhenTheyChange) {
  Join(2);
  Sent(2);
  NetPlayer& np = *FindPlayer(2);
  // 0x1F is 31, and keeping the four power bits leaves 15. The second call then asks for what is
  // already set, so the two calls together queue one message.
  SetPowers(np, 0x1F);
  EXPECT_EQ(np.powers, 15);
  SetPowers(np, 15);
  EXPECT_EQ(Sent(2), std::vector<std::string>{PowersMessage(15)});
  EXPECT_EQ(LastToast(), "Вы выдали суперсилы игроку Гость");
  toasts.clear();
  // Going from 15 to Speed alone removes bits and adds none, so the toast speaks of taking powers
  // away. Adding Flight afterwards gains a bit and counts as a grant again.
  SetPowers(np, Power::Speed);
  EXPECT_EQ(Sent(2), std::vector<std::string>{PowersMessage(Power::Speed)});
  EXPECT_EQ(LastToast(), "Вы забрали суперсилы у игрока Гость");
  SetPowers(np, Power::Speed | Power::Flight);  // one gained: a grant
  EXPECT_EQ(LastToast(), "Вы выдали суперсилы игроку Гость");
}

TEST(SendTimers, RatesHoldAtEveryFrameRate) {
  // The first three rows cover ten seconds, for example 1440 frames at 144 a second, in which 200
  // player and 100 world messages are due. The last covers 333 * 0.03 = 9.99 seconds, just short
  // of the final send of each kind.
  struct { float dt; int frames; int players, worlds; } cases[] = {
    {1.0f / 144, 1440, 200, 100}, {1.0f / 60, 600, 200, 100}, {1.0f / 20, 200, 200, 100}, {0.03f, 333, 199, 99}};
  for (auto& c : cases) {
    float pt = 0, wt = 0;
    int players = 0, worlds = 0;
    for (int i = 0; i < c.frames; i++) {
      // SendDue adds 0 or 1, so a frame sends at most once per timer. The remainder has to stay in
      // the timer: if it were zeroed at each send, 0.03 second frames would send every 0.06
      // seconds, about 166 times instead of 199.
      players += SendDue(pt, c.dt, PLAYERS_PERIOD);
      worlds += SendDue(wt, c.dt, WORLD_PERIOD);
    }
    EXPECT_NEAR(players, c.players, 1) << c.dt;
    EXPECT_NEAR(worlds, c.worlds, 1) << c.dt;
  }
  // A long frame sends once and starts afresh rather than bursting to catch up.
  float t = 0;
  EXPECT_TRUE(SendDue(t, 0.5f, WORLD_PERIOD));
  // Half a second is five world periods. If the other four were kept, the 0.05 second frame below
  // would send as well.
  EXPECT_EQ(t, 0);
  EXPECT_FALSE(SendDue(t, 0.05f, WORLD_PERIOD));
}

TEST_F(HostTest, TheProbesResultIsAnnouncedOnce) {
  internetAnnounced = false;
  serverPort = 7777;
  // net::info is guarded by net::imu. The lambda gives the lock up on return, before NetUpdate
  // runs; keeping it longer could deadlock if the same thread took it again.
  auto publish = [](net::InternetInfo result) {
    std::lock_guard<std::mutex> lock(net::imu);
    net::info = result;
  };
  // A check still under way is not a result. The flag has to stay false here, or the real result
  // would never be announced.
  publish({(int)net::ProbeState::Checking, false, false, "", "", ""});
  NetUpdate(0.01f);
  EXPECT_TRUE(toasts.empty());
  EXPECT_FALSE(internetAnnounced);
  publish({(int)net::ProbeState::Done, false, false, "203.0.113.5", "", "192.168.1.20"});
  NetUpdate(0.01f);
  NetUpdate(0.01f);
  ASSERT_EQ(toasts.size(), 3u);
  EXPECT_EQ(toasts[0].text, "Адрес для друзей в интернете: 203.0.113.5:7777");
  EXPECT_EQ(toasts[1].text, "Роутер не открыл порт сам (выключен UPnP).");
  EXPECT_EQ(toasts[2].text, "Откройте TCP-порт 7777 на роутере для 192.168.1.20");
  EXPECT_TRUE(SameColor(toasts[2].color, toasts[1].color));
  EXPECT_TRUE(internetAnnounced);
  // No public address: no address line; one status line, no empty second one.
  toasts.clear();
  // The flag is what keeps a result from being shown twice, so it has to be lowered by hand for
  // the second one.
  internetAnnounced = false;
  publish({(int)net::ProbeState::Done, false, false, "", "", ""});
  NetUpdate(0.01f);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Не удалось узнать адрес. Есть ли интернет?");
  // HostTest::TearDown does not reset net::info, so the test puts an empty value back itself.
  publish({});
}

TEST_F(HostTest, LeavingEndsTheOnlineGame) {
  Join(2);
  // These get values other than their defaults first, so the checks below show that LeaveOnline
  // cleared them.
  myPowers = 3;
  helloSent = true;
  LeaveOnline();
  EXPECT_EQ(netMode, NetMode::Offline);
  EXPECT_TRUE(netPlayers.empty());
  EXPECT_TRUE(net::peers.empty());
  EXPECT_FALSE(helloSent);
  EXPECT_EQ(myPowers, 0);
  EXPECT_EQ(myId, 0);
}

namespace {
// bans.cfg is opened by a relative name, so each test works inside a temporary folder and has to
// leave it again at the end. No host is set up, since reading and writing the list needs none.
class BansFile : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    ASSERT_TRUE(work.Enter("bans"));
    dir = work.dir;
    bans.clear();
  }
  void TearDown() override {
    bans.clear();
    ASSERT_TRUE(work.Leave());
  }
  static void Write(const std::string& text) { WriteFile("bans.cfg", text); }
  static std::string Read() { return ReadFile("bans.cfg"); }
};
}  // namespace

TEST_F(BansFile, ReadingRules) {
  LoadBans();  // no file: no bans
  EXPECT_TRUE(bans.empty());
  // An entry already in memory has to disappear: loading replaces the list instead of adding to
  // it.
  bans.push_back({"stale", "", ""});
  // Token, address and their two tabs take 13 bytes, so the first piece of 511 holds 511 - 13 =
  // 498 of the 499 letters. The last x and "tail" form a second piece, which is skipped for having
  // no tabs.
  std::string longLine = "LONG\t1.1.1.1\t" + std::string(499, 'x') + "tail\n";  // 516 bytes
  // The first two tabs separate the fields and later ones belong to the name. Lines with fewer
  // than two are skipped, a carriage return at the end is removed, and the last line needs no
  // newline. Four of these six lines give a ban.
  Write("tok1\t\tname\twith tab\r\n"
        "only\tone tab\n"
        "no tabs\n"
        "\t10.0.0.1\tby address\r\n" +
        longLine + "tok3\t10.0.0.3\tlast");
  LoadBans();
  ASSERT_EQ(bans.size(), 4u);
  EXPECT_EQ(bans[0].token, "tok1");
  EXPECT_EQ(bans[0].ip, "");
  EXPECT_EQ(bans[0].name, "name\twith tab");
  EXPECT_EQ(bans[1].token, "");
  EXPECT_EQ(bans[1].ip, "10.0.0.1");
  EXPECT_EQ(bans[1].name, "by address");
  // A line longer than 511 bytes is read in pieces: the first holds the ban, the rest has no tabs.
  EXPECT_EQ(bans[2].token, "LONG");
  EXPECT_EQ(bans[2].name, std::string(498, 'x'));
  EXPECT_EQ(bans[3].name, "last");
}

TEST_F(BansFile, WrittenAndReadBackAfterARestart) {
  bans = {{"A1", "10.0.0.1", "Петя"}, {"B2", "", "Вася"}};
  SaveBans();
  EXPECT_EQ(Read(), "A1\t10.0.0.1\tПетя\nB2\t\tВася\n");
  EXPECT_FALSE(std::filesystem::exists("bans.cfg.tmp"));
  bans.clear();
  LoadBans();
  ASSERT_EQ(bans.size(), 2u);
  EXPECT_EQ(bans[1].token, "B2");
  EXPECT_EQ(bans[1].name, "Вася");
  // The second save is shorter than the first, so leftovers of the old text would show up in the
  // comparison.
  bans.erase(bans.begin());
  SaveBans();
  EXPECT_EQ(Read(), "B2\t\tВася\n");
#ifndef _WIN32
  // A folder that cannot be written keeps the old file.
  ASSERT_EQ(chmod(".", 0500), 0);
  // With an empty list a save that got through would leave an empty file, so finding the old line
  // shows that the failed save did not touch it.
  bans.clear();
  SaveBans();
  // Access is given back before the checks, so that the folder can be used and cleaned up even
  // when one of them fails.
  chmod(".", 0700);
  // File permissions do not stop root, so under that user the save may succeed and the old line
  // cannot be expected.
  if (getuid() != 0) {
    EXPECT_EQ(Read(), "B2\t\tВася\n");
  }
#endif
}

// The admin's rules over joined players, in a folder of their own for bans.cfg.
namespace {
// Banning and lifting a ban write bans.cfg at once, so these tests must not run in the folder the
// test program was started from.
class AdminTest : public HostTest {
 protected:
  TempWorkDir work;
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_TRUE(work.Enter("admin"));
    LoadBans();
  }
  void TearDown() override {
    ASSERT_TRUE(work.Leave());
    // The confirm timers are globals. One left armed would turn the first click of a later test
    // into a confirmed one.
    kickConfirm = banConfirm = 0;
    HostTest::TearDown();
  }
  static std::string BansText() { return ReadFile("bans.cfg"); }
  // The first reject is searched for among all the frames, since other messages may be queued
  // around it. An empty result means that there was none.
  static std::string RejectText(const std::vector<std::string>& sent) {
    for (const std::string& m : sent)
      if (!m.empty() && m[0] == MsgKind::Reject) {
        Rd r(m, 1);
        return ReadReject(r);
      }
    return "";
  }
};
}  // namespace

TEST_F(AdminTest, GrantsSwitchOneBitOrEveryonesAndTellThePlayers) {
  Join(2, "Петя");
  Join(3, "Вася");
  Connect(4);  // connected, never joined: not listed, never granted
  ASSERT_EQ(ListedPlayers().size(), 2u);
  Sent(2);
  Sent(3);
  NetPlayer& a = *FindPlayer(2);
  // Writing the field directly queues no message, so the buffer below holds just what TogglePower
  // sent. The second argument of TogglePower is a bit position: 3 is Speed and 1 is Flight.
  a.powers = Power::Energy | Power::Speed;
  TogglePower(a, 3);  // a chip that is on switches off only its power
  EXPECT_EQ(a.powers, Power::Energy);
  EXPECT_EQ(Sent(2), std::vector<std::string>{PowersMessage(Power::Energy)});
  TogglePower(a, 1);
  EXPECT_EQ(a.powers, Power::Energy | Power::Flight);
  EXPECT_EQ(LastToast(), "Вы выдали суперсилы игроку Петя");
  Sent(2);
  SetPowersAll(15);
  EXPECT_EQ(Sent(2), std::vector<std::string>{PowersMessage(15)});
  EXPECT_EQ(Sent(3), std::vector<std::string>{PowersMessage(15)});
  EXPECT_TRUE(Sent(4).empty());
  EXPECT_EQ(FindPlayer(4)->powers, 0);
  SetPowersAll(0);
  EXPECT_EQ(FindPlayer(3)->powers, 0);
  EXPECT_EQ(Sent(3), std::vector<std::string>{PowersMessage(0)});
  EXPECT_EQ(LastToast(), "Вы забрали суперсилы у игрока Вася");
  // Not hosting: nobody is listed and nothing is sent.
  Sent(2);
  // The records and connections are still there. The mode alone has to stop listing, granting and
  // targeting.
  netMode = NetMode::Client;
  EXPECT_TRUE(ListedPlayers().empty());
  SetPowersAll(15);
  EXPECT_TRUE(Sent(2).empty());
  EXPECT_EQ(AdminTarget(2), nullptr);
}

TEST_F(AdminTest, KickAndBanNeedASecondClickWithinThreeSeconds) {
  // The timer is the whole state of a button. A click at zero sets it and returns false; a click
  // while it runs returns true and puts it back to zero, so a third click has to arm again.
  float t = 0;
  EXPECT_FALSE(ConfirmClick(t));  // the first click only arms
  EXPECT_EQ(t, CONFIRM_SECONDS);
  TickConfirm(t, 2.5f);
  EXPECT_TRUE(ConfirmClick(t));
  EXPECT_EQ(t, 0);
  EXPECT_FALSE(ConfirmClick(t));
  // 80 steps of 0.05 make four seconds, one more than the limit. The timer has to stop at exactly
  // 0 and not run below it.
  for (int i = 0; i < 80; i++) TickConfirm(t, 0.05f);  // four seconds later
  EXPECT_EQ(t, 0);
  EXPECT_FALSE(ConfirmClick(t));  // arms again
  // Opening any player's panel disarms both, so an armed ban never hits the next player.
  kickConfirm = 2;
  banConfirm = 2;
  OpenPlayerPanel(7);
  EXPECT_EQ(kickConfirm, 0);
  EXPECT_EQ(banConfirm, 0);
  EXPECT_EQ(selectedPlayer, 7);
  EXPECT_EQ(screen, Screen::PlayerPanel);
}

TEST_F(AdminTest, AKickedPlayerIsToldAndStaysListedUntilItsConnectionEnds) {
  Join(2, "Петя");
  Join(3, "Вася");
  Sent(2);
  Sent(3);
  EXPECT_FALSE(KickPlayer(9));
  ASSERT_TRUE(KickPlayer(2));
  EXPECT_EQ(RejectText(Sent(2)), "Админ выгнал вас с сервера");
  EXPECT_TRUE(net::peers[2].closing);
  EXPECT_EQ(LastToast(), "Петя выгнан с сервера");
  // The kick marks the connection as closing and leaves the record joined. The record goes, and
  // the others are told, when the Disconnected event arrives.
  ASSERT_NE(FindPlayer(2), nullptr);
  EXPECT_TRUE(FindPlayer(2)->joined);
  NotifyAll("новость", MSG_INFO);
  EXPECT_TRUE(Sent(2).empty());  // a closing connection gets nothing more
  Leave(2);
  EXPECT_EQ(FindPlayer(2), nullptr);
  std::vector<std::string> toVasya = Sent(3);
  ASSERT_FALSE(toVasya.empty());
  EXPECT_EQ(NoticeText(toVasya.back()), "Петя вышел из игры");
  EXPECT_TRUE(bans.empty());  // a kick is not a ban
  // The id can be used again because Leave erased the old peer, so the new entry does not inherit
  // its closing flag.
  Connect(2);
  Data(2, HelloMessage(GoodHello()));
  EXPECT_TRUE(FindPlayer(2)->joined);
}

TEST_F(AdminTest, ABanHoldsAcrossRejoinsAndRestartsUntilLifted) {
  Join(2, "Петя");
  Join(3, "Вася");
  Sent(2);
  Sent(3);
  ASSERT_TRUE(BanPlayer(2));
  EXPECT_EQ(RejectText(Sent(2)), "Админ забанил вас на этом сервере");
  EXPECT_TRUE(net::peers[2].closing);
  EXPECT_EQ(LastToast(), "Петя забанен админом");
  EXPECT_EQ(NoticeText(Sent(3).back()), "Петя забанен админом");
  // A line is token, address and name with tabs between them. The 2 belongs to the token, added
  // there by Join.
  std::string line = std::string(TOKEN) + "2\t10.0.0.9\tПетя\n";
  EXPECT_EQ(BansText(), line);
  BanPlayer(2);  // again before its connection ended: still one ban
  EXPECT_EQ(bans.size(), 1u);
  EXPECT_EQ(BansText(), line);
  Leave(2);
  // After a restart the file still refuses it, from another address too.
  LoadBans();
  Connect(5, "10.0.0.55");
  Hello h = GoodHello("Петя");
  // This rebuilds the token that Join gave to connection 2. Join(5) would end it in a 5, and with
  // a new address as well the ban would not match.
  h.token += "2";
  Data(5, HelloMessage(h));
  EXPECT_EQ(RejectText(Sent(5)), "Вы забанены на этом сервере");
  EXPECT_FALSE(FindPlayer(5)->joined);
  // LiftBan takes a position in the list. With one ban, 1 is past the end and is refused without
  // changing anything.
  EXPECT_FALSE(LiftBan(1));
  ASSERT_TRUE(LiftBan(0));
  EXPECT_EQ(LastToast(), "Петя разбанен — снова может заходить");
  EXPECT_TRUE(bans.empty());
  EXPECT_EQ(BansText(), "");
  Connect(6, "10.0.0.55");
  Data(6, HelloMessage(h));
  EXPECT_TRUE(FindPlayer(6)->joined);
}

TEST_F(AdminTest, BansAreNotAddedTwice) {
  struct Case {
    const char* what;
    Ban add;
    bool added;
  };
  // A ban with a token is compared by token alone, one without a token by address, also against
  // the addresses of token bans. The cases share this list, so the two that are added raise it
  // from two entries to four.
  bans = {{"T1", "10.0.0.1", "a"}, {"", "10.0.0.2", "b"}};
  const Case cases[] = {
    {"same token, other address", {"T1", "10.9.9.9", "x"}, false},
    {"no token, same address", {"", "10.0.0.2", "x"}, false},
    {"no token, an address a token ban also holds", {"", "10.0.0.1", "x"}, false},
    {"new token, a known address", {"T2", "10.0.0.2", "x"}, true},
    {"no token, new address", {"", "10.0.0.3", "x"}, true},
  };
  for (const Case& c : cases) {
    size_t n = bans.size();
    EXPECT_EQ(AddBan(c.add), c.added) << c.what;
    EXPECT_EQ(bans.size(), n + (c.added ? 1 : 0)) << c.what;
  }
  // Lifting one keeps the others in their order.
  ASSERT_TRUE(LiftBan(1));
  ASSERT_EQ(bans.size(), 3u);
  EXPECT_EQ(bans[0].token, "T1");
  EXPECT_EQ(bans[1].token, "T2");
  EXPECT_EQ(bans[2].ip, "10.0.0.3");
}

TEST_F(AdminTest, CallGoToAndRefill) {
  Join(2, "Петя");
  Sent(2);
  NetPlayer& np = *FindPlayer(2);
  P.pos = {2, 0, 3};
  P.yaw = 3.14159265f / 2;  // facing +x
  // The player is put 1.5 in front of the host: 2 + 1.5 = 3.5 along x with z unchanged, and 0.05
  // above the floor.
  CallPlayer(np);
  std::vector<std::string> sent = Sent(2);
  ASSERT_EQ(sent.size(), 2u);
  Rd r(sent[0], 1);
  Vector3 at;
  ASSERT_EQ((unsigned char)sent[0][0], MsgKind::Teleport);
  ASSERT_TRUE(ReadTeleport(r, at));
  EXPECT_NEAR(at.x, 3.5f, 1e-4);
  EXPECT_NEAR(at.y, 0.05f, 1e-4);
  EXPECT_NEAR(at.z, 3, 1e-4);
  EXPECT_EQ(NoticeText(sent[1]), "Админ позвал вас к себе");
  EXPECT_EQ(LastToast(), "Петя теперь рядом с вами");

  np.pos = {10, 4, -5};
  np.yaw = 0;
  // Speed, fall and seat are set so that the jump has something to clear; otherwise the host would
  // slide on or still count as seated at the new place. Yaw 0 faces +z, so the host lands in front
  // of the player at -5 + 1.5 = -3.5.
  P.vel = {3, 0, 1};
  P.vy = -2;
  P.seat = 4;
  GoToPlayer(np);
  EXPECT_NEAR(P.pos.x, 10, 1e-4);
  EXPECT_NEAR(P.pos.y, 4, 1e-4);
  EXPECT_NEAR(P.pos.z, -3.5f, 1e-4);
  EXPECT_TRUE(P.vel.x == 0 && P.vel.z == 0 && P.vy == 0);
  EXPECT_EQ(P.seat, -1);
  EXPECT_EQ(LastToast(), "Вы переместились к игроку Петя");

  RefillPlayer(np);
  sent = Sent(2);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], GiveEnergyMessage(1));
  EXPECT_EQ(NoticeText(sent[1]), "Админ восстановил вам энергию!");
  EXPECT_EQ(LastToast(), "Энергия игрока Петя восстановлена");
}

TEST_F(AdminTest, TheOnlineListShowsEveryoneWithTheAdminMarked) {
  // Joining the entries into one string checks their order, names and admin marks at once. One's
  // own entry comes first and has a suffix of its own.
  auto names = [] {
    std::string s;
    for (const OnlineEntry& e : OnlineEntries()) s += (e.admin ? "[A]" : "") + e.name + "|";
    return s;
  };
  Join(2, "Петя");
  Connect(3);  // not joined yet: not shown
  EXPECT_EQ(names(), "[A]Админ (вы)|Петя|");
  EXPECT_EQ(NoPlayersLine(NetMode::Host), std::string("На сервере пока никого нет — позовите друзей!"));
  // A client: the host is marked by its state's admin bit, the client itself is not.
  netMode = NetMode::Client;
  // The records are rebuilt the way a client holds them, with the host as player 0.
  netPlayers.clear();
  NetPlayer host;
  host.id = 0;
  host.joined = true;
  host.name = "Хозяин";
  host.flags = PFlag::Admin;
  netPlayers.push_back(host);
  gName = "Гость";
  EXPECT_EQ(names(), "Гость (вы)|[A]Хозяин|");
  EXPECT_EQ(NoPlayersLine(NetMode::Client), std::string("Управлять игроками может только админ сервера"));
  netMode = NetMode::Offline;
  EXPECT_TRUE(OnlineEntries().empty());
}
