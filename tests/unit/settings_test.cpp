// settings.cfg and player.cfg: ranges, the reading rules, line ends and the identity token.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include "core/settings.h"
#include "raylib.h"
#include "tempdir.h"

namespace {
// Each test runs in a fresh working directory with the records at their defaults.
class Files : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    ASSERT_TRUE(work.Enter("settings"));
    dir = work.dir;
    gSet = GameSettings{};
    gSkin = 0;
    gName.clear();
    lastIp = "127.0.0.1";
    gToken.clear();
  }
  void TearDown() override {
    ASSERT_TRUE(work.Leave());
  }
  static void Write(const char* name, const std::string& text) { WriteFile(name, text); }
  static std::string Read(const char* name) { return ReadFile(name); }
};
}  // namespace

TEST_F(Files, MissingFilesKeepTheDefaults) {
  LoadSettings();
  LoadProfile();
  EXPECT_FLOAT_EQ(gSet.sens, 0.4f);
  EXPECT_FLOAT_EQ(gSet.fov, 75);
  EXPECT_TRUE(gSet.niceGfx);
  EXPECT_TRUE(gSet.headBob);
  EXPECT_FALSE(gSet.showFps);
  EXPECT_EQ(lastIp, "127.0.0.1");
  EXPECT_EQ(gSkin, 0);
}

TEST_F(Files, SettingsAreClampedAndBooleansAreNonZero) {
  Write("settings.cfg", "fov 200\nsens 0\nbright 2\nshowFps 0.5\nniceGfx 0\nshadows 0\ninvertY 1\n");
  LoadSettings();
  EXPECT_FLOAT_EQ(gSet.fov, 110);
  EXPECT_FLOAT_EQ(gSet.sens, 0.05f);
  EXPECT_FLOAT_EQ(gSet.bright, 1.4f);
  EXPECT_TRUE(gSet.showFps);
  EXPECT_FALSE(gSet.niceGfx);
  EXPECT_FALSE(gSet.shadows);
  EXPECT_TRUE(gSet.invertY);
}

// A line that is no key and number (a hand's slip, a value that is not finite) is skipped, and
// the lines after it still count.
TEST_F(Files, ABadLineIsSkippedAndTheReadingGoesOn) {
  struct Case { std::string text; float fov; float sens; bool headBob; } cases[] = {
    {"fov 90\nsens abc\nheadBob 0\n", 90, 0.4f, false},
    {"fov 90\nunknown 5\nheadBob 0\n", 90, 0.4f, false},  // an unknown key is skipped
    {"fov 90\r\nsens 0.7\r\nheadBob 0\r\n", 90, 0.7f, false},
    {"fov 90\nsens nan\nheadBob 0\n", 90, 0.4f, false},  // not finite: a bad line
    {"fov 90\nsens inf\nheadBob 0\n", 90, 0.4f, false},
    {"fov 1e50\nheadBob 0\n", 75, 0.4f, false},  // too big for a float
    {"FOV 100\nheadBob 0\n", 75, 0.4f, false},  // keys are case-sensitive
    {"fov 90\r\nsens x\r\nheadBob 0\r\n", 90, 0.4f, false},
    {"headBob\nfov 95\n", 95, 0.4f, true},  // a key without a value
    {"\r\n\r\nfov\r\n95\r\n", 75, 0.4f, true},  // a key and its value on two lines are two bad lines
    {"sens 0,5\nfov 90\n", 90, 0.5f, true},  // a decimal comma reads as a point
    {"sens 0,5\r\nheadBob 0,0\r\n", 75, 0.5f, false},
    {"sens 0,5 0,7\n", 75, 0.5f, true},
    {"sens 0,7,5\n", 75, 0.7f, true},  // the number ends where a second point would be
    {"fov +80\nsens -1\nheadBob 0", 80, 0.05f, false},  // signs; no line end after the last value
    {"fov 90abc 0.7\n", 90, 0.4f, true},  // the number's digits end the value, the rest of the line is left
    {"fov\t100\n  sens   0.6  \n", 100, 0.6f, true},  // blanks and tabs around the key and value
    {std::string(64, 'k') + " 1\nfov 90\n", 90, 0.4f, true},  // a key longer than 63 characters
    {"", 75, 0.4f, true},  // an empty file
    {" \n\t\r\n", 75, 0.4f, true},  // only whitespace
  };
  for (const Case& c : cases) {
    gSet = GameSettings{};
    Write("settings.cfg", c.text);
    LoadSettings();
    EXPECT_FLOAT_EQ(gSet.fov, c.fov) << c.text;
    EXPECT_FLOAT_EQ(gSet.sens, c.sens) << c.text;
    EXPECT_EQ(gSet.headBob, c.headBob) << c.text;
  }
}

