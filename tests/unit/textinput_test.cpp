// Typed text: the one-line field's limits, digits, control characters and Backspace over
// multi-byte and stray bytes; key repeat; bullets; focus from the next frame; the multi-line
// editor's byte limit with its overshoot.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/input.h"
#include "ui/textinput.h"

namespace {
// Drives the text editors with scripted keys and characters instead of a real keyboard, and
// compares the resulting UTF-8 text. Each simulated frame is loaded by Frame and then consumed by
// EditField or EditMultiline. The script and the focused field are globals, so the fixture resets
// them before a test. The one-line field counts its limit in characters, the multi-line editor in
// bytes, and both erase whole characters.
class TextInput : public ::testing::Test {
 protected:
  // focusField outlives a test and is not restored in TearDown, so the click test depends on this
  // reset to start with field 0 focused.
  void SetUp() override {
    gScripted = true;
    gScript = ScriptInput{};
    focusField = 0;
  }
  void TearDown() override {
    gScript = ScriptInput{};
    gScripted = false;
  }
  // One frame of input: up to 15 typed codepoints and the Backspace key's state.
  static void Frame(const std::vector<int>& chars, bool backspace = false, bool repeat = false) {
    // The script advances first and is filled afterwards. A test that needs another key, such as
    // Enter, must therefore set it after Frame and before the editor runs.
    ScriptNextFrame();
    // Codepoints past the fifteenth are dropped without a word, so longer input has to be spread
    // over several frames.
    for (size_t i = 0; i < chars.size() && i < 15; i++) gScript.chars[i] = chars[i];
    gScript.pressed[KEY_BACKSPACE] = backspace;
    gScript.repeat[KEY_BACKSPACE] = repeat;
  }
};

const int YA = 0x44F;  // я, two bytes
}  // namespace

TEST_F(TextInput, FieldTakesWhatItsRulesAllow) {
  struct Case {
    const char* what;
    std::string text;
    bool digitsOnly;
    int maxLen;
    std::vector<int> chars;
    bool backspace;
    std::string want;
  } cases[] = {
      {"a letter is refused by a digits field, the digit after it taken", "7777", true, 5, {'a', '5', '6'}, false, "77775"},
      {"control characters and Enter's code are dropped", "", false, 10, {8, 13, 9, 27, 'x'}, false, "x"},
      {"Cyrillic and a four-byte character count one each", "", false, 3, {YA, 0x1F600, 0x20AC, 'z'}, false,
       "я\xF0\x9F\x98\x80€"},
      {"no valid UTF-8 form: dropped", "", false, 10, {0xD800, 0xDFFF, 0x110000, 'k'}, false, "k"},
      {"typed before Backspace in the same frame", "ab", false, 10, {'c'}, true, "ab"},
      {"Backspace removes both bytes of a Cyrillic letter", "aя", false, 10, {}, true, "a"},
      {"Backspace removes all three bytes of the euro sign", "a€", false, 10, {}, true, "a"},
      {"Backspace on an empty text", "", false, 10, {}, true, ""},
      {"Backspace on stray continuation bytes only", "\x80\xBF\x80", false, 10, {}, true, ""},
      {"Backspace removes a cut two-byte character whole", "ab\xD0", false, 10, {}, true, "ab"},
      {"Backspace removes a cut three-byte character whole", "a\xE2\x82", false, 10, {}, true, "a"},
      {"a full field still takes Backspace", "12345", true, 5, {'6'}, true, "1234"},
  };
  for (const Case& c : cases) {
    Field f{c.text, false, c.digitsOnly, c.maxLen};
    Frame(c.chars, c.backspace);
    // Enter is down in every case to show that a one-line field never gains a line feed from it.
    gScript.pressed[KEY_ENTER] = true;
    EditField(f);
    EXPECT_EQ(f.text, c.want) << c.what;
  }
}

TEST_F(TextInput, FieldOfTwentyFourTakesTwentyFourCyrillicLetters) {
  Field f{"", false, false, 24};
  // Two frames offer 30 letters: the first adds 15, the second 9 more, and the last 6 are refused.
  // A limit counted in bytes would have stopped at 12 letters.
  for (int frame = 0; frame < 2; frame++) {
    Frame(std::vector<int>(15, YA));
    EditField(f);
  }
  EXPECT_EQ(f.text.size(), 48u);
  EXPECT_EQ(GetCodepointCount(f.text.c_str()), 24);
}

TEST_F(TextInput, EachTypedCharacterReachesOneEditorOnly) {
  Field a{"", false, false, 10}, b{"", false, false, 10};
  Frame({'q', 'w'});
  EditField(a);
  // The first editor has already drained the character queue, so the second finds nothing in the
  // same frame. The order of calls decides who gets the typing, which is why a screen should edit
  // just its focused field.
  EditField(b);
  EXPECT_EQ(a.text, "qw");
  EXPECT_EQ(b.text, "");
}

