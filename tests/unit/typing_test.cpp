// The typing race's rules without a window: text choice, the typing and its ё/е rule, the
// typing speed, the cars driven by the typing, the flow between menu, race and results, places.
#include <gtest/gtest.h>
#include <string>
#include "core/input.h"
#include "desk/typing.h"

namespace {

class TypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(5);
    gScripted = true;
    gScript = ScriptInput{};
    gMap = 0;
    trk = Track{};
    typing = TypingGame{};
    for (float& b : gTypeBest) b = 0;
  }
  void TearDown() override {
    gScripted = false;
    gScript = ScriptInput{};
    gMap = 0;
    trk = Track{};
    typing = TypingGame{};
  }
  static void Frame(float dt, std::vector<int> chars = {}) {
    for (size_t k = 0; k < chars.size() && k < 15; k++) gScript.chars[k] = chars[k];
    UpdateTyping(dt);
    ScriptNextFrame();
  }
  static void Press(int key) { gScript.pressed[key] = true; }
  // A race already past its start lights, on text.
  static void Racing(std::vector<int> text) {
    UpdateTyping(0);
    TypeReset(true);
    typing.text = text;
    typing.race.state = RaceState::Racing;
  }
  static std::string Utf8(const std::vector<int>& cps) {
    std::string s;
    for (int c : cps) {
      int n = 0;
      const char* u = CodepointToUTF8(c, &n);
      s.append(u, n);
    }
    return s;
  }
};

TEST_F(TypingTest, TextNeverRepeatsTheLastIndexAcrossLanguages) {
  for (int k = 0; k < 300; k++) {
    const int before = typing.lastText;
    typing.english = GetRandomValue(0, 1) == 1;
    TypeLoad();
    const int count = typing.english ? 3 : 6;
    ASSERT_GE(typing.lastText, 0);
    ASSERT_LT(typing.lastText, count);
    ASSERT_NE(typing.lastText, before) << "load " << k;
    const char* want = typing.english ? TYPE_TEXTS_EN[typing.lastText]
                                      : TYPE_TEXTS_RU[typing.lastText];
    ASSERT_EQ(Utf8(typing.text), want);
  }
  // After Russian text 2 the English texts never give 2.
  for (int k = 0; k < 50; k++) {
    typing.english = false;
    typing.lastText = 2;
    typing.english = true;
    TypeLoad();
    EXPECT_NE(typing.lastText, 2);
  }
  // Decoded as codepoints, not bytes: "отвёртку" holds ё as one entry.
  typing.english = false;
  typing.lastText = 2;
  SetRandomSeed(1);
  while (typing.lastText != 3) TypeLoad();
  EXPECT_EQ(std::count(typing.text.begin(), typing.text.end(), 1105), 1);
  EXPECT_EQ(typing.text[0], 1052);  // М
}

TEST_F(TypingTest, RightAndWrongKeysWithTheYoRuleOneWay) {
  Racing({1105, 1025, 1077, 'a', 'b'});  // ё Ё е a b
  struct Key {
    int c;
    int typed, errors, wrongCp;
  } keys[] = {
      {1077, 1, 0, 0},     // е for ё
      {1045, 2, 0, 0},     // Е for Ё
      {1105, 2, 1, 1105},  // ё for е is wrong
      {1045, 2, 2, 1045},  // so is the capital
      {1077, 3, 2, 0},     // the right letter clears the wrong one
      {'A', 3, 3, 'A'},    // case counts
      {'a', 4, 3, 0},
  };
  for (const Key& k : keys) {
    Frame(0.1f, {k.c});
    EXPECT_EQ(typing.typed, k.typed) << k.c;
    EXPECT_EQ(typing.errors, k.errors) << k.c;
    EXPECT_EQ(typing.wrongCp, k.wrongCp) << k.c;
    if (k.wrongCp) {
      EXPECT_FLOAT_EQ(typing.errT, 0.8f);
      EXPECT_FLOAT_EQ(typing.race.shake, 0.12f);
    }
  }
  Frame(0.5f);  // the flash falls in every frame from the wrong key on
  EXPECT_NEAR(typing.errT, 0.2f, 1e-5);
  EXPECT_FLOAT_EQ(typing.race.shake, 0);
  // The last letter finishes; keys behind it in the same frame count for nothing.
  gScript.chars[0] = 'b';
  gScript.chars[1] = 'x';
  gScript.chars[2] = 'y';
  UpdateTyping(0.1f);
  EXPECT_EQ(typing.typed, 5);
  EXPECT_EQ(typing.errors, 3);
  EXPECT_EQ(typing.race.state, RaceState::Finished);
  EXPECT_TRUE(typing.race.cars[0].finished);
  EXPECT_NEAR(typing.race.cars[0].finishTime, 1.3f, 1e-5);
  EXPECT_EQ(CharPressed(), 0);
  ScriptNextFrame();
  // Keys in the results do nothing.
  Frame(0.1f, {'b'});
  EXPECT_EQ(typing.typed, 5);
  EXPECT_EQ(typing.errors, 3);
}

