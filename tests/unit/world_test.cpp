// The world snapshot: what the host writes, what a client takes at once and what only when whole.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "core/msgkind.h"
#include "multiplayer/world.h"
#include "rules_fixture.h"

namespace {

class WorldTest : public RulesTest {
 protected:
  std::string savedBoard;
  void SetUp() override {
    RulesTest::SetUp();
    savedBoard = boardText;  // the board outlives world resets
  }
  void TearDown() override {
    boardText = savedBoard;
    RulesTest::TearDown();
  }
  const size_t P = 17;
  size_t PcByte() const { return 3 + 3 * P; }
  size_t ItemsAt() const { return 13 + 3 * P; }  // first item entry, with an empty error text

  // A host world that differs from a fresh reset in every field the snapshot carries.
  void MakeHostWorld() {
    comps[0].installed = false;
    comps[0].removedOnce = true;
    comps[1].dust = 0.5f;
    comps[2].dust = 1.5f;
    comps[3].dust = -1;
    comps[3].fast[0].screwed = false;
    cpuPaste = true;
    pc = PcState::Running;
    pcT = 12.5f;
    won = true;
    worldItems = {{100, Brush, {1, 0.5f, 2}}, {101, Extinguisher, {-3, 0.2f, 4}}};
    smallOn[5] = true;
    cupFull[0] = false;
    cupFull[12] = false;
    boardText = "Урок 1";
    fires = {{{1, 0, 1}, 1.3f}, {{2, 0, 2}, 0.3f}};
    extOnWall[6] = false;
  }
  std::string Listing(size_t items, size_t fireCount);
  void Read(const std::string& msg) {
    Rd r(msg);
    r.pos = 7;  // the reader finds the part count itself
    ReadWorld(r);
  }
};

}  // namespace

TEST_F(WorldTest, RoundTripAndEncodings) {
  ASSERT_EQ(comps.size(), P);
  MakeHostWorld();
  std::string msg = WorldMsg();
  EXPECT_EQ((unsigned char)msg[0], MsgKind::World);
  EXPECT_EQ((unsigned char)msg[1], P);
  EXPECT_EQ((unsigned char)msg[2], 2);          // part 0: removed once, not installed
  EXPECT_EQ((unsigned char)msg[2 + 3 + 1], 127);  // dust 0.5
  EXPECT_EQ((unsigned char)msg[2 + 6 + 1], 255);  // dust 1.5
  EXPECT_EQ((unsigned char)msg[2 + 9 + 1], 0);    // dust -1
  size_t fireSize1 = msg.size() - 1 - 13 - 1;
  EXPECT_EQ((unsigned char)msg[fireSize1], 240);
  EXPECT_EQ((unsigned char)msg.back() & 0x7F, 0x3F);  // slot 6 empty

  ResetWorld();
  cpuPaste = false;
  pc = PcState::Off;
  won = false;
  winBanner = 0;
  for (bool& b : smallOn) b = false;
  for (bool& b : cupFull) b = true;
  for (bool& b : extOnWall) b = true;
  fires.clear();
  boardText.clear();
  Read(msg);
  EXPECT_FALSE(comps[0].installed);
  EXPECT_TRUE(comps[0].removedOnce);
  EXPECT_FLOAT_EQ(comps[1].dust, 127 / 255.0f);
  EXPECT_FLOAT_EQ(comps[2].dust, 1);
  EXPECT_FALSE(comps[3].fast[0].screwed);
  EXPECT_TRUE(cpuPaste);
  EXPECT_EQ(pc, PcState::Running);
  EXPECT_EQ(pcT, 12.5f);
  EXPECT_TRUE(won);
  EXPECT_EQ(winBanner, 6);
  ASSERT_EQ(worldItems.size(), 2u);
  EXPECT_EQ(worldItems[1].uid, 101);
  EXPECT_EQ(worldItems[1].id, Extinguisher);
  EXPECT_EQ(worldItems[1].pos.z, 4);
  EXPECT_TRUE(smallOn[5] && !smallOn[4]);
  EXPECT_TRUE(!cupFull[0] && !cupFull[12] && cupFull[1]);
  EXPECT_EQ(boardText, "Урок 1");
  ASSERT_EQ(fires.size(), 2u);
  EXPECT_FLOAT_EQ(fires[0].size, 1.2f);
  EXPECT_FLOAT_EQ(fires[1].size, 0.3f);
  EXPECT_TRUE(!extOnWall[6] && extOnWall[5]);
}