TEST_F(Files, ABinaryFileLeavesTheDefaults) {
  std::string junk;
  for (int i = 0; i < 2048; i++) junk += (char)((i * 131 + 7) % 256);
  junk[10] = '\0';
  Write("settings.cfg", junk);
  LoadSettings();
  EXPECT_FLOAT_EQ(gSet.fov, 75);
  EXPECT_FLOAT_EQ(gSet.sens, 0.4f);
  EXPECT_FLOAT_EQ(gSet.bright, 1.0f);
  EXPECT_TRUE(gSet.niceGfx);
  // A key glued to another is no key of ours.
  Write("settings.cfg", std::string(63, 'k') + "fov 90\n");
  LoadSettings();
  EXPECT_FLOAT_EQ(gSet.fov, 75);
}

TEST_F(Files, DefaultSettingsFileBytes) {
  SaveSettings();
  EXPECT_EQ(Read("settings.cfg"),
            TextFile("sens 0.400000\nfov 75.000000\nbright 1.000000\ninvertY 0\nheadBob 1\nshowFps 0\n"
                     "fullscreen 0\nniceGfx 1\nshadows 1\n"));
}

TEST_F(Files, EverySettingRoundTrips) {
  gSet.sens = 0.73f;
  gSet.fov = 93.5f;
  gSet.bright = 0.61f;
  gSet.invertY = true;
  gSet.headBob = false;
  gSet.showFps = true;
  gSet.fullscreen = true;
  gSet.niceGfx = false;
  gSet.shadows = false;
  SaveSettings();
  EXPECT_EQ(Read("settings.cfg"),
            TextFile("sens 0.730000\nfov 93.500000\nbright 0.610000\ninvertY 1\nheadBob 0\nshowFps 1\n"
                     "fullscreen 1\nniceGfx 0\nshadows 0\n"));
  GameSettings saved = gSet;
  gSet = GameSettings{};
  LoadSettings();
  EXPECT_NEAR(gSet.sens, saved.sens, 1e-6);
  EXPECT_NEAR(gSet.fov, saved.fov, 1e-6);
  EXPECT_NEAR(gSet.bright, saved.bright, 1e-6);
  EXPECT_EQ(gSet.invertY, saved.invertY);
  EXPECT_EQ(gSet.headBob, saved.headBob);
  EXPECT_EQ(gSet.showFps, saved.showFps);
  EXPECT_EQ(gSet.fullscreen, saved.fullscreen);
  EXPECT_EQ(gSet.niceGfx, saved.niceGfx);
  EXPECT_EQ(gSet.shadows, saved.shadows);
}

TEST_F(Files, SettingsFileThatCannotBeOpenedIsSkipped) {
  ASSERT_TRUE(std::filesystem::create_directory("settings.cfg"));  // a folder in the file's place
  gSet.fov = 100;
  SaveSettings();
  LoadSettings();
  EXPECT_FLOAT_EQ(gSet.fov, 100);
}

