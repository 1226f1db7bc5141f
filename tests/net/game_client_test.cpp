// The game's client against the game's host over loopback: the host is a child process that
// creates its server as the host form does and runs the real driver, the client this process
// joining as the join form does; joining, following, acting and the refusal of a wrong password.
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "netfix.h"
#include "core/actions.h"
#include "core/items.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "multiplayer/protocol.h"

namespace {

constexpr float DT = 1.0f / 144;

struct GameClient : ::testing::Test {
  pid_t host = -1;
  int stopPipe = -1;  // closing it ends the host
  int port = 0;
  std::string dir;
  char old[4096];

  void SetUp() override {
    // Both games keep their files (host_key.cfg, player.cfg) in a folder of their own.
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    char tmpl[] = "/tmp/kv-client-XXXXXX";
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    port = FreePort();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    host = fork();
    ASSERT_GE(host, 0);
    if (host == 0) {
      close(fds[1]);
      _exit(RunHost(fds[0], port));
    }
    close(fds[0]);
    stopPipe = fds[1];
    netMode = NetMode::Offline;
    netPlayers.clear();
    ResetWorld();
    ResetLocal();
    toasts.clear();
    gName = "Гость";
    gSkin = 5;
    gToken = "CLIENT-TOKEN-1";
    screen = Screen::MainMenu;
    netError.clear();
  }
  void TearDown() override {
    LeaveOnline();
    StopHost();
    fJoinPass.text.clear();
    ASSERT_EQ(chdir(old), 0);
    std::filesystem::remove_all(dir);
  }
  void StopHost() {
    if (stopPipe >= 0) close(stopPipe);
    stopPipe = -1;
    if (host > 0) {
      int st = 0;
      waitpid(host, &st, 0);
      EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    }
    host = -1;
  }
  // The host's game: created through the form's action on a fresh folder's default key, then
  // frames of the real driver until the parent closes the pipe.
  static int RunHost(int stop, int port) {
    fcntl(stop, F_SETFL, O_NONBLOCK);
    gName = "Хозяин";
    if (!CreateServer(LoadHostKey(), "secret", std::to_string(port))) return 3;
    if (netMode != NetMode::Host || !superOn || screen != Screen::Playing || serverPort != port) return 4;
    if (toasts.empty() || toasts[0].text != "Сервер создан! Вы — админ (красная кнопка B — суперсилы)") return 5;
    for (int i = 0; i < 200000; i++) {
      NetUpdate(DT);
      char b;
      if (read(stop, &b, 1) == 0) break;
      usleep(300);
    }
    LeaveOnline();
    return 0;
  }
  // The join form's action, the port typed after the address.
  bool Join(const std::string& password) {
    fJoinPass.text = password;
    joinIp = "127.0.0.1:" + std::to_string(port);
    joinPort = "7777";
    return JoinServer(joinIp, joinPort);
  }
  std::string joinIp, joinPort;
  static bool Frames(const std::function<bool()>& done, int maxFrames = 4000) {
    for (int i = 0; i < maxFrames; i++) {
      NetUpdate(DT);
      if (done()) return true;
      usleep(300);
    }
    return false;
  }
  static bool Toasted(const std::string& text) {
    for (const ToastEntry& t : toasts)
      if (t.text == text) return true;
    return false;
  }
};

TEST_F(GameClient, JoinsFollowsTheHostAndSharesTheWorld) {
  // The host needs a moment to listen: the join is retried within the test's frames.
  ASSERT_TRUE(Frames([&] {
    if (screen != Screen::Connecting && netMode == NetMode::Offline) Join("secret");
    return screen == Screen::Playing;
  }));
  EXPECT_GT(myId, 0);
  EXPECT_EQ(joinIp, "127.0.0.1");
  EXPECT_EQ(joinPort, std::to_string(port));
  std::ifstream profile("player.cfg");
  std::stringstream text;
  text << profile.rdbuf();
  EXPECT_NE(text.str().find("\n127.0.0.1\n"), std::string::npos);  // the address is kept
  EXPECT_TRUE(Toasted("Вы подключились к серверу! Привет, Гость"));
  ASSERT_TRUE(Frames([&] { return Toasted("Гость присоединился к игре!"); }));
  ASSERT_TRUE(Frames([&] { return FindPlayer(0) != nullptr; }));
  EXPECT_EQ(FindPlayer(0)->name, "Хозяин");
  EXPECT_EQ(FindPlayer(myId), nullptr);  // never itself

  // An unscrewed screw reaches the host, and its snapshot brings it back.
  ASSERT_TRUE(comps[0].fast[1].screwed);
  Wr un = ActionOf(ActionKind::Unscrew);
  un.u8(0);
  un.u8(1);
  net::SendServer(ActionMessage(un));
  ASSERT_TRUE(Frames([&] { return !comps[0].fast[1].screwed; }));

  // The host goes away: back to the menu with a fresh world.
  StopHost();
  ASSERT_TRUE(Frames([&] { return screen == Screen::MainMenu; }));
  EXPECT_EQ(netMode, NetMode::Offline);
  EXPECT_TRUE(Toasted("Соединение с сервером потеряно"));
  EXPECT_TRUE(comps[0].fast[1].screwed);
}

TEST_F(GameClient, AWrongPasswordIsRefusedWithTheHostsText) {
  ASSERT_TRUE(Frames([&] {
    if (netError == "Неверный пароль сервера") return true;
    if (screen != Screen::Connecting && netMode == NetMode::Offline) Join("wrong");
    return false;
  }));
  EXPECT_EQ(screen, Screen::JoinSetup);
  EXPECT_EQ(netMode, NetMode::Offline);
  EXPECT_EQ(myId, 0);
}

}  // namespace
