// The client's side of the online game against a scripted host on the other end of a socket
// pair: the hello, the connect limit, the welcome, refusals and lost connections, and each
// message from the host applied to a fixture world.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include "core/actions.h"
#include "core/settings.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "multiplayer/protocol.h"
#include "multiplayer/world.h"
#include "rules_fixture.h"

namespace {

// The client under test holds one end of a socket pair as net::server and the test plays the host
// on the other. HostSends followed by ClientFrame takes a message through the socket, the framing
// and the poll. Event hands it straight to ClientEvent, for tests that care only about the
// handler.
class ClientTest : public RulesTest {
 protected:
  // -1 means there is nothing to close. A test that closes this end itself must set it back to -1,
  // or TearDown would close the descriptor a second time.
  int hostEnd = -1;
  void SetUp() override {
    RulesTest::SetUp();
    int sv[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, sv), 0);
    // Both ends are non-blocking: Received reads until the socket is empty, and on a blocking
    // socket that last read would hang the test.
    fcntl(sv[0], F_SETFL, O_NONBLOCK);
    fcntl(sv[1], F_SETFL, O_NONBLOCK);
    net::Close();
    net::server.sock = sv[0];
    net::isClient = true;
    net::cstate = 1;
    hostEnd = sv[1];
    netMode = NetMode::Client;
    screen = Screen::Connecting;
    gName = "Гость";
    gSkin = 3;
    gToken = "TOKEN-42";
    // The flag and both timers are globals that outlive a test. With helloSent left true, the next
    // test's first ClientFrame would send no hello.
    helloSent = false;
    connectTimer = 0;
    sendPT = 0;
    netError.clear();
  }
  void TearDown() override {
    net::Close();
    if (hostEnd >= 0) close(hostEnd);
    netMode = NetMode::Offline;
    myId = 0;
    myPowers = 0;
    netError.clear();
    RulesTest::TearDown();
  }
  // Frames the host sends; they arrive with the client's next poll.
  void HostSends(const std::string& msg) {
    // A frame is a four-byte length, lowest byte first, and then the message: 300 bytes (0x12C)
    // are announced as 2C 01 00 00.
    std::string frame;
    for (int i = 0; i < 4; i++) frame += (char)((msg.size() >> (8 * i)) & 0xFF);
    frame += msg;
    ASSERT_EQ(write(hostEnd, frame.data(), frame.size()), (ssize_t)frame.size());
  }
  // What the client has sent so far, cut into frames.
  std::vector<std::string> Received() {
    std::string in;
    char buf[4096];
    // Reading drains the socket, so a second call returns only what was sent after the first. Some
    // tests call it just to throw the hello away.
    for (ssize_t n; (n = read(hostEnd, buf, sizeof buf)) > 0;) in.append(buf, n);
    std::vector<std::string> list;
    size_t at = 0;
    while (in.size() - at >= 4) {
      size_t n = 0;
      // The cast to unsigned char matters: a length byte of 0x80 or more would otherwise be
      // sign-extended and spoil the sum.
      for (int i = 0; i < 4; i++) n |= (size_t)(unsigned char)in[at + i] << (8 * i);
      list.push_back(in.substr(at + 4, n));
      at += 4 + n;
    }
    return list;
  }
  static int Count(const std::vector<std::string>& msgs, int kind) {
    int n = 0;
    for (const std::string& m : msgs) n += !m.empty() && (unsigned char)m[0] == kind;
    return n;
  }
  static bool Carried(int id) {
    for (const Slot& s : inv)
      if (s.id == id) return true;
    return false;
  }
  // The result of ClientEvent is dropped here. Nothing is polled either, so a reply the handler
  // queues stays in the client until the test calls net::Poll or ClientFrame.
  static void Event(const std::string& msg) { ClientEvent({net::Event::Data, 0, msg}); }
  static std::vector<std::string> ToastTexts() {
    std::vector<std::string> t;
    for (const ToastEntry& e : toasts) t.push_back(e.text);
    return t;
  }
};

