// The host key file, and the host and join forms' checks.
#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "multiplayer/hostjoin.h"

namespace {

class InTempDir : public ::testing::Test {
 protected:
  std::string dir;
  char old[4096];
  void SetUp() override {
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    char tmpl[] = "/tmp/kv-hostkey-XXXXXX";
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old), 0);
    std::filesystem::remove_all(dir);
  }
  static void Write(const std::string& text) { std::ofstream(HOST_KEY_FILE, std::ios::binary) << text; }
  static std::string Read() {
    std::ifstream in(HOST_KEY_FILE, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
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

}  // namespace
