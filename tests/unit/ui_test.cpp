// The pure pieces of the interface: glyphs, font choice, shadows, wrapping, widget ids, font
// lookup, the objectives' rules, the toasts' places and the energy bar's rules.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include "core/furniture.h"
#include "core/items.h"
#include "core/sim.h"
#include "core/toast.h"
#include "render/fontpath.h"
#include "render/fonts.h"
#include "ui/hud.h"
#include "ui/objectives.h"
#include "ui/widgets.h"

// Calls the interface's calculations directly, with no window opened, and compares their results
// with exact expected values. Many tests walk a table of rows and print the row's input on
// failure. Wrapping and fitting take the measuring function as a parameter, so TenPerChar can
// stand in for a real font. The objectives tests run on global game state: FreshGame sets a known
// start, the test changes a few flags, and BuildObjectives derives the rows anew at each call. The
// toast list is global too and is cleared before it is filled.
TEST(Fonts, GlyphListHoldsTheInterfaceCodepointsInOrder) {
  std::vector<int> g = GlyphList();
  ASSERT_EQ((int)g.size(), GLYPH_COUNT);
  // 95 ASCII, 96 Latin-1, 96 Cyrillic and 9 single signs make 296, so adding a glyph means
  // changing this number and the ranges below.
  ASSERT_EQ(GLYPH_COUNT, 296);
  std::vector<int> want;
  for (int c = 32; c <= 126; c++) want.push_back(c);
  for (int c = 160; c <= 255; c++) want.push_back(c);
  for (int c = 0x400; c <= 0x45F; c++) want.push_back(c);
  // en dash, em dash, ellipsis, bullet, numero sign, then the left, up, right and down arrows
  for (int c : {0x2013, 0x2014, 0x2026, 0x2022, 0x2116, 0x2190, 0x2191, 0x2192, 0x2193}) want.push_back(c);
  // Compares whole vectors, so a swapped order or a duplicate fails as well as a missing
  // codepoint.
  EXPECT_EQ(g, want);
  // Every letter of the Russian alphabet is in it.
  for (int c : {0x410, 0x42F, 0x430, 0x44F, 0x401, 0x451})
    EXPECT_NE(std::find(g.begin(), g.end(), c), g.end()) << c;
}

// The limit is inclusive: 30 still gets the small font and 30.5 the big one. Addresses are
// compared, so FontFor must return a reference to one of the two global fonts, not a copy.
TEST(Fonts, SizesUpToThirtyUseTheSmallFont) {
  struct Case {
    float size;
    const Font* font;
  } cases[] = {{8, &fontSmall}, {29.9f, &fontSmall}, {30, &fontSmall}, {30.5f, &fontBig}, {31, &fontBig}, {72, &fontBig}};
  for (const Case& c : cases) EXPECT_EQ(&FontFor(c.size), c.font) << c.size;
}

// The product is truncated, not rounded: alpha 1 gives 0.6 and so 0, alpha 2 gives 1.2 and so 1.
TEST(Fonts, ShadowIsSixTenthsOfTheTextAlpha) {
  struct Case {
    unsigned char alpha, shadow;
  } cases[] = {{100, 60}, {255, 153}, {0, 0}, {1, 0}, {2, 1}, {235, 141}};
  for (const Case& c : cases) EXPECT_EQ(ShadowAlpha(c.alpha), c.shadow) << (int)c.alpha;
}

// Ten pixels a codepoint, so the breaks are easy to see.
static float TenPerChar(const std::string& s, float) {
  float n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "абв" is six bytes but
  // 30 wide. A stray 0xFF counts as a character of its own.
  for (unsigned char b : s)
    if ((b & 0xC0) != 0x80) n += 10;
  return n;
}

