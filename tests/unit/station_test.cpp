// The furnished corners and the view model without a window: the chalkboard's line breaking and
// caret, its smudge hash, what each desk station shows, and where the first-person hand and its
// item sit.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/actions.h"
#include "core/furniture.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/player.h"
#include "core/sim.h"
#include "raymath.h"
#include "render/hand.h"
#include "render/station.h"

namespace {
// 30 px a codepoint (continuation bytes are free), counting every call.
int gMeasures = 0;
// Counts the bytes that are not of the form 10xxxxxx, so the two bytes of a Cyrillic letter
// measure 30 together and a stray 0xff measures 30 as well. The font size is ignored.
float ThirtyPerChar(const std::string& t, float) {
  gMeasures++;
  int n = 0;
  for (unsigned char c : t)
    if ((c & 0xC0) != 0x80) n++;
  return 30.0f * n;
}

// caretX and caretY are compared only when caretOnBoard is true; otherwise they are placeholders.
struct BoardCase {
  const char* what;
  std::string text;
  std::vector<std::string> lines;
  bool caretOnBoard;
  int caretX, caretY;
};
}  // namespace

// The board is 1280 x 435: lines 1200 px wide (40 codepoints here) from y 26, 67.2 apart.
TEST(Chalkboard, BreaksLinesAtAnyCharacterAndPutsTheCaretAfterTheLast) {
  const std::string forty(40, 'a');
  // The caret stands at 46 plus 30 for each codepoint on the last line, and 8 below that line's
  // top, cut to whole pixels: the second line gives 26 + 67.2 + 8 = 101.2, so 101. A line counts
  // as on the board if its top is above 435: the seventh starts at 429.2 and stays, the eighth
  // would start at 496.4.
  const BoardCase cases[] = {
      {"an empty board", "", {""}, true, 46, 34},
      {"a line feed", "ab\ncd", {"ab", "cd"}, true, 106, 101},
      {"a trailing line feed starts an empty line", "ab\n", {"ab", ""}, true, 46, 101},
      {"a word longer than the board breaks in the middle", forty + "bcdef", {forty, "bcdef"}, true, 196, 101},
      {"exactly a full line does not break", forty, {forty}, true, 1246, 34},
      {"an undecodable byte counts as one", "\xff" "b", {"\xff" "b"}, true, 106, 34},
      {"a cut multi-byte letter at the end", "ab\xd0", {"ab\xd0"}, true, 136, 34},
      {"seven lines still fit", "1\n2\n3\n4\n5\n6\n7", {"1", "2", "3", "4", "5", "6", "7"}, true, 76, 437},
      {"an eighth line starts below the board", "1\n2\n3\n4\n5\n6\n7\n8",
       {"1", "2", "3", "4", "5", "6", "7"}, false, 0, 0},
  };
  for (const BoardCase& c : cases) {
    BoardLayout got = LayOutBoard(c.text, 1280, 435, ThirtyPerChar);
    // An ASSERT, because the loop below indexes got.lines by the expected count.
    ASSERT_EQ(got.lines.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < c.lines.size(); i++) {
      EXPECT_EQ(got.lines[i].text, c.lines[i]) << c.what << ", line " << i;
      EXPECT_NEAR(got.lines[i].y, 26 + 67.2f * i, 1e-3f) << c.what << ", line " << i;
    }
    EXPECT_EQ(got.caretOnBoard, c.caretOnBoard) << c.what;
    if (c.caretOnBoard) {
      EXPECT_EQ(got.caretX, c.caretX) << c.what;
      EXPECT_EQ(got.caretY, c.caretY) << c.what;
    }
  }
}

TEST(Chalkboard, CyrillicLettersAreNeverSplitAcrossLines) {
  std::string text;
  for (int i = 0; i < 41; i++) text += "ж";
  BoardLayout got = LayOutBoard(text, 1280, 435, ThirtyPerChar);
  ASSERT_EQ(got.lines.size(), 2u);
  // Forty letters of two bytes each. Counting bytes against the width would have broken the line
  // after twenty.
  EXPECT_EQ(got.lines[0].text.size(), 80u);
  EXPECT_EQ(got.lines[1].text, "ж");
}