TEST_F(ClientTest, HelloOnceThenWelcomeSnapshotAndNoticeInOneFrame) {
  fJoinPass.text = "secret";
  // The second frame is there to show that the hello is not repeated while the client waits for
  // its welcome.
  ClientFrame(1.0f / 60);
  ClientFrame(1.0f / 60);
  std::vector<std::string> sent = Received();
  ASSERT_EQ(sent.size(), 1u);  // one hello, and no state before the welcome
  ASSERT_EQ((unsigned char)sent[0][0], MsgKind::Hello);
  // Reading starts at 1, past the kind byte checked above.
  Rd r(sent[0], 1);
  Hello h;
  ASSERT_TRUE(ReadHello(r, h));
  EXPECT_EQ(h.version, PROTOCOL_VERSION);
  EXPECT_EQ(h.name, "Гость");
  EXPECT_EQ(h.skin, 3);
  EXPECT_EQ(h.password, "secret");
  EXPECT_EQ(h.token, "TOKEN-42");

  // The snapshot is taken with this fastener's screwed flag false, and the flag is then set back
  // to true. When it reads false after ClientFrame, only the host's message can have changed it.
  comps[0].fast[0].screwed = false;  // the host's world says it is in
  std::string world = WorldMsg();
  comps[0].fast[0].screwed = true;
  // All three messages wait in the socket before a single ClientFrame, which must handle them in
  // order: the snapshot and the notice are meant for a client already welcomed.
  HostSends(WelcomeMessage(5));
  HostSends(world);
  HostSends(NoticeMessage("Гость присоединился к игре!", Color{140, 220, 255, 255}));
  // At twenty states a second the interval is 0.05 s, and 0.049 + 0.0167 goes past it within this
  // one frame.
  sendPT = 0.049f;  // the first state may leave in the welcome's frame
  ClientFrame(1.0f / 60);
  EXPECT_EQ(myId, 5);
  EXPECT_EQ(screen, Screen::Playing);
  EXPECT_FALSE(comps[0].fast[0].screwed);
  EXPECT_EQ(ToastTexts(), (std::vector<std::string>{"Вы подключились к серверу! Привет, Гость",
                                                     "Гость присоединился к игре!"}));
  EXPECT_EQ(P.pos.x, 13 + 1.3f * 1);  // the spawn spot of id 5
  // Queued now, it leaves with the next poll.
  ASSERT_GE(net::server.out.size(), 5u);
  // The queue holds framed bytes: 0 to 3 are the length, so the message kind is at index 4 and at
  // least five bytes must be there.
  EXPECT_EQ((unsigned char)net::server.out[4], MsgKind::State);
  // SetUp does not reset this global field, so the password would otherwise turn up in the hello
  // of later tests.
  fJoinPass.text.clear();
}

TEST_F(ClientTest, StatesGoOutTwentyTimesASecondAfterTheWelcome) {
  ClientFrame(1.0f / 60);
  HostSends(WelcomeMessage(1));
  // Takes the hello out of the socket, so that the count below starts clean.
  Received();
  // 144 frames of 1/144 s make one second, so about 20 states are due. One more or less is
  // accepted, since the rounding of the timer and the wait for the next poll can move a state
  // across the edge.
  for (int i = 0; i < 144; i++) ClientFrame(1.0f / 144);
  int n = Count(Received(), MsgKind::State);
  EXPECT_GE(n, 19);
  EXPECT_LE(n, 21);
}

TEST_F(ClientTest, ARefusalEndsTheFrameAndShowsItsReason) {
  ClientFrame(1.0f / 60);
  HostSends(RejectMessage("Неверный пароль сервера"));
  // These two arrive in the same poll as the refusal. If the client went on after it, myId would
  // become 3 and the notice would show as a toast.
  HostSends(WelcomeMessage(3));
  HostSends(NoticeMessage("не для нас", Color{1, 2, 3, 255}));
  ClientFrame(1.0f / 60);
  EXPECT_EQ(netError, "Неверный пароль сервера");
  EXPECT_EQ(screen, Screen::JoinSetup);
  EXPECT_EQ(netMode, NetMode::Offline);
  EXPECT_EQ(myId, 0);
  EXPECT_TRUE(toasts.empty());
}