// A break comes before the character that would pass maxWidth, even when the line is still empty.
// That is why "W" at width 5 gives an empty line first, while "WX" gives just one empty line and
// not two. Each line feed ends a line, so a trailing one leaves an empty last line.
TEST(Fonts, WrapBreaksByCharacterAndLineFeed) {
  struct Case {
    const char* what;
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
  } cases[] = {
      {"empty text", "", 100, {""}},
      {"letter, two line feeds, letter", "a\n\nb", 100, {"a", "", "b"}},
      {"fits exactly", "abc", 30, {"abc"}},
      {"Cyrillic letters stay whole", "абвгд", 30, {"абв", "гд"}},
      {"a character wider than the line", "W", 5, {"", "W"}},
      {"two wide characters", "WX", 5, {"", "W", "X"}},
      {"trailing line feed", "ab\n", 100, {"ab", ""}},
      {"break then line feed", "abcd\ne", 30, {"abc", "d", "e"}},
      {"em dash, ellipsis and arrows", "а—…→б", 30, {"а—…", "→б"}},
      {"a stray byte advances by one", "a\xff" "b", 100, {"a\xff" "b"}},
      {"a cut sequence at the end", "ab\xd0", 100, {"ab\xd0"}},
  };
  for (const Case& c : cases) {
    std::vector<WrapLine> got = WrapText(c.text, 40, c.maxWidth, 20, TenPerChar);
    // Stops the test on a wrong line count, since the loop below indexes c.lines by the result's
    // size.
    ASSERT_EQ(got.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < got.size(); i++) {
      EXPECT_EQ(got[i].text, c.lines[i]) << c.what << " line " << i;
      // With a start of 40 and a size of 20, the lines sit at 40, 65, 90 and so on.
      EXPECT_FLOAT_EQ(got[i].y, 40 + 25.0f * i) << c.what << " line " << i;  // 1.25 x size apart
    }
  }
}

// In "ab  cdef" at width 50, four characters and the ellipsis would fit, but the two blanks at the
// cut are dropped, which leaves "ab…" at 30.
TEST(Fonts, FitTextCutsWholeCharactersAndEndsWithAnEllipsis) {
  struct Case {
    std::string text;
    float maxWidth;
    std::string want;
  } cases[] = {
      {"abc", 30, "abc"},                    // fits exactly: whole
      {"abcd", 30, "ab…"},                   // the ellipsis counts toward the width
      {"Зуббик Синий", 50, "Зубб…"},         // Cyrillic letters stay whole
      {"ab  cdef", 50, "ab…"},               // no blanks left before the ellipsis
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    std::string got = FitText(c.text, c.maxWidth, 16, TenPerChar);
    EXPECT_EQ(got, c.want) << c.text;
    if (!c.text.empty()) {
      EXPECT_LE(TenPerChar(got, 16), c.maxWidth) << c.text;
    }
  }
}

// Widgets with the same position and width share an id unless their salts differ. The first two
// rows fit a salt mixed in by exclusive or: the low three bits go from 6 to 1 under salt 7. In the
// fourth row -0.5 becomes 0 and not -1, and 64.9 becomes 64. An id of 0 is a possible result.
TEST(Widgets, IdMixesPositionAndWidthButNotHeight) {
  struct Case {
    Rectangle r;
    int salt;
    int id;
  } cases[] = {
      {{10, 20, 100, 40}, 0, 1693869286},
      {{10, 20, 100, 40}, 7, 1693869281},
      {{10, 20, 100, 999}, 0, 1693869286},     // the height takes no part
      {{-0.5f, 3.3f, 64.9f, 64}, 5, -701365915},  // truncation toward zero
      {{1000, 700, 260, 76}, 11, 1100912755},  // products wrap around
      {{0, 0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidgetId(c.r, c.salt), c.id) << c.r.x << "," << c.r.y << "," << c.r.width << " salt " << c.salt;
}

TEST(FontPath, FirstExistingFileWinsInListOrder) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directory.
  fs::path dir = fs::temp_directory_path() / ("kv-fontpath-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string a = (dir / "a.ttf").string(), b = (dir / "b.ttf").string(), c = (dir / "c.ttf").string();
  // Only b and c are created, and empty: existence is what counts, not content. The path a stays
  // missing, so the search has to go past it.
  for (const std::string& f : {b, c}) std::fclose(std::fopen(f.c_str(), "wb"));
  const char* const list[] = {"C:/Windows/Fonts/none.ttf", a.c_str(), b.c_str(), c.c_str()};
  EXPECT_EQ(FirstExistingFile(list, 4), b);
  // A count of 2 ends the search before b, so the result is the empty string although later
  // entries exist.
  EXPECT_EQ(FirstExistingFile(list, 2), "");
  EXPECT_EQ(FirstExistingFile(list, 0), "");
  fs::remove_all(dir);
}

// A fresh world and a player who has done nothing yet.
static void FreshGame() {
  // The reset comes first, so that the values written below are the ones that stand.
  ResetWorld();
  for (Slot& s : inv) s = EMPTY_SLOT;
  for (bool& g : gotTool) g = false;
  for (Component& c : comps) {
    c.removedOnce = false;
    c.dust = 0.5f;
  }
  won = false;
  usedDesktop = false;
}

// Adds up the done flags as 0 or 1 over freshly built rows.
static int DoneCount() {
  int n = 0;
  for (const ObjectiveRow& r : BuildObjectives()) n += r.done;
  return n;
}

TEST(Objectives, AFreshGameHasNothingDone) {
  FreshGame();
  gotTool[Tazler] = true;  // the gadget counts for nothing
  std::vector<ObjectiveRow> rows = BuildObjectives();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].text, "Возьмите инструменты со стола (0/3)");
  EXPECT_EQ(rows[1].text, "Разберите компьютер (0/17)");
  EXPECT_EQ(rows[2].text, "Почистите от пыли кисточкой (пыль 50%)");
  EXPECT_EQ(rows[3].text, "Соберите его и включите");
  EXPECT_EQ(rows[4].text, "Сядьте за монитор и зайдите в систему");
  EXPECT_EQ(DoneCount(), 0);
}