// The snapshot may bring 60,000 bytes: what fits is laid out and the walk stops there.
TEST(Chalkboard, ALongTextStopsAtTheBottomOfTheBoard) {
  for (const std::string& text : {std::string(60000, 'x'), std::string(60000, '\n')}) {
    // Reset for each text, as the limit below is per layout. Seven full lines hold 280 characters,
    // so 400 leaves some room, while walking all 60,000 would go far beyond it.
    gMeasures = 0;
    BoardLayout got = LayOutBoard(text, 1280, 435, ThirtyPerChar);
    ASSERT_EQ(got.lines.size(), 7u);
    EXPECT_LT(got.lines.back().y, 435);
    // The end of the text was not reached, so there is no place for the caret.
    EXPECT_FALSE(got.caretOnBoard);
    EXPECT_LT(gMeasures, 400) << "the walk went on below the board";
  }
}

TEST(Chalkboard, SmudgeHashIsAFractionForEveryInput) {
  EXPECT_EQ(BoardHash(0), 0);
  int negativeSines = 0;
  for (int n = -600; n <= 600; n++) {
    float r = BoardHash((float)n);
    EXPECT_GE(r, 0) << n;
    EXPECT_LT(r, 1) << n;
    // Counts the inputs whose sine is negative. There a fraction made by cutting toward zero would
    // come out below 0, so the range check above proves something only if such inputs occur.
    if (std::sin(12.9898 * n) < 0) negativeSines++;
  }
  EXPECT_GT(negativeSines, 100);  // the floor-based fraction was exercised below zero
  // Not a constant: the forty smudges spread over the board.
  float lo = 1, hi = 0;
  for (int k = 0; k < 40; k++) {
    lo = std::fmin(lo, BoardHash(7.0f * k));
    hi = std::fmax(hi, BoardHash(7.0f * k));
  }
  EXPECT_LT(lo, 0.2f);
  EXPECT_GT(hi, 0.8f);
}

TEST(Chalkboard, TextSurvivesTheWorldReset) {
  // boardText is a global that the reset leaves alone, so the test has to put the old value back
  // for the tests after it.
  std::string before = boardText;
  boardText = "урок";
  ResetWorld();
  EXPECT_EQ(boardText, "урок");
  boardText = before;
}

namespace {
struct StationCase {
  const char* what;
  int pcState;
  bool small;  // smallOn of the station
  int station;
  bool on, ledBlue;
  StationPicture picture;
};

class Stations : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // Clears the giant computer's state and every class desk switch, the two inputs that the station
  // functions are tested against.
  static void Reset() {
    pc = PcState::Off;
    for (bool& s : smallOn) s = false;
  }
};
}  // namespace

TEST_F(Stations, PowerLightsAndPicturesFollowTheMachines) {
  using SP = StationPicture;
  // Station 0 follows pc alone: its LED is blue in every state but Off, its keys light only when
  // Running, and its picture does not change. Stations 5 and 12 follow only their own smallOn, for
  // all three answers.
  const StationCase cases[] = {
      {"workshop desk, computer off", PcState::Off, false, 0, false, false, SP::GiantComputer},
      {"workshop desk, booting: picture and blue LED, keys unlit", PcState::Booting, false, 0, false, true,
       SP::GiantComputer},
      {"workshop desk, running", PcState::Running, false, 0, true, true, SP::GiantComputer},
      {"workshop desk, error", PcState::Error, false, 0, false, true, SP::GiantComputer},
      {"workshop desk ignores the class desks' switch", PcState::Off, true, 0, false, false, SP::GiantComputer},
      {"class desk off: dark pane, amber LED", PcState::Off, false, 5, false, false, SP::DarkPane},
      {"class desk on", PcState::Off, true, 5, true, true, SP::ClassDesks},
      {"class desk off while the giant computer runs", PcState::Running, false, 12, false, false, SP::DarkPane},
      {"last class desk on", PcState::Error, true, 12, true, true, SP::ClassDesks},
  };
  for (const StationCase& c : cases) {
    // Without this a switch set by an earlier row would stay on: the row with desk 5 on comes
    // before others.
    Reset();
    pc = c.pcState;
    smallOn[c.station] = c.small;
    EXPECT_EQ(StationOn(c.station), c.on) << c.what;
    EXPECT_EQ(StationLedBlue(c.station), c.ledBlue) << c.what;
    EXPECT_EQ(StationScreen(c.station), c.picture) << c.what;
  }
}

namespace {
class HeldView : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The hand functions read these globals rather than taking them as arguments, so a value left by
  // one test would shift the poses in the next.
  static void Reset() {
    P = PlayerState{};
    working = false;
    workT = 0;
    toolSpin = 0;
    switchAnim = 0;
  }
  static Vector3 At(const Matrix& m, Vector3 p) { return Vector3Transform(p, m); }
  // Subtracting the image of the origin removes the translation, which leaves the rotation and
  // scale of the frame.
  static Vector3 Dir(const Matrix& m, Vector3 d) { return Vector3Subtract(At(m, d), At(m, {0, 0, 0})); }
};

