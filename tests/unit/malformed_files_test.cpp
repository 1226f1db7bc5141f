// settings.cfg, player.cfg, host_key.cfg and bans.cfg as a damaged disk or a careless hand leaves them: cut short,
// binary, enormous, a directory in the file's place, unreadable or unwritable, no final line
// feed. Each read keeps or sets the documented values and returns; bans.cfg never loses a ban.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include "core/settings.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"

namespace {
class Malformed : public ::testing::Test {
 protected:
  std::string dir;
  char old[4096];
  void SetUp() override {
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    char tmpl[] = "/tmp/kv-malformed-XXXXXX";
    dir = mkdtemp(tmpl);
    ASSERT_EQ(chdir(dir.c_str()), 0);
  }
  void TearDown() override {
    ASSERT_EQ(chdir(old), 0);
    std::system(("rm -rf " + dir).c_str());
  }
  static void Defaults() {
    gSet = GameSettings{};
    gSkin = 0;
    gName = "Прежний";
    lastIp = "127.0.0.1";
    gToken = "old-token-0123456789";
  }
  static std::string Read(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

void Put(const char* name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }

// A valid first line, then one line of 100 MB with no blank in it.
void Enormous(const char* name, const std::string& head) {
  std::ofstream out(name, std::ios::binary);
  out << head;
  std::string block(1 << 20, 'A');
  for (int i = 0; i < 100; i++) out << block;
}

const std::string BINARY = [] {
  std::string b("\x89PNG\r\n\x1a\n", 8);
  for (int i = 0; i < 256; i++) b += (char)i;
  return b;
}();

// Permission bits do not stop root: as root the checks run as the unprivileged user "nobody"
// (the effective id only, so root comes back afterwards).
struct AsNobody {
  bool ok = true;
  bool was = false;
  explicit AsNobody(const std::string& dir) {
    if (geteuid() != 0) return;
    was = true;
    ok = chmod(dir.c_str(), 0777) == 0 && seteuid(65534) == 0;
  }
  ~AsNobody() {
    if (was && geteuid() != 0) {
      EXPECT_EQ(seteuid(0), 0);
    }
  }
};
}  // namespace

TEST_F(Malformed, SettingsFile) {
  struct Row {
    const char* what;
    std::function<void()> make;
    float sens, fov;
    bool shadows;
  } rows[] = {
      {"cut inside a key", [] { Put("settings.cfg", "sens 0.7\nfov 90\nsha"); }, 0.7f, 90, true},
      {"cut after a key", [] { Put("settings.cfg", "sens 0.7\nshadows"); }, 0.7f, 75, true},
      {"binary", [] { Put("settings.cfg", BINARY); }, 0.4f, 75, true},
      {"100 MB line", [] { Enormous("settings.cfg", "fov 90\n"); }, 0.4f, 90, true},
      {"no final line feed", [] { Put("settings.cfg", "sens 0.7\nshadows 0"); }, 0.7f, 75, false},
      {"a directory", [] { ASSERT_EQ(mkdir("settings.cfg", 0755), 0); }, 0.4f, 75, true},
  };
  for (const Row& r : rows) {
    std::system("rm -rf settings.cfg");
    r.make();
    Defaults();
    LoadSettings();
    EXPECT_FLOAT_EQ(gSet.sens, r.sens) << r.what;
    EXPECT_FLOAT_EQ(gSet.fov, r.fov) << r.what;
    EXPECT_EQ(gSet.shadows, r.shadows) << r.what;
    EXPECT_FLOAT_EQ(gSet.bright, 1.0f) << r.what;
    EXPECT_TRUE(gSet.headBob) << r.what;
  }
}

TEST_F(Malformed, ProfileFile) {
  const std::string a255(255, 'A');
  struct Row {
    const char* what;
    std::function<void()> make;
    int skin;
    std::string name, ip, token;
  } rows[] = {
      // Missing lines keep what the statics held.
      {"cut inside the name", [] { Put("player.cfg", "3\nМас"); }, 3, "Мас", "127.0.0.1", "old-token-0123456789"},
      {"cut inside the skin", [] { Put("player.cfg", "6"); }, 6, "Прежний", "127.0.0.1", "old-token-0123456789"},
      // The third line starts with a NUL, so it reads empty; the fourth is bytes 11..255.
      {"binary", [] { Put("player.cfg", BINARY); }, 0, "\x1a", "127.0.0.1", BINARY.substr(8 + 11)},
      {"100 MB line", [] { Enormous("player.cfg", "5\n"); }, 5, a255, a255, a255},
      {"no final line feed", [] { Put("player.cfg", "2\nКот\n10.0.0.5\nabcdef0123456789"); }, 2, "Кот",
       "10.0.0.5", "abcdef0123456789"},
      {"a directory", [] { ASSERT_EQ(mkdir("player.cfg", 0755), 0); }, 0, "Прежний", "127.0.0.1",
       "old-token-0123456789"},
  };
  for (Row& r : rows) {
    std::system("rm -rf player.cfg");
    r.make();
    Defaults();
    LoadProfile();
    EXPECT_EQ(gSkin, r.skin) << r.what;
    EXPECT_EQ(gName, r.name) << r.what;
    EXPECT_EQ(lastIp, r.ip) << r.what;
    EXPECT_EQ(gToken, r.token) << r.what;
  }
}

TEST_F(Malformed, NoPermissionToReadOrWrite) {
  Put("settings.cfg", "sens 0.9\nfov 100\nshadows 0\n");
  Put("player.cfg", "4\nКот\n10.0.0.9\nabcdef0123456789\n");
  ASSERT_EQ(chmod("settings.cfg", 0), 0);
  ASSERT_EQ(chmod("player.cfg", 0), 0);
  {
    AsNobody nobody(dir);
    if (!nobody.ok) GTEST_SKIP() << "running as root and cannot act as the user nobody";
    Defaults();
    LoadSettings();
    LoadProfile();
    EXPECT_FLOAT_EQ(gSet.sens, 0.4f);
    EXPECT_TRUE(gSet.shadows);
    EXPECT_EQ(gSkin, 0);
    EXPECT_EQ(gName, "Прежний");
    EXPECT_EQ(gToken, "old-token-0123456789");
    // Writing where it may not: nothing is written, nothing breaks, the statics stay.
    gName = "Новый";
    SaveProfile();
    EXPECT_EQ(gName, "Новый");
    gSet.fov = 61;
    SaveSettings();
  }
  EXPECT_EQ(Read("player.cfg"), "4\nКот\n10.0.0.9\nabcdef0123456789\n");
  EXPECT_EQ(Read("settings.cfg"), "sens 0.9\nfov 100\nshadows 0\n");
}

TEST_F(Malformed, ADirectoryWhereAFileIsSaved) {
  for (const char* name : {"player.cfg", "settings.cfg"}) {
    ASSERT_EQ(mkdir(name, 0755), 0);
    Put((std::string(name) + "/keep").c_str(), "x");
  }
  Defaults();
  SaveProfile();
  SaveSettings();
  for (const char* name : {"player.cfg", "settings.cfg"}) {
    struct stat st;
    ASSERT_EQ(stat(name, &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode)) << name;
    EXPECT_EQ(Read((std::string(name) + "/keep").c_str()), "x") << name;
  }
  EXPECT_EQ(gToken, "old-token-0123456789");
}

TEST_F(Malformed, BansFile) {
  const std::string good = "A1b2C3d4E5f6G7h8\t10.0.0.7\tПетя\n\t192.168.1.4\tпо адресу\n";
  struct Row {
    const char* what;
    std::function<void()> make;
    size_t bans;
    const char* lastName;
  } rows[] = {
      {"cut inside a ban", [&] { Put("bans.cfg", good + "fedcba98\t10.0"); }, 2, "по адресу"},
      {"binary", [] { Put("bans.cfg", BINARY); }, 0, ""},
      {"binary after the bans", [&] { Put("bans.cfg", good + BINARY); }, 2, "по адресу"},
      {"100 MB line between bans", [&] {
         Enormous("bans.cfg", good);
         std::ofstream("bans.cfg", std::ios::binary | std::ios::app) << "\nZ9\t\tпосле\n";
       }, 3, "после"},
      {"no final line feed", [&] { Put("bans.cfg", good + "Z9\t\tпосле"); }, 3, "после"},
  };
  for (const Row& r : rows) {
    std::system("rm -rf bans.cfg");
    r.make();
    LoadBans();
    ASSERT_EQ(bans.size(), r.bans) << r.what;
    if (r.bans) EXPECT_EQ(bans.back().name, r.lastName) << r.what;
    // A new ban is saved with every one that was read.
    std::vector<Ban> had = bans;
    bans.push_back({"NEWTOKEN00000000", "10.0.0.99", "Новый"});
    SaveBans();
    LoadBans();
    ASSERT_EQ(bans.size(), had.size() + 1) << r.what;
    for (size_t i = 0; i < had.size(); i++) EXPECT_EQ(bans[i].token + bans[i].name, had[i].token + had[i].name) << r.what;
  }
  bans.clear();
}

TEST_F(Malformed, BansFileThatCannotBeRead) {
  const std::string text = "A1b2C3d4E5f6G7h8\t10.0.0.7\tПетя\n";
  // A directory in its place: no bans, and a save leaves the directory as it was.
  ASSERT_EQ(mkdir("bans.cfg", 0755), 0);
  LoadBans();
  EXPECT_TRUE(bans.empty());
  bans.push_back({"NEWTOKEN00000000", "", "Новый"});
  SaveBans();
  struct stat st;
  ASSERT_EQ(stat("bans.cfg", &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  ASSERT_EQ(rmdir("bans.cfg"), 0);
  // A file the game may not read: a later save must not replace it with only the new ban.
  Put("bans.cfg", text);
  ASSERT_EQ(chmod("bans.cfg", 0), 0);
  {
    AsNobody nobody(dir);
    if (!nobody.ok) GTEST_SKIP() << "running as root and cannot act as the user nobody";
    LoadBans();
    EXPECT_TRUE(bans.empty());
    bans.push_back({"NEWTOKEN00000000", "", "Новый"});
    SaveBans();
  }
  EXPECT_EQ(Read("bans.cfg"), text);
  bans.clear();
}

TEST_F(Malformed, HostKeyFile) {
  const std::string def = DEFAULT_HOST_KEY;
  struct Row {
    const char* what;
    std::function<void()> make;
    std::string key;
  } rows[] = {
      {"cut after its carriage return", [] { Put("host_key.cfg", "4821\r"); }, "4821"},
      {"no final line feed", [] { Put("host_key.cfg", "  4821 \t"); }, "  4821 \t"},
      {"binary", [] { Put("host_key.cfg", BINARY); }, "\x89PNG"},
      {"a NUL first", [] { Put("host_key.cfg", std::string("\0" "4821\n", 6)); }, def},
      {"100 MB line", [] { Enormous("host_key.cfg", ""); }, std::string(127, 'A')},
      {"a directory", [] { ASSERT_EQ(mkdir("host_key.cfg", 0755), 0); }, def},
  };
  for (const Row& r : rows) {
    std::system("rm -rf host_key.cfg");
    r.make();
    struct stat before;
    ASSERT_EQ(stat("host_key.cfg", &before), 0);
    EXPECT_EQ(LoadHostKey(), r.key) << r.what;
    // Whatever it holds, a file that is there is never rewritten.
    struct stat after;
    ASSERT_EQ(stat("host_key.cfg", &after), 0);
    EXPECT_EQ(after.st_size, before.st_size) << r.what;
    EXPECT_EQ(S_ISDIR(after.st_mode), S_ISDIR(before.st_mode)) << r.what;
  }
}

TEST_F(Malformed, HostKeyFileWithoutPermission) {
  Put("host_key.cfg", "4821\n");
  ASSERT_EQ(chmod("host_key.cfg", 0222), 0);  // writable, not readable
  ASSERT_EQ(mkdir("ro", 0555), 0);            // a folder where no file can be made
  {
    AsNobody nobody(dir);
    if (!nobody.ok) GTEST_SKIP() << "running as root and cannot act as the user nobody";
    // An unreadable key gives the default for this run and stays on disk for the next.
    EXPECT_EQ(LoadHostKey(), DEFAULT_HOST_KEY);
    ASSERT_EQ(chdir("ro"), 0);
    EXPECT_EQ(LoadHostKey(), DEFAULT_HOST_KEY);
    EXPECT_NE(access(HOST_KEY_FILE, F_OK), 0);
    ASSERT_EQ(chdir(".."), 0);
  }
  EXPECT_EQ(Read("host_key.cfg"), "4821\n");
  // A key that may be read but not written is read as usual.
  ASSERT_EQ(chmod("host_key.cfg", 0444), 0);
  AsNobody nobody(dir);
  if (!nobody.ok) GTEST_SKIP() << "running as root and cannot act as the user nobody";
  EXPECT_EQ(LoadHostKey(), "4821");
}