TEST_F(TypingTest, KeysCountOnlyAfterTheStartLights) {
  UpdateTyping(0);
  Press(KEY_ENTER);
  Frame(1.0f / 60);
  ASSERT_EQ(typing.race.state, RaceState::Countdown);
  const int first = typing.text[0];
  for (int f = 0; f < 179; f++) Frame(1.0f / 60, {first});
  EXPECT_EQ(typing.race.state, RaceState::Countdown);
  EXPECT_EQ(typing.typed, 0);
  EXPECT_EQ(typing.errors, 0);
  for (int f = 0; f < 2 && typing.race.state == RaceState::Countdown; f++) Frame(1.0f / 60);
  ASSERT_EQ(typing.race.state, RaceState::Racing);
  EXPECT_NEAR(typing.race.goT, 2 - 1.0f / 60, 1e-5);  // the banner runs from the start frame
  Frame(1.0f / 60, {first});
  EXPECT_EQ(typing.typed, 1);
}

TEST_F(TypingTest, CharactersPerMinuteEarlyAndLate) {
  Racing(std::vector<int>(100, 'a'));
  // Three keys in the first half second count over one second.
  for (int k = 0; k < 3; k++) Frame(1.0f / 6, {'a'});
  EXPECT_NEAR(typing.cpm, 180, 1e-3);
  // One key every quarter second: at 2 s, 8 keys over 2 s.
  Racing(std::vector<int>(100, 'a'));
  for (int k = 0; k < 8; k++) Frame(0.25f, {'a'});
  EXPECT_NEAR(typing.cpm, 240, 1e-3);
  // At 6 s only the keys of the last 3 s (3.0 to 6.0) count.
  for (int k = 0; k < 16; k++) Frame(0.25f, {'a'});
  EXPECT_EQ(typing.keyTimes.size(), 13u);
  EXPECT_NEAR(typing.cpm, 260, 1e-3);
  // Keys stop: the window empties.
  for (int k = 0; k < 13; k++) Frame(0.25f);
  EXPECT_NEAR(typing.cpm, 0, 1e-3);
}

TEST_F(TypingTest, FinishingSpeedAndTheMapRecord) {
  // 4 letters in half a second count as taking one second.
  Racing({'a', 'b', 'c', 'd'});
  Frame(0.5f, {'a', 'b', 'c', 'd'});
  EXPECT_NEAR(typing.cpm, 240, 1e-3);
  EXPECT_NEAR(gTypeBest[0], 240, 1e-3);
  // 120 letters in 60 s: 120 a minute, which does not beat 240.
  Racing(std::vector<int>(120, 'a'));
  for (int k = 0; k < 120; k++) Frame(0.5f, {'a'});
  EXPECT_EQ(typing.race.state, RaceState::Finished);
  EXPECT_NEAR(typing.cpm, 120, 1e-2);
  EXPECT_NEAR(gTypeBest[0], 240, 1e-3);
  gTypeBest[0] = 100;
  Racing(std::vector<int>(120, 'a'));
  for (int k = 0; k < 120; k++) Frame(0.5f, {'a'});
  EXPECT_NEAR(gTypeBest[0], 120, 1e-2);
  EXPECT_EQ(gTypeBest[1], 0);
  // The speed stays the finishing speed while the others drive on.
  for (int k = 0; k < 20; k++) Frame(0.5f);
  EXPECT_NEAR(typing.cpm, 120, 1e-2);
}