// Cut after every byte: parts and the computer's fields apply as far as they reach, read as zero
// beyond; the tail from the items on changes only when nothing ran short.
TEST_F(WorldTest, CutAtEveryByte) {
  MakeHostWorld();
  std::string msg = WorldMsg();
  for (size_t n = 0; n < msg.size(); n++) {
    ResetWorld();
    worldItems = {{7, Screwdriver, {0, 0, 0}}};
    boardText = "old";
    boardDirty = false;
    fires.clear();
    for (bool& b : smallOn) b = false;
    for (bool& b : extOnWall) b = true;
    pc = PcState::Booting;
    Read(msg.substr(0, n));
    ASSERT_EQ(worldItems.size(), 1u) << n;
    EXPECT_EQ(worldItems[0].uid, 7) << n;
    EXPECT_EQ(boardText, "old") << n;
    EXPECT_FALSE(boardDirty) << n;
    EXPECT_TRUE(fires.empty()) << n;
    EXPECT_FALSE(smallOn[5]) << n;
    EXPECT_TRUE(extOnWall[6]) << n;
    if (n < 2) {
      EXPECT_TRUE(comps[5].installed) << n;  // no part count: nothing read
      EXPECT_EQ(pc, PcState::Booting) << n;
      continue;
    }
    // A part's first byte sits at 2 + 3 k: beyond the cut it reads as zero, not installed.
    EXPECT_EQ(comps[P - 1].installed, n > 2 + 3 * (P - 1)) << n;
    EXPECT_EQ(comps[5].installed, n > 2 + 3 * 5) << n;
    EXPECT_EQ(comps[0].removedOnce, n > 2) << n;
    EXPECT_EQ(pc, n > PcByte() ? PcState::Running : PcState::Off) << n;
  }
  Read(msg);
  EXPECT_EQ(worldItems.size(), 2u);
  EXPECT_TRUE(boardDirty);
}

TEST_F(WorldTest, ReaderRulesForOddValues) {
  worldItems = {{1, Brush, {1, 1, 1}}, {2, Brush, {2, 2, 2}}, {3, Brush, {3, 3, 3}}};
  std::string msg = WorldMsg();
  msg[PcByte()] = 7;
  msg[ItemsAt() + 4] = 0;        // item id 0
  msg[ItemsAt() + 17 + 4] = 23;  // item id 23
  float nan = std::nanf("");
  std::memcpy(&msg[ItemsAt() + 34 + 5], &nan, 4);  // x of the third item
  Read(msg);
  EXPECT_EQ(pc, PcState::Error);
  ASSERT_EQ(worldItems.size(), 1u);
  EXPECT_EQ(worldItems[0].uid, 3);
  EXPECT_EQ(worldItems[0].pos.x, 0);
  EXPECT_EQ(worldItems[0].pos.y, 3);

  // A different part count: the layouts do not match, nothing changes.
  std::string other = WorldMsg();
  other[1] = 16;
  other[PcByte()] = PcState::Running;
  Read(other);
  EXPECT_EQ(pc, PcState::Error);
}

TEST_F(WorldTest, ProgressBannerAndBoardChangeOnlyOnChange) {
  std::string fresh = WorldMsg();
  comps[3].fast[0].progress = 0.6f;
  comps[3].fast[1].progress = 0.4f;
  comps[3].fast[1].screwed = false;  // the client is undoing it; the host still has it screwed
  boardDirty = false;
  Read(fresh);
  EXPECT_FLOAT_EQ(comps[3].fast[0].progress, 0.6f);
  EXPECT_TRUE(comps[3].fast[1].screwed);
  EXPECT_EQ(comps[3].fast[1].progress, 0);
  EXPECT_FALSE(boardDirty);  // same text

  won = true;
  std::string winning = WorldMsg();
  won = false;
  winBanner = 0;
  Read(winning);
  EXPECT_EQ(winBanner, 6);
  winBanner = 2;
  Read(winning);
  EXPECT_EQ(winBanner, 2);
  Read(fresh);
  EXPECT_FALSE(won);
  EXPECT_EQ(winBanner, 2);
}

// The most items a host's world holds: the cap on clients' drops and one more at each tool spot.
static size_t ItemsMax() { return WORLD_ITEMS_MAX + bench.size(); }

