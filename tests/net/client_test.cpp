// The client side over real loopback sockets: joining, the connect state and its failures, and a
// host and a client of the transport in two processes.
#include <sys/wait.h>
#include "netfix.h"

using net::Event;

struct Client : NetTest {
  RawListener listener;
  // Starts the transport's connection to a raw listener and accepts it there.
  int ConnectToRaw() {
    port = FreePort();
    EXPECT_TRUE(listener.Listen(port));
    std::string error;
    EXPECT_TRUE(net::Connect("127.0.0.1", port, error)) << error;
    int fd = -1;
    for (int i = 0; i < 3000 && fd < 0; i++) {
      fd = listener.Accept();
      if (fd < 0) usleep(1000);
    }
    EXPECT_GE(fd, 0);
    return fd;
  }
};

TEST_F(Client, PendingConnectionIsNotPumpedThenFramesFlowBothWays) {
  RawPeer host(ConnectToRaw());
  raws.push_back(&host);
  net::SendServer("hello");  // queued while the connect is pending
  for (int i = 0; i < 50; i++) {
    PollOnce();
    usleep(500);
  }
  EXPECT_TRUE(host.got.empty());
  EXPECT_EQ(net::cstate, 0);
  ASSERT_TRUE(Spin([&] { return net::ConnectState() == 1; }));
  ASSERT_TRUE(Spin([&] { return host.Frames().size() == 1; }));
  EXPECT_EQ(host.Frames()[0], "hello");

  const std::vector<std::string> frames = {"one", "", Pattern(net::MAX_FRAME, 2), "two"};
  std::string bytes;
  for (const std::string& f : frames) bytes += Frame(f);
  host.Write(bytes.substr(0, 9));  // "one" whole, the next length cut
  for (int i = 0; i < 20; i++) PollOnce();
  EXPECT_EQ(DataOf(0).size(), 1u);
  host.Write(bytes.substr(9));
  ASSERT_TRUE(Spin([&] { return DataOf(0).size() == frames.size(); }));
  EXPECT_TRUE(DataOf(0) == frames);
  for (const Event& e : ev) EXPECT_EQ(e.peer, 0);

  host.Close();
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, 0) == 1; }));
  EXPECT_FALSE(net::isClient);
  EXPECT_EQ(net::ConnectState(), -1);
  net::SendServer("dropped");
  EXPECT_TRUE(net::server.out.empty());
}

TEST_F(Client, LengthAboveTheLimitEndsTheConnection) {
  RawPeer host(ConnectToRaw());
  raws.push_back(&host);
  ASSERT_TRUE(Spin([&] { return net::ConnectState() == 1; }));
  host.Write(Frame("kept") + U32(0xFFFFFFFFu) + "junk");
  ASSERT_TRUE(Spin([&] { return Count(Event::Disconnected, 0) == 1; }));
  EXPECT_EQ(DataOf(0), std::vector<std::string>{"kept"});
  EXPECT_EQ(net::ConnectState(), -1);
}

TEST_F(Client, ConnectFailingAtOnceGivesItsText) {
  struct Case {
    const char* host;
    const char* text;
  } cases[] = {
      {"", "Адрес сервера не найден"},
      {"127.255.255.255", "Не удалось подключиться"},  // a broadcast address: refused by the stack
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(net::Connect(c.host, FreePort(), error)) << c.host;
    EXPECT_EQ(error, c.text) << c.host;
    EXPECT_FALSE(net::isClient);
    EXPECT_EQ(net::ConnectState(), -1);
  }
}

// Nobody listens: whether the system refuses before connect returns or a moment later, the caller
// sees a started attempt that then fails.
TEST_F(Client, NobodyListeningFailsThroughTheConnectState) {
  std::string error;
  ASSERT_TRUE(net::Connect("127.0.0.1", FreePort(), error)) << error;
  EXPECT_TRUE(net::isClient);
  ASSERT_TRUE(Spin([&] { return net::ConnectState() != 0; }, 2000));
  EXPECT_EQ(net::ConnectState(), -1);
  EXPECT_TRUE(ev.empty());
}

// A listener whose accept queue is full drops new handshakes, so the attempt never completes.
TEST_F(Client, ConnectTimesOutAfterSevenSecondsAndStaysFailed) {
  port = FreePort();
  ASSERT_TRUE(listener.Listen(port, 0));
  std::vector<int> fillers;
  for (int i = 0; i < 3; i++) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    fcntl(fd, F_SETFL, O_NONBLOCK);
    sockaddr_in a = Loopback(port);
    connect(fd, (sockaddr*)&a, sizeof a);
    fillers.push_back(fd);
    usleep(50000);
  }
  std::string error;
  ASSERT_TRUE(net::Connect("127.0.0.1", port, error)) << error;
  std::uint64_t start = net::MonoMs();
  int state = 0;
  for (int i = 0; i < 10000 && state == 0; i++) {
    state = net::ConnectState();
    if (state == 0) usleep(1000);
  }
  EXPECT_EQ(state, -1);
  EXPECT_GE(net::MonoMs() - start, net::CONNECT_TIMEOUT_MS);
  for (int fd; (fd = listener.Accept()) >= 0;) close(fd);
  for (int i = 0; i < 20; i++) {
    EXPECT_EQ(net::ConnectState(), -1);
    PollOnce();
  }
  EXPECT_TRUE(ev.empty());
  for (int fd : fillers) close(fd);
}

static std::string Numbered(char tag, int i, std::size_t n) {
  std::string s(1, tag);
  s += std::to_string(i);
  s += Pattern(n, i);
  return s;
}

// The joining side in its own process: the transport is one host or one client per process.
static int JoinAndEcho(int port) {
  std::string error;
  if (!net::Connect("localhost", port, error)) return 10;
  int state = 0;
  for (int i = 0; i < 5000 && (state = net::ConnectState()) == 0; i++) usleep(1000);
  if (state != 1) return 11;
  // The host speaks first, as the game's welcome does: until then a stranger's frames are bounded.
  std::vector<std::string> got;
  bool welcomed = false;
  for (int i = 0; i < 10000 && got.size() < 100; i++) {
    for (const Event& e : net::Poll()) {
      if (e.type != Event::Data || e.peer != 0) return 12;
      if (welcomed) {
        got.push_back(e.data);
        continue;
      }
      if (e.data != "welcome") return 14;
      welcomed = true;
      for (int k = 0; k < 100; k++) net::SendServer(Numbered('c', k, k * 97));
    }
    usleep(1000);
  }
  for (int i = 0; i < 100; i++)
    if (i >= (int)got.size() || got[i] != Numbered('h', i, i * 211)) return 13;
  net::Shutdown();
  return 0;
}

TEST_F(NetTest, HostAndJoinInTwoProcesses) {
  StartHost();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(JoinAndEcho(port));
  int id = -1;
  bool received = Spin([&] {
    for (const Event& e : ev)
      if (e.type == Event::Connected && id < 0) {
        net::Admit(id = e.peer);
        net::Send(id, "welcome");
      }
    return id > 0 && DataOf(id).size() >= 100;
  }, 10000);
  EXPECT_TRUE(received);
  std::vector<std::string> got = DataOf(id);
  for (int i = 0; i < 100 && i < (int)got.size(); i++)
    EXPECT_EQ(got[i], Numbered('c', i, i * 97)) << i;
  EXPECT_EQ(net::PeerIp(id), "127.0.0.1");
  for (int i = 0; i < 100; i++) net::Send(id, Numbered('h', i, i * 211));
  EXPECT_TRUE(Spin([&] { return Count(Event::Disconnected, id) == 1; }, 10000));
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