void ExpectNear(Vector3 got, Vector3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}
}  // namespace

TEST_F(HeldView, SwayIsClampedAndEasesBackWhenTheMouseStops) {
  Vector2 s = SwayStep({0, 0}, {4000, -4000}, 0.5f);  // a flick in a long frame: no overshoot
  EXPECT_FLOAT_EQ(s.x, 0.06f);
  EXPECT_FLOAT_EQ(s.y, -0.05f);
  // Ten pixels aim at a sway of 0.015, and one frame covers 10/60 of the way there.
  s = SwayStep({0, 0}, {10, 0}, 1.0f / 60);
  EXPECT_NEAR(s.x, 0.015f / 6, 1e-6f);  // a sixth of the way in one frame at 60 Hz
  Vector2 back{0.06f, -0.05f};
  // Each frame keeps 5/6 of the sway: after 6 frames 0.335 of it is left, after 30 only 0.004, so
  // 0.06 falls to about 0.00025.
  for (int i = 0; i < 6; i++) back = SwayStep(back, {0, 0}, 1.0f / 60);
  EXPECT_LT(std::fabs(back.x), 0.06f * 0.4f);
  for (int i = 0; i < 24; i++) back = SwayStep(back, {0, 0}, 1.0f / 60);
  EXPECT_LT(std::fabs(back.x), 0.0006f);
  EXPECT_LT(std::fabs(back.y), 0.0005f);
}

TEST_F(HeldView, GripClosesOnAnItemAndOpensWhenEmpty) {
  float g = 1;
  // 1 is closed on an item and 0 is open. The grip eases toward 0 and after ten frames has not
  // quite arrived.
  for (int i = 0; i < 10; i++) g = GripStep(g, Hand, 1.0f / 60);
  EXPECT_LT(g, 0.15f);
  EXPECT_GT(g, 0);
  EXPECT_FLOAT_EQ(GripStep(g, Screwdriver, 0.3f), 1);  // a stall lands on it, never past
  EXPECT_FLOAT_EQ(GripStep(0.5f, Extinguisher, 0), 0.5f);
}

TEST_F(HeldView, AnchorDipsOnLandingAndSwitchingAndJittersAlongTheView) {
  ExpectNear(HandAnchor({0, 0}), {-0.29f, -0.25f, 0.77f}, 1e-6f, "at rest");
  ExpectNear(HandAnchor({0.06f, -0.05f}), {-0.23f, -0.3f, 0.77f}, 1e-6f, "swayed");
  switchAnim = 1;
  P.landDip = 0.2f;
  // The two dips add up and touch only y: -0.25 - 0.05 - 0.35 = -0.65.
  ExpectNear(HandAnchor({0, 0}), {-0.29f, -0.25f - 0.05f - 0.35f, 0.77f}, 1e-6f, "landing and switching");
  switchAnim = 0;
  P.landDip = 0;
  working = true;
  float most = 0;
  // Samples 1.3 s of work at uneven points of the shake. The largest offset must stay within 0.015
  // and also exceed 0.012, so a hand that does not shake fails too.
  for (int i = 0; i < 100; i++) {
    workT = i * 0.013f;
    Vector3 a = HandAnchor({0, 0});
    EXPECT_FLOAT_EQ(a.x, -0.29f);
    most = std::fmax(most, std::fabs(a.z - 0.77f));
  }
  EXPECT_LE(most, 0.015f + 1e-6f);
  EXPECT_GT(most, 0.012f);
  working = false;
  P.bobAmount = 1;
  // A quarter turn of the stride, where the sine is 1: x moves by 0.02 and y by -0.0125.
  P.stepPhase = 1.5707963f;
  ExpectNear(HandAnchor({0, 0}), {-0.27f, -0.2625f, 0.77f}, 1e-5f, "mid-stride bob");
}

TEST_F(HeldView, MultimeterShowsItsFaceToTheEye) {
  Matrix m = HeldItemFrame(Multimeter);
  ExpectNear(At(m, {0, 0, 0}), {0.04f, 0.06f, 0.05f}, 1e-6f, "multimeter origin");
  // The display faces up out of the lying tool; in the hand it turns to the eye at the origin.
  Vector3 face = Vector3Normalize(Dir(m, {0, 1, 0}));
  // The frame is relative to the hand, so the anchor is added: (-0.29 + 0.04, -0.25 + 0.06, 0.77 +
  // 0.05) = (-0.25, -0.19, 0.82). The eye is at the origin, so the negated position points to it.
  Vector3 item = Vector3Add(HandAnchor({0, 0}), At(m, {0, 0, 0}));
  Vector3 toEye = Vector3Normalize(Vector3Negate(item));
  // A dot product of 0.9 allows about 26 degrees between the face and the line to the eye.
  EXPECT_GT(Vector3DotProduct(face, toEye), 0.9f);
}