// A host snapshot listing `items` world items and `fireCount` fires, however many a host can have.
std::string WorldTest::Listing(size_t items, size_t fireCount) {
  worldItems.clear();
  fires.clear();
  pcErr.clear();
  std::string msg = WorldMsg();
  size_t at = ItemsAt() - 2;  // the item count
  std::string tail = msg.substr(at + 2);
  Wr w;
  w.u16((unsigned)items);
  for (size_t i = 0; i < items; i++) {
    w.u32((uint32_t)(100 + i));
    w.u8(Brush);
    w.f32(1);
    w.f32(0.5f);
    w.f32(2);
  }
  size_t fireAt = 4 + 2 + boardText.size();  // desk and cup words, then the board
  w.buf += tail.substr(0, fireAt);
  w.u8((unsigned)fireCount);
  for (size_t i = 0; i < fireCount; i++) {
    w.f32((float)i);
    w.f32(0);
    w.f32(1);
    w.u8(100);
  }
  w.buf += tail.substr(fireAt + 1);
  return msg.substr(0, at) + w.buf;
}

// A snapshot listing more items than a host's world holds, or more fires than can burn, is
// read as a cut one: its parts and computer state apply, the tail keeps what the client had.
TEST_F(WorldTest, SnapshotsPastWhatAHostCanHaveAreCutThere) {
  ASSERT_EQ(bench.size(), 104u);
  struct Row {
    const char* what;
    size_t items, fires;
    bool applied;
  } rows[] = {
      {"no items, no fires", 0, 0, true},
      {"as many items as a host holds", ItemsMax(), 0, true},
      {"one item more", ItemsMax() + 1, 0, false},
      {"60,000 items", 60000, 0, false},
      {"eight fires", 3, FIRES_MAX, true},
      {"nine fires", 3, FIRES_MAX + 1, false},
      {"255 fires", 3, 255, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    boardText = "доска";
    std::string msg = Listing(r.items, r.fires);
    ResetWorld();
    worldItems = {{7, Screwdriver, {0, 0, 0}}};
    fires.clear();
    boardText = "old";
    comps[4].installed = false;
    pc = PcState::Booting;
    Read(msg);
    EXPECT_TRUE(comps[4].installed) << "the parts apply as read";
    EXPECT_EQ(pc, PcState::Off);
    if (r.applied) {
      EXPECT_EQ(worldItems.size(), r.items);
      EXPECT_EQ(fires.size(), r.fires);
      EXPECT_EQ(boardText, "доска");
    } else {
      ASSERT_EQ(worldItems.size(), 1u);
      EXPECT_EQ(worldItems[0].uid, 7);
      EXPECT_TRUE(fires.empty());
      EXPECT_EQ(boardText, "old");
    }
  }
}

// A host that dropped more than that by hand still sends its clients a snapshot they take: the
// first items, as many as a host's world holds.
TEST_F(WorldTest, AHostWorldPastTheCapSendsItsFirstItems) {
  worldItems.clear();
  for (int i = 0; i < 62000; i++) worldItems.push_back({i, Brush, {0, 0, 0}});
  std::string msg = WorldMsg();
  ASSERT_FALSE(msg.empty());
  worldItems.clear();
  Read(msg);
  ASSERT_EQ(worldItems.size(), ItemsMax());
  EXPECT_EQ(worldItems.back().uid, (int)ItemsMax() - 1);
}

// The host's error text reaches the client's screens as whole letters within 200 bytes.
TEST_F(WorldTest, TheErrorTextIsCut) {
  struct Row {
    std::string sent, kept;
  } rows[] = {
      {"Нет видеокарты", "Нет видеокарты"},
      {std::string(60000, 'x'), std::string(200, 'x')},
      {"a" + std::string(200, '\xD0'), "a"},
      {"Сбой\nна\x7Fэкране\xC2\x9B", "Сбой на экране "},
  };
  for (const Row& r : rows) {
    pcErr = r.sent;
    std::string msg = WorldMsg();
    pcErr.clear();
    Read(msg);
    EXPECT_EQ(pcErr, r.kept) << r.sent.substr(0, 40);
  }
  std::string ya;
  for (int i = 0; i < 150; i++) ya += "Я";
  pcErr = "a" + ya;
  std::string msg = WorldMsg();
  Read(msg);
  EXPECT_EQ(pcErr, "a" + ya.substr(0, 198)) << "199 bytes: the next letter would pass 200";
}