TEST_F(TextInput, HeldBackspaceErasesAtTheRepeatRate) {
  Field f{"абвгдежз", false, false, 24};
  // pressed, held (no repeat yet), then repeats on some frames only
  struct Step { bool pressed, repeat; } steps[] = {{true, false}, {false, false}, {false, false}, {false, true},
                                                   {false, false}, {false, true}, {false, true}};
  int removals = 0;
  for (const Step& s : steps) {
    // Counted in codepoints, because erasing one of these letters shortens the string by two
    // bytes.
    int before = GetCodepointCount(f.text.c_str());
    Frame({}, s.pressed, s.repeat);
    EditField(f);
    int gone = before - GetCodepointCount(f.text.c_str());
    EXPECT_EQ(gone, (s.pressed || s.repeat) ? 1 : 0);
    removals += gone;
  }
  // One press and three repeats; the frames where the key is merely held remove nothing, so four
  // of the eight letters remain.
  EXPECT_EQ(removals, 4);
  EXPECT_EQ(f.text, "абвг");
}

TEST_F(TextInput, MaskedFieldShowsOneBulletPerCharacter) {
  Field f{"пар1", true, false, 24};
  // Seven bytes but four characters, so a bullet per byte would give away the kind of letters
  // typed. Masking changes what is shown and leaves the text itself alone, as the next check
  // proves.
  EXPECT_EQ(ShownText(f), "••••");
  f.masked = false;
  EXPECT_EQ(ShownText(f), "пар1");
  f.text.clear();
  f.masked = true;
  EXPECT_EQ(ShownText(f), "");
}

TEST_F(TextInput, ClickFocusesAFieldFromTheNextFrame) {
  Rectangle r0{100, 100, 300, 50}, r1{100, 200, 300, 50};
  Vector2 in1{150, 220}, outside{700, 600};
  // Frame 1: a click on field 1 while field 0 has the focus.
  EXPECT_TRUE(TakeFieldFocus(0, r0, in1, true));
  EXPECT_FALSE(TakeFieldFocus(1, r1, in1, true)) << "drawn unfocused in the frame of the click";
  // The focus has moved although the call returned false: the return value is the focus as it was
  // before the click. Field 0 was already told it had the focus in this frame, so answering true
  // here would make two fields focused at once.
  EXPECT_EQ(focusField, 1);
  // Frame 2: no click.
  EXPECT_FALSE(TakeFieldFocus(0, r0, in1, false));
  EXPECT_TRUE(TakeFieldFocus(1, r1, in1, false));
  // A click outside every field keeps the focus.
  TakeFieldFocus(0, r0, outside, true);
  // The results are ignored here, since what matters is that neither call moves the focus.
  TakeFieldFocus(1, r1, outside, true);
  EXPECT_EQ(focusField, 1);
}

TEST_F(TextInput, MultilineLimitIsTestedBeforeEachCharacter) {
  struct Case {
    const char* what;
    std::string text;
    // In bytes, and compared before a character is added, so the text can end up to three bytes
    // above it. At 599 of 600 the two-byte letter still fits the test and gives 601; then 'b' and
    // Enter are both refused. With a limit of 4, three bytes plus a four-byte character give 7.
    // Storage or a message sized to exactly the limit would be too small.
    size_t limit;
    std::vector<int> chars;
    bool enter, enterRepeat, backspace;
    std::string want;
    // Tells whether the text differs afterwards, not whether a key was pressed: a refused letter
    // or Backspace on an empty text gives false.
    bool changed;
  } cases[] = {
      {"a letter at limit - 1 overshoots by one byte", std::string(599, 'a'), 600, {YA, 'b'}, true, false, false,
       std::string(599, 'a') + "я", true},
      {"past the limit nothing is taken, Enter neither", std::string(599, 'a') + "я", 600, {'b'}, true, false, false,
       std::string(599, 'a') + "я", false},
      {"Backspace brings it below the limit", std::string(599, 'a') + "я", 600, {}, false, false, true,
       std::string(599, 'a'), true},
      {"a four-byte character at limit - 1 overshoots by three", "abc", 4, {0x1F600, 'z'}, false, false, false,
       "abc\xF0\x9F\x98\x80", true},
      {"Enter appends a line feed after the characters", "ab", 10, {'c'}, true, false, false, "abc\n", true},
      {"a repeating Enter adds nothing", "ab", 10, {}, false, true, false, "ab", false},
      {"control characters change nothing", "ab", 10, {9, 13, 8}, false, false, false, "ab", false},
      {"Backspace on an empty text changes nothing", "", 10, {}, false, false, true, "", false},
      {"Backspace over stray continuation bytes empties it", "\x80\x80", 10, {}, false, false, true, "", true},
  };
  for (const Case& c : cases) {
    // The editor changes the string in place, so it works on a copy of the constant case.
    std::string t = c.text;
    Frame(c.chars, c.backspace);
    gScript.pressed[KEY_ENTER] = c.enter;
    // Set apart from the press because a held Enter must add no further lines, unlike Backspace,
    // which does repeat in the one-line field.
    gScript.repeat[KEY_ENTER] = c.enterRepeat;
    EXPECT_EQ(EditMultiline(t, c.limit), c.changed) << c.what;
    EXPECT_EQ(t, c.want) << c.what;
  }
}