TEST_F(ClientTest, ARefusalDuringTheGameLeavesForTheMenu) {
  screen = Screen::Playing;
  // A marker: the slot is empty afterwards only if leaving has reset the local player.
  Hold(3, Gpu);
  Event(RejectMessage("Вас выгнали с сервера"));
  EXPECT_EQ(screen, Screen::MainMenu);
  EXPECT_EQ(netMode, NetMode::Offline);
  EXPECT_EQ(inv[3].id, 0);  // a fresh local player
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0].text, "Вас выгнали с сервера");
  EXPECT_TRUE(SameColor(toasts[0].color, Color{255, 120, 100, 255}));
}

TEST_F(ClientTest, ALostConnection) {
  struct Case {
    Screen at;
    const char* error;
    Screen to;
    const char* errorAfter;
    const char* toast;  // null: none
  };
  // While connecting, the reason stays in netError for the join screen, and one already stored by
  // a refusal wins over the general text. In the game it moves to a toast over the main menu and
  // netError is emptied.
  const Case cases[] = {
      {Screen::Connecting, "", Screen::JoinSetup, "Сервер закрыл соединение", nullptr},
      {Screen::Connecting, "Неверный пароль сервера", Screen::JoinSetup, "Неверный пароль сервера", nullptr},
      {Screen::Playing, "", Screen::MainMenu, "", "Соединение с сервером потеряно"},
      {Screen::Desk, "Сервер закрыт", Screen::MainMenu, "", "Сервер закрыт"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast ? c.toast : c.errorAfter);
    // The previous row ended offline, so the mode has to be set again for each one.
    netMode = NetMode::Client;
    screen = c.at;
    netError = c.error;
    toasts.clear();
    EXPECT_FALSE(ClientEvent({net::Event::Disconnected, 0, {}}));
    EXPECT_EQ(screen, c.to);
    EXPECT_EQ(netError, c.errorAfter);
    EXPECT_EQ(netMode, NetMode::Offline);
    if (c.toast) {
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts[0].text, c.toast);
      EXPECT_TRUE(SameColor(toasts[0].color, Color{255, 120, 100, 255}));
    } else {
      EXPECT_TRUE(toasts.empty());
    }
  }
}

// Why the game ended stays up its whole 4.5 s: the solo start or the welcome of a new join that
// follows within that time resets the local player, and takes every other toast.
TEST_F(ClientTest, TheReasonForLeavingOutlivesTheNextReset) {
  struct Case {
    bool kicked;  // else the connection was lost
    bool rejoin;  // else a solo start
    const char* reason;
  };
  // Both ways of losing the game are paired with both resets that may follow, because each pair
  // takes its own path through the toast list.
  const Case cases[] = {
      {true, false, "Админ выгнал вас с сервера"},
      {true, true, "Админ выгнал вас с сервера"},
      {false, false, "Соединение с сервером потеряно"},
      {false, true, "Соединение с сервером потеряно"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason) + (c.rejoin ? ", rejoined" : ", solo start"));
    netMode = NetMode::Client;
    screen = Screen::Playing;
    toasts.clear();
    if (c.kicked)
      Event(RejectMessage(c.reason));
    else
      ClientEvent({net::Event::Disconnected, 0, {}});
    ASSERT_EQ(screen, Screen::MainMenu);
    // The reason is now 1 s old and the next toast is brand new. The reset must still keep the
    // older one, so toasts cannot be picked by age.
    TickToasts(1.0f);
    Toast("Кружка пустая", Color{1, 2, 3, 255});
    if (c.rejoin)
      Event(WelcomeMessage(2));
    else
      ResetLocal();
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts[0].text, c.reason);
    EXPECT_EQ(toasts.size(), c.rejoin ? 2u : 1u);  // a rejoin greets, the older toast is gone
    // 1.0 + 34 * 0.1 = 4.4 s, just short of the 4.5 s limit; the 0.11 s that follows makes 4.51
    // and ends it.
    for (int i = 0; i < 34; i++) TickToasts(0.1f);  // 4.4 s in all
    ASSERT_FALSE(toasts.empty());
    EXPECT_EQ(toasts[0].text, c.reason);
    TickToasts(0.11f);
    // After a rejoin the greeting may still be showing, so the list need not be empty; only the
    // reason must be gone from its front.
    EXPECT_TRUE(toasts.empty() || toasts[0].text != c.reason);
  }
}