TEST_F(HeldView, ToolsPointAheadAndSpinAboutTheirOwnAxis) {
  for (int id : {Screwdriver, Wrench, HexKey, Tweezers, Brush, ThermalPaste, Flashlight, Tazler}) {
    toolSpin = 0;
    // Taken before toolSpin changes, since HeldItemFrame reads the global at the time of the call.
    Matrix still = HeldItemFrame(id);
    toolSpin = 137;
    Matrix spun = HeldItemFrame(id);
    std::string what = ITEMS[id].name;
    Vector3 axis = Vector3Normalize(Dir(still, {0, 0, 1}));
    EXPECT_GT(axis.z, 0.95f) << what;
    ExpectNear(Dir(spun, {0, 0, 1}), Dir(still, {0, 0, 1}), 1e-5f, what + ": the axis stays");
    ExpectNear(At(spun, {0, 0, 0.3f}), At(still, {0, 0, 0.3f}), 1e-5f, what + ": points on it stay");
    // A point off the axis must move, or a frame that ignores toolSpin would pass the two checks
    // above.
    EXPECT_GT(Vector3Distance(At(spun, {0.1f, 0, 0}), At(still, {0.1f, 0, 0})), 0.1f) << what;
    EXPECT_NEAR(Vector3Length(At(still, {0, 0, 0})), 0.12f, 1e-5f) << what << ": held 0.12 ahead";
  }
}

TEST_F(HeldView, EveryPartIsShownAboutPointFourLongResting) {
  for (int id = SideCover; id <= BiosBattery; id++) {
    Matrix m = HeldItemFrame(id);
    Vector3 s = ITEMS[id].size;
    std::string what = ITEMS[id].name;
    // The three edges are measured after the transform, so this is the shown size: whatever its
    // real size, the part's longest edge comes out at 0.4.
    float longest = std::fmax(std::fmax(Vector3Length(Dir(m, {s.x, 0, 0})), Vector3Length(Dir(m, {0, s.y, 0}))),
                              Vector3Length(Dir(m, {0, 0, s.z})));
    EXPECT_NEAR(longest, 0.4f, 1e-4f) << what;
    // Lifted by half its shown height: the underside's middle stays at the grip.
    EXPECT_LT(Vector3Length(At(m, {0, -s.y / 2, 0})), 0.02f) << what;
  }
  // The power supply is turned 12 degrees further about the hand's up axis than a tool.
  Vector3 psu = Vector3Normalize(Dir(HeldItemFrame(Psu), {0, 0, 1}));
  Vector3 tool = Vector3Normalize(Dir(HeldItemFrame(Screwdriver), {0, 0, 1}));
  // The arc cosine of the dot product of two unit vectors is the angle between them, here turned
  // into degrees.
  EXPECT_NEAR(std::acos(Vector3DotProduct(psu, tool)) * RAD2DEG, 12, 0.2f);
}

TEST_F(HeldView, EmptyHandAndStrayNumbersHoldNothingTurned) {
  // The empty hand, a negative number, the first number past the table and one far beyond it: none
  // may be used to look up an item, and each must give a frame that leaves points where they are.
  for (int id : {(int)Hand, -3, (int)ITEM_COUNT, 999}) {
    Matrix m = HeldItemFrame(id);
    ExpectNear(At(m, {0.3f, -0.2f, 0.1f}), {0.3f, -0.2f, 0.1f}, 1e-6f, std::to_string(id));
  }
  Matrix ext = HeldItemFrame(Extinguisher);
  ExpectNear(At(ext, {0, 0, 0}), {0, 0, 0}, 1e-6f, "the extinguisher hangs from the grip");
  // Within about 11 degrees of vertical, as the cosine of 11.5 degrees is 0.98.
  EXPECT_GT(Dir(ext, {0, 1, 0}).y, 0.98f);  // standing upright
}

TEST(HandGrips, TheHandHoldsWithTheThumbOnTopPreset) {
  // Checked first, as the lines below need at least one preset to read.
  ASSERT_GE(GRIP_COUNT, 1);
  EXPECT_STREQ(HandGrip().name, "Большой палец сверху");
  for (float c : HandGrip().curl) EXPECT_FLOAT_EQ(c, 1.0f);
}