TEST(Objectives, ToolsCountFromTheirFirstArrival) {
  FreshGame();
  ASSERT_TRUE(AddItem(Screwdriver));
  for (Slot& s : inv) s = EMPTY_SLOT;  // dropped again
  // Picking up the same tool a second time must not count twice, so the row stays at 1/3.
  ASSERT_TRUE(AddItem(Screwdriver));
  EXPECT_EQ(BuildObjectives()[0].text, "Возьмите инструменты со стола (1/3)");
  AddItem(Wrench);
  EXPECT_FALSE(BuildObjectives()[0].done);
  AddItem(HexKey);
  EXPECT_EQ(BuildObjectives()[0].text, "Возьмите инструменты со стола (3/3)");
  EXPECT_TRUE(BuildObjectives()[0].done);
}

TEST(Objectives, EveryPartMustHaveBeenOutOnce) {
  FreshGame();
  // Starts at 1 to leave part 0 untouched, which gives 16 of 17, one short of done.
  for (size_t i = 1; i < comps.size(); i++) comps[i].removedOnce = true;
  EXPECT_EQ(BuildObjectives()[1].text, "Разберите компьютер (16/17)");
  EXPECT_FALSE(BuildObjectives()[1].done);
  comps[0].removedOnce = true;
  EXPECT_EQ(BuildObjectives()[1].text, "Разберите компьютер (17/17)");
  EXPECT_TRUE(BuildObjectives()[1].done);
}

// The tick follows the rounded percentage, not the raw dust: 0.004 shows 0% and counts as done,
// while 0.005 rounds up to 1% and does not.
TEST(Objectives, DustRoundsHalfUpAndTicksAtZero) {
  struct Case {
    float dust;
    const char* text;
    bool done;
  } cases[] = {
      {0.004f, "Почистите от пыли кисточкой (пыль 0%)", true},
      {0.005f, "Почистите от пыли кисточкой (пыль 1%)", false},
      {0, "Почистите от пыли кисточкой (пыль 0%)", true},
      {1, "Почистите от пыли кисточкой (пыль 100%)", false},
  };
  for (const Case& c : cases) {
    FreshGame();
    for (Component& p : comps) p.dust = c.dust;
    ObjectiveRow row = BuildObjectives()[2];
    EXPECT_EQ(row.text, c.text) << c.dust;
    EXPECT_EQ(row.done, c.done) << c.dust;
  }
  // The mean counts: one dusty part among clean ones.
  FreshGame();
  for (Component& p : comps) p.dust = 0;
  // 0.17 spread over 17 parts is a mean of 0.01, shown as 1%.
  comps[3].dust = 0.17f;
  EXPECT_EQ(BuildObjectives()[2].text, "Почистите от пыли кисточкой (пыль 1%)");
}

TEST(Objectives, BootAndDeskTickOnlyFromTheirFlags) {
  FreshGame();
  for (Component& p : comps) p.dust = 0;
  pc = PcState::Running;  // running without having been taken apart
  EXPECT_FALSE(BuildObjectives()[3].done);
  won = true;
  EXPECT_TRUE(BuildObjectives()[3].done);
  usedDesktop = true;
  EXPECT_TRUE(BuildObjectives()[4].done);
  // The three are the clean parts, the boot and the desk; the tools and the dismantling rows are
  // still open.
  EXPECT_EQ(DoneCount(), 3);
  // pc is global, so it is switched off again for the tests that run later.
  pc = PcState::Off;
}