TEST_F(TypingTest, OpponentsProgressAtChosenTimes) {
  struct Case {
    int car, cpm;
    float t, m;  // typed count at t
  } cases[] = {
      {1, 120, 10, 21.582973f},
      {2, 200, 5, 17.542649f},
      {3, 260, 20, 81.459822f},
      {3, 290, 30, 134.495291f},  // past the 100 letters: at the line
  };
  for (const Case& c : cases) {
    Racing(std::vector<int>(100, 'a'));
    typing.aiCpm[c.car] = c.cpm;
    typing.elapsed = c.t - 0.01f;
    Frame(0.01f);
    const float s = trk.len + 9;
    const Racer& r = typing.race.cars[c.car];
    EXPECT_NEAR(r.dist, std::min(c.m / 100, 1.0f) * s - 6, 0.05f) << c.car << " at " << c.t;
    EXPECT_EQ(r.finished, c.m >= 100) << c.car << " at " << c.t;
    if (r.finished) {
      EXPECT_NEAR(r.finishTime, c.t, 1e-4);
    }
  }
  // In the countdown they stand on the line, six metres back.
  UpdateTyping(0);
  TypeReset(true);
  for (int f = 0; f < 60; f++) Frame(1.0f / 60);
  for (const Racer& r : typing.race.cars) {
    EXPECT_FLOAT_EQ(r.dist, -6);
    EXPECT_FLOAT_EQ(r.speed, 0);
  }
}

TEST_F(TypingTest, PlayerCarChasesTheTypedShareButNeverPassesIt) {
  Racing(std::vector<int>(50, 'a'));
  const float s = trk.len + 9;
  Frame(1.0f / 60, {'a', 'a', 'a', 'a', 'a'});
  const float goal = 5 * s / 50 - 6;
  const Racer& me = typing.race.cars[0];
  EXPECT_GT(me.dist, -6);
  EXPECT_LT(me.dist, goal);
  float last = me.dist;
  for (int f = 0; f < 600; f++) {
    Frame(1.0f / 60);
    ASSERT_LE(me.dist, goal + 1e-3f);
    ASSERT_GE(me.dist, last);
    last = me.dist;
  }
  EXPECT_NEAR(me.dist, goal, 0.01f);
  // Pose follows the distance: on its lane, the seg near it.
  EXPECT_GE(me.seg, 0);
  EXPECT_LT(me.seg, (int)trk.pts.size());
}

TEST_F(TypingTest, MenuRaceAndResultsFlow) {
  UpdateTyping(0);
  ASSERT_EQ(typing.race.state, RaceState::Menu);
  ASSERT_FALSE(typing.text.empty());
  EXPECT_FALSE(typing.english);
  // Tab in the menu: English text, still the menu; typed keys are dropped.
  Press(KEY_TAB);
  Frame(0.1f, {'T'});
  EXPECT_TRUE(typing.english);
  EXPECT_EQ(Utf8(typing.text), TYPE_TEXTS_EN[typing.lastText]);
  EXPECT_EQ(typing.race.state, RaceState::Menu);
  EXPECT_EQ(typing.typed, 0);
  // Enter: countdown with the same text.
  const std::vector<int> text = typing.text;
  Press(KEY_ENTER);
  Frame(0.1f);
  EXPECT_EQ(typing.race.state, RaceState::Countdown);
  EXPECT_FLOAT_EQ(typing.race.countdown, 3);
  EXPECT_EQ(typing.text, text);
  // Finish by typing it all.
  for (int f = 0; f < 40; f++) Frame(0.1f);
  ASSERT_EQ(typing.race.state, RaceState::Racing);
  for (size_t k = 0; k < text.size(); k++) Frame(0.1f, {text[k]});
  ASSERT_EQ(typing.race.state, RaceState::Finished);
  // Enter in the results: a new text and the countdown.
  const int last = typing.lastText;
  Press(KEY_ENTER);
  Frame(0.1f);
  EXPECT_EQ(typing.race.state, RaceState::Countdown);
  EXPECT_NE(typing.lastText, last);
  EXPECT_EQ(typing.typed, 0);
  EXPECT_TRUE(typing.english);
  // A map change made elsewhere takes it back to the menu.
  gMap = 2;
  Frame(0.1f);
  EXPECT_EQ(typing.race.state, RaceState::Menu);
  EXPECT_EQ(typing.race.map, 2);
  // Tab in the results: the menu with a Russian text.
  Racing({'a'});
  Frame(0.1f, {'a'});
  ASSERT_EQ(typing.race.state, RaceState::Finished);
  Press(KEY_TAB);
  Frame(0.1f);
  EXPECT_EQ(typing.race.state, RaceState::Menu);
  EXPECT_FALSE(typing.english);
  EXPECT_EQ(Utf8(typing.text), TYPE_TEXTS_RU[typing.lastText]);
  // Arrows in the menu switch the map.
  Press(KEY_RIGHT);
  Frame(0.1f);
  EXPECT_EQ(gMap, 3);
  EXPECT_EQ(typing.race.map, 3);
  EXPECT_EQ(typing.race.state, RaceState::Menu);
}

