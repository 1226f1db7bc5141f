// The host key file, and the host and join forms' checks.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/peers.h"
#include "core/screen.h"
#include "multiplayer/hostjoin.h"
#include "net/transport.h"
#include "tempdir.h"

namespace {

class InTempDir : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    ASSERT_TRUE(work.Enter("hostkey"));
    dir = work.dir;
  }
  void TearDown() override {
    ASSERT_TRUE(work.Leave());
  }
  static void Write(const std::string& text) { WriteFile(HOST_KEY_FILE, text); }
  static std::string Read() { return ReadFile(HOST_KEY_FILE); }
};

using HostKeyFile = InTempDir;

TEST_F(HostKeyFile, AMissingFileIsCreatedWithTheDefault) {
  EXPECT_EQ(std::string(DEFAULT_HOST_KEY).size(), 4u);
  EXPECT_EQ(LoadHostKey(), DEFAULT_HOST_KEY);
  EXPECT_EQ(Read(), std::string(DEFAULT_HOST_KEY) + "\n");
  // An edited file counts at the next read.
  Write("новый ключ\n");
  EXPECT_EQ(LoadHostKey(), "новый ключ");
}

TEST_F(HostKeyFile, ReadingRules) {
  const std::string long127(127, 'k');
  struct Case {
    std::string file;
    std::string key;
  };
  const Case cases[] = {
      {"abc\r\n  \n", "abc"},           // the line end goes; the next line is not the key
      {"abc  \r\n", "abc"},             // trailing spaces go
      {"abc\t\n", "abc\t"},             // a tab stays
      {"  abc\n", "  abc"},             // leading spaces stay
      {"abc", "abc"},                   // no line end at all
      {"second\nline\n", "second"},     // only the first line
      {"\nkey on line two\n", ""},      // empty first line: the default
      {"   \r\n", ""},                  // nothing left after cutting: the default
      {long127 + "zzz\n", long127},     // at most 127 bytes
      {"", ""},                         // an empty file: the default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Write(c.file);
    EXPECT_EQ(LoadHostKey(), c.key.empty() ? std::string(DEFAULT_HOST_KEY) : c.key);
    EXPECT_EQ(Read(), c.file);  // never rewritten
  }
}

// Refused attempts stop before the transport: nothing is hosted or connected, the form stays.
using FormChecks = InTempDir;

TEST_F(FormChecks, CreateServerRefusals) {
  const std::string key = DEFAULT_HOST_KEY;
  struct Case {
    std::string master, password, port, error;
  };
  const Case cases[] = {
      {"", "", "", "Неверный пароль создателя сервера"},
      {key + " ", "pw", "7777", "Неверный пароль создателя сервера"},
      {key.substr(0, 3), "pw", "7777", "Неверный пароль создателя сервера"},
      {key, "", "abc", "Придумайте пароль, по которому друзья будут входить"},
      {key, "pw", "", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "0", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "1023", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "65536", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "abc", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "99999999999999999999", "Порт должен быть от 1024 до 65535"},
      {key, "pw", "4294975073", "Порт должен быть от 1024 до 65535"},  // 2^32 + 7777 must not wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.master + "|" + c.password + "|" + c.port);
    netError.clear();
    screen = Screen::HostSetup;
    EXPECT_FALSE(CreateServer(c.master, c.password, c.port));
    EXPECT_EQ(netError, c.error);
    EXPECT_EQ(screen, Screen::HostSetup);
    EXPECT_EQ(netMode, NetMode::Offline);
    EXPECT_EQ(net::listenSock, net::NO_SOCKET);
  }
  // An edited key counts at the next attempt.
  Write("другой\n");
  EXPECT_FALSE(CreateServer(key, "pw", "80"));
  EXPECT_EQ(netError, "Неверный пароль создателя сервера");
  EXPECT_FALSE(CreateServer("другой", "pw", "80"));
  EXPECT_EQ(netError, "Порт должен быть от 1024 до 65535");
}

TEST_F(FormChecks, JoinServerRefusals) {
  struct Case {
    std::string address, port;
    std::string addressAfter, portAfter, error;
  };
  const Case cases[] = {
      {"", "7777", "", "7777", "Введите IP-адрес сервера"},
      {"10.1.2.3:0", "7777", "10.1.2.3", "0", "Неверный порт"},  // split before the port check
      {"10.1.2.3:", "7777", "10.1.2.3", "", "Неверный порт"},
      {"10.1.2.3:65536", "7777", "10.1.2.3", "65536", "Неверный порт"},
      {"10.1.2.3:порт", "7777", "10.1.2.3", "порт", "Неверный порт"},
      {"fe80::1", "0", "fe80::1", "0", "Неверный порт"},  // two colons: left whole
      {"a:b:c", "abc", "a:b:c", "abc", "Неверный порт"},
      {"10.1.2.3", "99999999999999999999", "10.1.2.3", "99999999999999999999", "Неверный порт"},
      {"10.1.2.3", "4294967297", "10.1.2.3", "4294967297", "Неверный порт"},  // 2^32 + 1 must not wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address + "|" + c.port);
    netError.clear();
    screen = Screen::JoinSetup;
    std::string address = c.address, port = c.port;
    EXPECT_FALSE(JoinServer(address, port));
    EXPECT_EQ(address, c.addressAfter);
    EXPECT_EQ(port, c.portAfter);
    EXPECT_EQ(netError, c.error);
    EXPECT_EQ(screen, Screen::JoinSetup);
    EXPECT_EQ(netMode, NetMode::Offline);
    EXPECT_FALSE(net::isClient);
  }
}

}  // namespace