// With no parts there is no mean to take, and the row must read 0% instead of dividing by zero.
TEST(Objectives, NoPartsShowNoDust) {
  FreshGame();
  comps.clear();
  std::vector<ObjectiveRow> rows = BuildObjectives();
  EXPECT_EQ(rows[2].text, "Почистите от пыли кисточкой (пыль 0%)");
  ResetWorld();
}

// Boxes 30 high at steps of 36 leave a gap of 6. Both alphas fall in proportion over the last
// second, truncated: 0.5 s left gives 127 of 255. The slide starts only in the last third of a
// second and covers 30 pixels: at 0.1 s it is 30 * (1 - 0.3) = 21, so x is 14 - 21 = -7.
TEST(Toasts, StackUnderThePanelAndFadeAtTheEnd) {
  for (int k = 0; k < 5; k++) {
    ToastPlace p = PlaceToast(k, 4.5f, 100);
    EXPECT_FLOAT_EQ(p.box.y, 222 + 36 * k);
    EXPECT_FLOAT_EQ(p.box.x, 14);
    EXPECT_FLOAT_EQ(p.box.width, 134);
    EXPECT_FLOAT_EQ(p.box.height, 30);
    EXPECT_EQ(p.boxAlpha, 200);
    EXPECT_EQ(p.textAlpha, 255);
  }
  struct Case {
    float t, x;
    int boxAlpha, textAlpha;
  } cases[] = {{1, 14, 200, 255}, {0.5f, 14, 100, 127}, {1 / 3.0f, 14, 66, 85}, {0.1f, -7, 20, 25}, {0, -16, 0, 0}};
  for (const Case& c : cases) {
    ToastPlace p = PlaceToast(2, c.t, 50);
    EXPECT_NEAR(p.box.x, c.x, 1e-4) << c.t;
    EXPECT_EQ(p.boxAlpha, c.boxAlpha) << c.t;
    EXPECT_EQ(p.textAlpha, c.textAlpha) << c.t;
  }
}

TEST(Toasts, ListShowsTheFiveNewestUntilTheirTimeRunsOut) {
  toasts.clear();
  // The sixth toast pushes out the oldest, "a".
  for (int i = 0; i < 6; i++) Toast(std::string(1, (char)('a' + i)), WHITE);
  ASSERT_EQ(toasts.size(), 5u);
  for (int k = 0; k < 5; k++) EXPECT_EQ(toasts[k].text, std::string(1, (char)('b' + k)));  // oldest on top
  for (int f = 0; f < 89; f++) TickToasts(0.05f);  // 4.45 s
  EXPECT_EQ(toasts.size(), 5u);
  EXPECT_LT(PlaceToast(0, toasts[0].timeLeft, 10).box.x, 14);  // sliding out
  // Two ticks carry the total to 4.55 s, so the result does not hang on float rounding at exactly
  // 4.5 s.
  for (int f = 0; f < 2; f++) TickToasts(0.05f);
  EXPECT_TRUE(toasts.empty());
}

// Endless mode overrides the level: 0.1 would otherwise get the low-energy red. The limits belong
// to the upper band, so 0.2 is already amber and 0.5 green. The label rounds to the nearest
// percent, as 0.574 and 0.575 show.
TEST(EnergyBar, ColoursAndLabelFollowTheEnergy) {
  struct Case {
    float e;
    bool endless;
    Color left;
    const char* label;
  } cases[] = {
      {0.1f, true, {255, 90, 70, 255}, "Энергия: без лимита"},
      {0.19f, false, {240, 70, 60, 255}, "Энергия 19%"},
      {0.2f, false, {255, 190, 60, 255}, "Энергия 20%"},
      {0.5f, false, {60, 225, 140, 255}, "Энергия 50%"},
      {0.574f, false, {60, 225, 140, 255}, "Энергия 57%"},
      {0.575f, false, {60, 225, 140, 255}, "Энергия 58%"},
      {0.02f, false, {240, 70, 60, 255}, "Энергия 2%"},
      {1.0f, false, {60, 225, 140, 255}, "Энергия 100%"},
  };
  for (const Case& c : cases) {
    EnergyFill f = EnergyColors(c.e, c.endless);
    EXPECT_EQ(f.left.r, c.left.r) << c.e;
    EXPECT_EQ(f.left.g, c.left.g) << c.e;
    EXPECT_EQ(f.left.b, c.left.b) << c.e;
    EXPECT_EQ(EnergyLabel(c.e, c.endless), c.label) << c.e;
  }
  EXPECT_EQ(EnergyColors(0.1f, true).right.g, 170);
  EXPECT_EQ(EnergyColors(0.3f, false).right.g, 230);
}