TEST_F(ClientTest, TheHostClosingIsSeenByThePoll) {
  ClientFrame(1.0f / 60);
  close(hostEnd);
  hostEnd = -1;
  ClientFrame(1.0f / 60);
  EXPECT_EQ(screen, Screen::JoinSetup);
  EXPECT_EQ(netError, "Сервер закрыл соединение");
}

TEST_F(ClientTest, TenSecondsWithoutAWelcomeGiveUp) {
  const std::string text = "Не удалось подключиться. Проверьте IP-адрес, порт и что сервер запущен";
  // 99 steps make 9.9 s and the next one 9.95, still under the limit; the last reaches 10.05. No
  // step lands on 10 itself, where the rounding of the sum would decide the result.
  for (int i = 0; i < 99; i++) ClientFrame(0.1f);
  EXPECT_EQ(screen, Screen::Connecting);
  ClientFrame(0.05f);
  ClientFrame(0.1f);
  EXPECT_EQ(screen, Screen::JoinSetup);
  EXPECT_EQ(netError, text);
  EXPECT_EQ(netMode, NetMode::Offline);

  // A connection that failed gives up at once.
  netError.clear();
  // Giving up took the client offline and back to the join screen, so both are restored before the
  // second case.
  netMode = NetMode::Client;
  screen = Screen::Connecting;
  net::isClient = false;
  ClientFrame(1.0f / 60);
  EXPECT_EQ(screen, Screen::JoinSetup);
  EXPECT_EQ(netError, text);
}

TEST_F(ClientTest, GivenItems) {
  screen = Screen::Playing;
  // Only the kind byte, with no item id after it.
  std::string cut(1, (char)MsgKind::GiveItem);
  for (const std::string& m : {GiveItemMessage(0), GiveItemMessage(23), cut}) Event(m);
  // Starts at 1 because id 0 marks an empty slot, which Carried would find at once.
  for (int id = 1; id < ITEM_COUNT; id++) EXPECT_FALSE(Carried(id));
  Event(GiveItemMessage(Cpu));
  EXPECT_TRUE(Carried(Cpu));
  EXPECT_TRUE(Received().empty());

  // A full inventory: the host is asked to put it at our feet.
  for (int k = 0; k < INV_SLOTS; k++) inv[k] = Slot{Screwdriver, 1, 1.0f};
  P.pos = {4, 0, 3};
  Event(GiveItemMessage(Gpu));
  // Event does not poll, so the queued request has to be pushed into the socket by hand.
  net::Poll();
  std::vector<std::string> sent = Received();
  ASSERT_EQ(sent.size(), 1u);
  Rd r(sent[0], 0);
  EXPECT_EQ(r.u8(), MsgKind::Action);
  EXPECT_EQ(r.u8(), ActionKind::Drop);
  EXPECT_EQ(r.u8(), Gpu);
  EXPECT_FALSE(Carried(Gpu));
}

TEST_F(ClientTest, GivenEnergyIsCappedAndBadAmountsAddNothing) {
  screen = Screen::Playing;
  P.energy = 0.5f;
  Event(GiveEnergyMessage(0.2f));
  EXPECT_FLOAT_EQ(P.energy, 0.7f);
  // A NaN that got into the energy would stay, since every later sum with it is NaN too. The
  // message after it has a kind byte and no amount.
  Event(GiveEnergyMessage(NAN));
  Event(std::string(1, (char)MsgKind::GiveEnergy));
  EXPECT_FLOAT_EQ(P.energy, 0.7f);
  Event(GiveEnergyMessage(5));
  EXPECT_FLOAT_EQ(P.energy, 1.0f);
  // A host's negative amount (found by fuzzing the whole frame) empties the bar, no further.
  Event(GiveEnergyMessage(-1.5e9f));
  EXPECT_FLOAT_EQ(P.energy, 0.0f);
}