TEST_F(Files, ProfileLines) {
  struct Case { const char* text; int skin; const char* name; const char* ip; const char* token; } cases[] = {
    {"12\nЗубик\n10.0.0.2\n0123456789abcdef01234567\n", 7, "Зубик", "10.0.0.2", "0123456789abcdef01234567"},
    {"-3\n\n\n", 0, "", "127.0.0.1", ""},
    {"5\r\nАня\r\n192.168.1.9\r\ntok\r\n", 5, "Аня", "192.168.1.9", "tok"},
    {"x\n", 0, "", "127.0.0.1", ""},
    {"99999999999999999999999\n", 7, "", "127.0.0.1", ""},  // saturates, never wraps
    {"-99999999999999999999999\n", 0, "", "127.0.0.1", ""},
  };
  for (const Case& c : cases) {
    gSkin = 3;
    gName.clear();
    lastIp = "127.0.0.1";
    gToken.clear();
    Write("player.cfg", c.text);
    LoadProfile();
    EXPECT_EQ(gSkin, c.skin) << c.text;
    EXPECT_EQ(gName, c.name) << c.text;
    EXPECT_EQ(lastIp, c.ip) << c.text;
    EXPECT_EQ(gToken, c.token) << c.text;
  }
}

TEST_F(Files, MissingLinesLeaveTheirValues) {
  gName = "Кот";
  lastIp = "1.2.3.4";
  Write("player.cfg", "2\n");
  LoadProfile();
  EXPECT_EQ(gSkin, 2);
  EXPECT_EQ(gName, "Кот");
  EXPECT_EQ(lastIp, "1.2.3.4");
}

TEST_F(Files, ALongLineIsSplitAtTheBuffer) {
  std::string name(300, 'a');
  Write("player.cfg", "1\n" + name + "\n10.1.1.1\n");
  LoadProfile();
  EXPECT_EQ(gName, std::string(255, 'a'));
  EXPECT_EQ(lastIp, std::string(45, 'a')) << "the rest of the long line is the next line";
  EXPECT_EQ(gToken, "10.1.1.1");
}

TEST_F(Files, ProfileRoundTripsInItsFormat) {
  gSkin = 4;
  gName = "Винтик";
  lastIp = "10.0.0.7";
  gToken = "abcdefabcdefabcdefabcdef";
  SaveProfile();
  EXPECT_EQ(Read("player.cfg"), TextFile("4\nВинтик\n10.0.0.7\nabcdefabcdefabcdefabcdef\n"));
  gSkin = 0;
  gName.clear();
  LoadProfile();
  EXPECT_EQ(gSkin, 4);
  EXPECT_EQ(gName, "Винтик");
}

TEST_F(Files, UnusableTokensAreReplacedAndSaved) {
  struct Case { std::string token; bool kept; } cases[] = {
    {"", false},
    {"123456789012345", false},
    {"0123456789abcdef", true},
    {"Not-Hex~But_Long!Enough", true},  // any printable bytes are kept
    {std::string(64, 'Z'), true},
    {std::string(65, 'Z'), false},
    {"Not Hex But Long Enough", false},  // a blank
    {"0123456789abcdef\x7f", false},
    {"0123456789abcdef\x01", false},
    {"токен-из-кириллицы", false},  // bytes above 126
  };
  for (const Case& c : cases) {
    std::remove("player.cfg");
    gToken = c.token;
    EnsureToken();
    if (c.kept) {
      EXPECT_EQ(gToken, c.token);
      EXPECT_TRUE(Read("player.cfg").empty()) << "a kept token is not written back";
    } else {
      ASSERT_EQ(gToken.size(), 24u) << c.token;
      EXPECT_EQ(gToken.find_first_not_of("0123456789abcdef"), std::string::npos) << gToken;
      EXPECT_NE(Read("player.cfg").find(TextFile(gToken + "\n")), std::string::npos);
    }
  }
}

// Two installs started together seed the game's generator alike; their tokens must still differ.
TEST_F(Files, FreshTokensDifferEvenWithTheSameSeed) {
  std::set<std::string> seen;
  std::set<char> digits;
  for (int i = 0; i < 50; i++) {
    SetRandomSeed(42);
    gToken.clear();
    EnsureToken();
    ASSERT_EQ(gToken.size(), 24u);
    seen.insert(gToken);
    digits.insert(gToken.begin(), gToken.end());
  }
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(digits.size(), 16u) << "every hexadecimal digit turns up";
}
