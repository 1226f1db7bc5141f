// settings.cfg, player.cfg, host_key.cfg and bans.cfg as a damaged disk, a crash or a careless hand
// leaves them: cut short, binary, enormous, a directory in the file's place, unreadable or
// unwritable, no final line feed, a byte-order mark first, a save killed halfway. Each read keeps
// or sets the documented values and returns; bans.cfg never loses a ban, nor a save the old file.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>
#include <unistd.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include "core/settings.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "multiplayer/protocol.h"
#include "tempdir.h"

namespace {
class Malformed : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    ASSERT_TRUE(work.Enter("malformed"));
    dir = work.dir;
  }
  void TearDown() override {
    ASSERT_TRUE(work.Leave());
  }
  static void Defaults() {
    gSet = GameSettings{};
    gSkin = 0;
    gName = "Прежний";
    lastIp = "127.0.0.1";
    gToken = "old-token-0123456789";
  }
  static std::string Read(const char* name) { return ReadFile(name); }
};

void Put(const char* name, const std::string& text) { WriteFile(name, text); }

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
#ifndef _WIN32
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
#endif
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
      {"a directory", [] { ASSERT_TRUE(std::filesystem::create_directory("settings.cfg")); }, 0.4f, 75, true},
  };
  for (const Row& r : rows) {
    std::filesystem::remove_all("settings.cfg");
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
      {"a directory", [] { ASSERT_TRUE(std::filesystem::create_directory("player.cfg")); }, 0, "Прежний", "127.0.0.1",
       "old-token-0123456789"},
  };
  for (Row& r : rows) {
    std::filesystem::remove_all("player.cfg");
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
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits";
#else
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
#endif
}

TEST_F(Malformed, ADirectoryWhereAFileIsSaved) {
  for (const char* name : {"player.cfg", "settings.cfg"}) {
    ASSERT_TRUE(std::filesystem::create_directory(name));
    Put((std::string(name) + "/keep").c_str(), "x");
  }
  Defaults();
  SaveProfile();
  SaveSettings();
  for (const char* name : {"player.cfg", "settings.cfg"}) {
    EXPECT_TRUE(std::filesystem::is_directory(name)) << name;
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
    std::filesystem::remove_all("bans.cfg");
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
  ASSERT_TRUE(std::filesystem::create_directory("bans.cfg"));
  LoadBans();
  EXPECT_TRUE(bans.empty());
  bans.push_back({"NEWTOKEN00000000", "", "Новый"});
  SaveBans();
  EXPECT_TRUE(std::filesystem::is_directory("bans.cfg"));
  ASSERT_TRUE(std::filesystem::remove("bans.cfg"));
#ifndef _WIN32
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
#endif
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
      {"a directory", [] { ASSERT_TRUE(std::filesystem::create_directory("host_key.cfg")); }, def},
  };
  namespace fs = std::filesystem;
  for (const Row& r : rows) {
    fs::remove_all("host_key.cfg");
    r.make();
    ASSERT_TRUE(fs::exists("host_key.cfg")) << r.what;
    bool folder = fs::is_directory("host_key.cfg");
    std::uintmax_t size = folder ? 0 : fs::file_size("host_key.cfg");
    EXPECT_EQ(LoadHostKey(), r.key) << r.what;
    // Whatever it holds, a file that is there is never rewritten.
    ASSERT_TRUE(fs::exists("host_key.cfg")) << r.what;
    EXPECT_EQ(fs::is_directory("host_key.cfg"), folder) << r.what;
    if (!folder) EXPECT_EQ(fs::file_size("host_key.cfg"), size) << r.what;
  }
}

TEST_F(Malformed, HostKeyFileWithoutPermission) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX permission bits";
#else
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
#endif
}