TEST_F(ClientTest, PowersAreToldInOrderAndLosingFlightLands) {
  screen = Screen::Playing;
  Event(PowersMessage(Power::Flight));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Админ дал вам суперсилу: полёт! Два раза пробел"});
  P.flying = true;
  toasts.clear();
  Event(PowersMessage(0));
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Админ забрал часть суперсил"});
  EXPECT_FALSE(P.flying);
  EXPECT_EQ(myPowers, 0);

  toasts.clear();
  // All eight bits are set but only the low four are powers: 0xFF becomes 15, with one toast for
  // each of the four.
  Event(std::string{(char)MsgKind::Powers, (char)0xFF});
  EXPECT_EQ(myPowers, 15);
  EXPECT_EQ(ToastTexts(), (std::vector<std::string>{
                              "Админ дал вам суперсилу: бесконечная энергия!",
                              "Админ дал вам суперсилу: полёт! Два раза пробел",
                              "Админ дал вам суперсилу: скорость!",
                              "Админ дал вам все инструменты!",
                          }));
  EXPECT_TRUE(Carried(Screwdriver) && Carried(Multimeter));

  // Losing only the tools keeps flight on.
  P.flying = true;
  toasts.clear();
  Event(std::string(1, (char)MsgKind::Powers));  // no byte: everything taken
  EXPECT_EQ(myPowers, 0);
  EXPECT_FALSE(P.flying);
  Event(PowersMessage(Power::Flight | Power::Tools));
  P.flying = true;
  // A power is lost here, but not flight. Landing must follow from the flight bit itself and not
  // from the mere fact that something was taken.
  Event(PowersMessage(Power::Flight));
  EXPECT_TRUE(P.flying);
}

TEST_F(ClientTest, TeleportStandsUpAndLeavesTheDesk) {
  for (Screen at : {Screen::Playing, Screen::Desk}) {
    screen = at;
    P.seat = 4;
    P.vel = {2, 0, 1};
    P.vy = 3;
    Event(TeleportMessage({-5, 2, 7}));
    EXPECT_EQ(screen, Screen::Playing);
    EXPECT_EQ(P.pos.x, -5);
    EXPECT_EQ(P.pos.y, 2);
    EXPECT_EQ(P.pos.z, 7);
    // -1 is the value for not being seated. The speeds are cleared as well, or the old motion
    // would carry on from the new place.
    EXPECT_EQ(P.seat, -1);
    EXPECT_EQ(P.vel.x, 0);
    EXPECT_EQ(P.vy, 0);
  }
  // Without all three coordinates nothing moves.
  std::string cut = TeleportMessage({1, 1, 1});
  // One byte less leaves z incomplete while x and y can still be read. The old position and the
  // seat must survive, so the handler may change nothing until all three are in.
  cut.pop_back();
  P.seat = 2;
  Event(cut);
  EXPECT_EQ(P.pos.x, -5);
  EXPECT_EQ(P.seat, 2);
}

TEST_F(ClientTest, RestartResetsTheLocalPlayer) {
  screen = Screen::Playing;
  // The id outlives the restart and picks the spawn spot: id 6 stands two steps of 1.3 along x,
  // where id 5 stood one.
  myId = 6;
  Hold(4, Ram, 3);
  P.pos = {0, 5, 0};
  Event(std::string(1, (char)MsgKind::Restart));
  EXPECT_FALSE(Carried(Ram));
  EXPECT_TRUE(Carried(Tazler));
  EXPECT_EQ(P.pos.x, 13 + 1.3f * 2);
  EXPECT_EQ(ToastTexts(), std::vector<std::string>{"Админ начал игру заново"});
  // Unlike a refusal, a restart keeps the connection: only the local player starts afresh.
  EXPECT_EQ(netMode, NetMode::Client);
}

}  // namespace