TEST_F(TypingTest, PlacesWithCloseFinishes) {
  struct Case {
    bool meDone;
    float meT, meDist;
    bool otherDone;
    float otherT, otherDist;
    int place;
  } cases[] = {
      {true, 200.01f, 0, true, 200.00f, 0, 2},  // a hundredth behind, near 200 s
      {true, 200.00f, 0, true, 200.01f, 0, 1},
      {true, 200.00f, 0, true, 200.00f, 0, 1},  // a dead heat ranks the player ahead
      {false, 0, 500, true, 300.0f, 0, 2},      // finished beats unfinished
      {true, 300.0f, 0, false, 0, 900, 1},
  };
  for (const Case& c : cases) {
    Racing({'a', 'b'});
    RaceGame& g = typing.race;
    g.state = RaceState::Finished;
    for (int& a : typing.aiCpm) a = 0;
    g.cars[0].finished = c.meDone;
    g.cars[0].finishTime = c.meT;
    g.cars[0].dist = c.meDist;
    g.cars[2].finished = c.otherDone;
    g.cars[2].finishTime = c.otherT;
    typing.typed = c.meDone ? 2 : 0;
    Frame(0);
    // An unfinished opponent sits where its typing put it; set it after its step.
    if (!c.otherDone) {
      g.cars[2].dist = c.otherDist;
      g.cars[0].dist = c.meDist;
      Frame(0);
      g.cars[2].dist = c.otherDist;
    }
    EXPECT_EQ(g.place, c.place) << c.meT << " vs " << c.otherT;
  }
}

// Ten units a codepoint; Spaced adds half a unit between codepoints, as the font's spacing does.
float Codepoints(const std::string& s) {
  float n = 0;
  for (unsigned char b : s) n += (b & 0xC0) != 0x80 ? 1 : 0;
  return n;
}
float Ten(const std::string& s) { return 10 * Codepoints(s); }
float Spaced(const std::string& s) { return 10 * Codepoints(s) + 0.5f * (Codepoints(s) - 1); }

TEST_F(TypingTest, TextLayoutWrapsWholeWords) {
  // Words of 10-unit letters and 7.2-unit blanks: a word moves down when it would pass 684.
  std::vector<int> text;
  auto word = [&](int len) {
    if (!text.empty()) text.push_back(' ');
    for (int k = 0; k < len; k++) text.push_back('a');
  };
  word(70);  // 700 wide: alone on line 0, never moved
  word(3);   // would start at 707.2: line 1
  word(60);  // from 37.2 to 637.2: fits
  word(4);   // 644.4 + 40 = 684.4 > 684: line 2
  const std::vector<TypeGlyph> lay = TypeLayout(text, Ten);
  ASSERT_EQ(lay.size(), text.size());
  EXPECT_EQ(lay[69].line, 0);
  EXPECT_FLOAT_EQ(lay[69].x, 690);
  EXPECT_EQ(lay[70].line, 0);  // the blank stays on its line
  EXPECT_FLOAT_EQ(lay[70].w, 7.2f);
  EXPECT_EQ(lay[71].line, 1);
  EXPECT_FLOAT_EQ(lay[71].x, 0);
  EXPECT_EQ(lay[75].line, 1);
  EXPECT_NEAR(lay[75].x, 37.2f, 1e-4);
  EXPECT_EQ(lay[136].line, 2);
  EXPECT_FLOAT_EQ(lay[136].x, 0);
}

TEST_F(TypingTest, AWordIsMeasuredWholeWithItsLetterSpacing) {
  // A 47-letter word and a blank leave x at 477.2; a 20-letter word measures 200 glyph by glyph
  // (677.2, inside 684) but 209.5 whole (686.7, past it): it starts the next line.
  std::vector<int> text(47, 0x436);  // "ж"
  text.push_back(' ');
  text.insert(text.end(), 20, 0x436);
  const std::vector<TypeGlyph> lay = TypeLayout(text, Spaced);
  EXPECT_EQ(lay[47].line, 0);
  EXPECT_NEAR(lay[47].x, 470, 1e-3);  // each letter advances by its own width
  EXPECT_EQ(lay[48].line, 1);
  EXPECT_FLOAT_EQ(lay[48].x, 0);
  EXPECT_EQ(lay[67].line, 1);
  EXPECT_NEAR(lay[67].x, 190, 1e-3);
  // With a letter less it measures 199 whole (676.2): it stays on the first line.
  text.pop_back();
  EXPECT_EQ(TypeLayout(text, Spaced)[48].line, 0);
}

}  // namespace