// What several Windows editors write first: every reader skips it, once, at the very start.
TEST_F(Malformed, AByteOrderMarkFirstIsSkippedByEveryReader) {
  const std::string BOM = "\xEF\xBB\xBF";
  struct Row {
    const char* what;
    const char* file;
    std::string bytes;
    std::function<void()> check;
  } rows[] = {
      {"settings", "settings.cfg", BOM + "fov 90\nsens 0.7\n",
       [] {
         EXPECT_FLOAT_EQ(gSet.fov, 90);
         EXPECT_FLOAT_EQ(gSet.sens, 0.7f);
       }},
      {"settings, two marks", "settings.cfg", BOM + BOM + "fov 90\nsens 0.7\n",
       [] {
         EXPECT_FLOAT_EQ(gSet.fov, 75);  // the second is text: a key of ours it is not
         EXPECT_FLOAT_EQ(gSet.sens, 0.7f);
       }},
      {"settings, a cut mark", "settings.cfg", "\xEF\xBB" "fov 90\n", [] { EXPECT_FLOAT_EQ(gSet.fov, 75); }},
      {"profile", "player.cfg", BOM + "5\nАня\n10.0.0.5\nabcdef0123456789\n",
       [] {
         EXPECT_EQ(gSkin, 5);
         EXPECT_EQ(gName, "Аня");
         EXPECT_EQ(gToken, "abcdef0123456789");
       }},
      {"profile, a mark alone", "player.cfg", BOM,
       [] {
         EXPECT_EQ(gSkin, 0);
         EXPECT_EQ(gName, "Прежний");
       }},
      {"host key", "host_key.cfg", BOM + "1234\r\n", [] { EXPECT_EQ(LoadHostKey(), "1234"); }},
      {"host key, a mark alone", "host_key.cfg", BOM + "\n", [] { EXPECT_EQ(LoadHostKey(), DEFAULT_HOST_KEY); }},
      {"host key, a mark further on", "host_key.cfg", "12" + BOM + "34\n",
       [] { EXPECT_EQ(LoadHostKey(), "12" + std::string("\xEF\xBB\xBF") + "34"); }},
      {"bans", "bans.cfg", BOM + "A1b2C3d4E5f6G7h8\t10.0.0.7\tПетя\n",
       [] {
         ASSERT_EQ(bans.size(), 1u);
         EXPECT_EQ(bans[0].token, "A1b2C3d4E5f6G7h8");
         // The banned player whose token stands first stays out, from any address.
         Hello h;
         h.token = "A1b2C3d4E5f6G7h8";
         EXPECT_EQ(AdmissionRefusal(h, true, "10.9.9.9"), "Вы забанены на этом сервере");
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove_all(r.file);
    Put(r.file, r.bytes);
    Defaults();
    LoadSettings();
    LoadProfile();
    LoadBans();
    r.check();
  }
  bans.clear();
}

// A save killed at its write, or whose write fails, leaves the file as it was: the player keeps
// its name and token (its identity on every server), the settings and the bans.
TEST_F(Malformed, ASaveKilledHalfwayLeavesTheOldFileWhole) {
#ifdef _WIN32
  GTEST_SKIP() << "POSIX processes and file size limits";
#else
  struct Row {
    const char* file;
    std::string old;
    std::function<void()> save;
  } rows[] = {
      {"player.cfg", "4\nКот\n10.0.0.9\nabcdef0123456789abcdef01\n",
       [] {
         gName = "Новое имя";
         SaveProfile();
       }},
      {"settings.cfg", "sens 0.9\nfov 100\nshadows 0\n", [] { SaveSettings(); }},
      {"bans.cfg", "OLDTOKEN00000000\t10.0.0.2\tСтарый\nOLDTOKEN00000001\t\tЕщё\n",
       [] {
         bans.push_back({"NEWTOKEN00000000", "10.0.0.99", "Новый"});
         SaveBans();
       }},
  };
  for (const Row& r : rows) {
    for (bool dies : {true, false}) {
      SCOPED_TRACE(std::string(r.file) + (dies ? ": killed" : ": the write fails"));
      Put(r.file, r.old);
      Defaults();
      LoadBans();
      std::fflush(nullptr);
      pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        // Past 16 bytes a write gets SIGXFSZ, which kills, or when ignored fails with EFBIG.
        rlimit size{16, 16}, core{0, 0};
        setrlimit(RLIMIT_CORE, &core);
        setrlimit(RLIMIT_FSIZE, &size);
        std::signal(SIGXFSZ, dies ? SIG_DFL : SIG_IGN);
        r.save();
        _exit(0);
      }
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      if (dies) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "it died inside the write";
      } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        EXPECT_FALSE(std::filesystem::exists(std::string(r.file) + ".tmp")) << "a failed save cleans up";
      }
      EXPECT_EQ(Read(r.file), r.old);
    }
  }
  // The next start reads the old profile: same name, same token.
  Defaults();
  LoadProfile();
  EXPECT_EQ(gName, "Кот");
  EXPECT_EQ(gToken, "abcdef0123456789abcdef01");
  // And a save that may finish replaces the file.
  gName = "Новое имя";
  SaveProfile();
  EXPECT_EQ(Read("player.cfg"), "4\nНовое имя\n10.0.0.9\nabcdef0123456789abcdef01\n");
  EXPECT_FALSE(std::filesystem::exists("player.cfg.tmp"));
  bans.clear();
#endif
}
