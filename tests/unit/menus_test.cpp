// The pause menu's items per network mode, the name screen's typing and confirmation with its
// routes, the rules of a player seated at a desk computer, and where the desk overlay's button
// and lines stand over the desktop.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include "core/settings.h"
#include "desk/os.h"
#include "main/menus.h"
#include "main/screens.h"
#include "multiplayer/hostjoin.h"
#include "render/skins.h"
#include "rules_fixture.h"
#include "ui/skin.h"
#include "tempdir.h"

namespace {

// Checks pause items, name entry and desk rules by writing the game's globals, calling one rule
// function and reading the globals back. The two fixtures build on RulesTest: one adds a temporary
// folder and a known profile, the other seats the player at a desk. Typed text reaches the code
// through gScript, one frame at a time. Most tests loop over a table of rows, and since globals
// outlive a row, each loop sets again the state its rows depend on.
TEST(PauseMenu, ItemsFollowTheNetworkMode) {
  struct Case {
    int mode;
    std::vector<std::string> items;
  };
  const Case CASES[] = {
      {NetMode::Offline,
       {"Продолжить", "Сменить зуббика", "Настройки", "Управление", "Начать заново", "В главное меню",
        "Выход из игры"}},
      {NetMode::Host,
       {"Продолжить", "Панель админа (P)", "Сменить зуббика", "Настройки", "Управление",
        "Начать заново (для всех)", "Закрыть сервер", "Выход из игры"}},
      {NetMode::Client,
       {"Продолжить", "Сменить зуббика", "Настройки", "Управление", "Отключиться", "Выход из игры"}},
  };
  for (const Case& c : CASES) {
    // PauseItems returns C strings. They are copied into std::string so that the comparison below
    // is by text and not by pointer.
    std::vector<const char*> got = PauseItems(c.mode);
    std::vector<std::string> texts(got.begin(), got.end());
    EXPECT_EQ(texts, c.items) << "mode " << c.mode;
  }
}

class PauseRoutes : public RulesTest {
 protected:
  void TearDown() override {
    exitTime = -1;
    skinFromPause = false;
    backScreen = Screen::MainMenu;
    RulesTest::TearDown();
  }
};

// Where each item leads, per mode: the screen after the click and what else it did.
TEST_F(PauseRoutes, EachItemLeadsWhereItsLabelSays) {
  enum Does : int {
    Nothing = 0,
    BackToPause = 1,  // the opened screen returns to the pause menu
    SkinFromPause = 2,
    Restart = 4,      // the world action: a fresh world and player, the game goes on
    Leave = 8,        // the online game left (a host's server closed), a fresh world and player
    Exit = 16,        // the exit animation runs
  };
  struct Route {
    const char* label;
    Screen to;
    int does;
  };
  struct Case {
    int mode;
    std::vector<Route> routes;
  };
  const Route CONTINUE{"Продолжить", Screen::Playing, Nothing};
  const Route SKIN{"Сменить зуббика", Screen::SkinSelect, SkinFromPause};
  const Route SETTINGS{"Настройки", Screen::Settings, BackToPause};
  const Route CONTROLS{"Управление", Screen::Controls, BackToPause};
  const Route EXIT{"Выход из игры", Screen::MainMenu, Exit};
  const Case CASES[] = {
      {NetMode::Offline,
       {CONTINUE, SKIN, SETTINGS, CONTROLS, {"Начать заново", Screen::Playing, Restart},
        {"В главное меню", Screen::MainMenu, Leave}, EXIT}},
      {NetMode::Host,
       {CONTINUE, {"Панель админа (P)", Screen::AdminPanel, Nothing}, SKIN, SETTINGS, CONTROLS,
        {"Начать заново (для всех)", Screen::Playing, Restart}, {"Закрыть сервер", Screen::MainMenu, Leave}, EXIT}},
      {NetMode::Client,
       {CONTINUE, SKIN, SETTINGS, CONTROLS, {"Отключиться", Screen::MainMenu, Leave}, EXIT}},
  };
  for (const Case& c : CASES) {
    std::vector<const char*> items = PauseItems(c.mode);
    ASSERT_EQ(items.size(), c.routes.size()) << "mode " << c.mode;
    for (size_t i = 0; i < items.size(); i++) {
      const Route& r = c.routes[i];
      SCOPED_TRACE(std::string("mode ") + std::to_string(c.mode) + ": \"" + items[i] + "\"");
      EXPECT_STREQ(items[i], r.label);
      netMode = c.mode;
      screen = Screen::Pause;
      backScreen = Screen::MainMenu;
      skinFromPause = false;
      exitTime = -1;
      pc = PcState::Running;
      P.energy = 0.3f;
      toasts.clear();
      PauseItemChosen(items[i]);
      EXPECT_EQ((int)screen, (int)r.to) << "the screen it leads to";
      EXPECT_EQ(backScreen == Screen::Pause, (r.does & BackToPause) != 0) << "where that screen returns";
      EXPECT_EQ(skinFromPause, (r.does & SkinFromPause) != 0) << "the skin screen returns to play";
      EXPECT_EQ(Toasted("Игра начата заново"), (r.does & Restart) != 0) << "the restart";
      EXPECT_EQ(netMode == NetMode::Offline, c.mode == NetMode::Offline || (r.does & Leave)) << "the online game left";
      bool fresh = r.does & (Restart | Leave);
      EXPECT_EQ(pc == PcState::Off, fresh) << "a fresh world";
      EXPECT_EQ(P.energy == 1.0f, fresh) << "a fresh player";
      EXPECT_EQ(exitTime >= 0, (r.does & Exit) != 0) << "the exit animation";
    }
  }
}

// The cut comes before the fallback: three spaces shrink to nothing and then give the name of skin
// 3, just as an empty field gives the name of skin 5.
TEST(NameScreen, ConfirmedNameCutsTrailingSpacesAndFallsBackToTheSkin) {
  struct Case {
    const char* typed;
    int skin;
    std::string want;
  };
  const Case CASES[] = {
      {"Вася  ", 0, "Вася"},
      {"Зуббик Вася", 3, "Зуббик Вася"},  // spaces inside stay
      {"   ", 3, SKINS[3].name},
      {"", 5, SKINS[5].name},
      {" Вася", 0, " Вася"},  // only the trailing ones go
  };
  for (const Case& c : CASES) EXPECT_EQ(ConfirmedName(c.typed, c.skin), c.want) << "'" << c.typed << "'";
}

// The base SetUp runs first so that the values written here win, and TearDown undoes the steps in
// reverse. The temporary folder matters because ConfirmName saves player.cfg under a relative
// path.
class NameTest : public RulesTest {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    RulesTest::SetUp();
    ASSERT_TRUE(work.Enter("name"));
    dir = work.dir;
    gSkin = 3;
    gName.clear();
    lastIp = "10.0.0.7";
    gToken = "abcdefabcdefabcdef";
    skinFromPause = false;
    pendingMode = 0;
    fJoinIp.text.clear();
    // The old error and the focus on field 2 are there so that a route which clears them can be
    // told from one that leaves them alone.
    netError = "старая ошибка";
    focusField = 2;
  }
  void TearDown() override {
    ASSERT_TRUE(work.Leave());
    RulesTest::TearDown();
  }
  static std::string Profile() { return ReadFile("player.cfg"); }
  // Types the codepoints in one frame each, as the window delivers them.
  static void Type(const std::u32string& text) {
    for (char32_t c : text) {
      gScript = ScriptInput{};
      gScript.chars[0] = (int)c;
      TypeName();
    }
    // Without this last reset the final letter would still be queued for the next call that reads
    // characters.
    gScript = ScriptInput{};
  }
};

// The limit counts codepoints, not bytes: 18 letters are typed and 16 stay, which is 32 bytes in
// UTF-8. One backspace must take both bytes of a letter, or the name would end in half a
// character.
TEST_F(NameTest, TypingTakesSixteenCodepointsAndBackspaceRemovesWholeLetters) {
  Type(U"Абвгдеёжзийклмнопр");  // 18 Cyrillic letters
  EXPECT_EQ(gName, "Абвгдеёжзийклмно");
  EXPECT_EQ(GetCodepointCount(gName.c_str()), NAME_LEN_MAX);
  gScript.pressed[KEY_BACKSPACE] = true;
  TypeName();
  EXPECT_EQ(gName, "Абвгдеёжзийклмн");
  gScript = ScriptInput{};
  gScript.chars[0] = '\t';  // control characters are not part of a name
  TypeName();
  EXPECT_EQ(gName, "Абвгдеёжзийклмн");
}

// pendingMode 0 from SetUp selects the solo route. The file holds skin, name, last address and
// token, one per line, and the name in it must already be cut.
TEST_F(NameTest, ASoloStartSavesTheProfileResetsTheWorldAndGreets) {
  gName = "Зуббик Вася  ";
  P.energy = 0.1f;
  screen = Screen::NameEntry;
  ConfirmName();
  EXPECT_EQ(gName, "Зуббик Вася");
  EXPECT_EQ(Profile(), TextFile("3\nЗуббик Вася\n10.0.0.7\nabcdefabcdefabcdef\n"));
  EXPECT_EQ(screen, Screen::Playing);
  EXPECT_EQ(skipMouse, 2);
  EXPECT_FLOAT_EQ(P.energy, 1.0f) << "the local player was reset";
  ASSERT_EQ(toasts.size(), 2u);
  EXPECT_EQ(toasts[0].text, "Привет, Зуббик Вася! Возьми инструменты со стола у стены (клавиша E)");
  EXPECT_EQ(toasts[1].text, "V — вид со спины, Tab — инвентарь, тазлер уже в руке");
}

// skinFromPause selects this route. Energy 0.4 must survive, where the solo start would refill it
// to 1, and the flag must drop so that the next confirmation takes its normal route.
TEST_F(NameTest, AChangeOfCharacterReturnsToPlayWithoutAReset) {
  skinFromPause = true;
  gName.clear();
  P.energy = 0.4f;
  ConfirmName();
  EXPECT_EQ(gName, SKINS[3].name);
  EXPECT_EQ(screen, Screen::Playing);
  EXPECT_FLOAT_EQ(P.energy, 0.4f);
  EXPECT_FALSE(skinFromPause);
  EXPECT_EQ(LastToast(), std::string("Теперь ты — ") + SKINS[3].name + " по имени " + SKINS[3].name);
  // The line feeds on both sides make the match cover a whole line of the profile and not a part
  // of one.
  EXPECT_NE(Profile().find(TextFile(std::string("\n") + SKINS[3].name + "\n")), std::string::npos);
}

TEST_F(NameTest, HostAndJoinOpenTheirFormsWithAFreshState) {
  struct Case {
    int mode;
    const char* typedIp;
    Screen to;
    std::string ip;
  };
  // The last server's address fills the join field only while that field is empty; a typed address
  // stays. Hosting leaves the field as it was.
  const Case CASES[] = {
      {1, "", Screen::HostSetup, ""},
      {2, "", Screen::JoinSetup, "10.0.0.7"},  // filled from the last server
      {2, "192.168.1.5", Screen::JoinSetup, "192.168.1.5"},
  };
  for (const Case& c : CASES) {
    pendingMode = c.mode;
    fJoinIp.text = c.typedIp;
    netError = "старая ошибка";
    focusField = 2;
    gScript.chars[0] = 'x';  // a character still queued must not reach the form
    ConfirmName();
    EXPECT_EQ(screen, c.to);
    EXPECT_EQ(fJoinIp.text, c.ip);
    EXPECT_TRUE(netError.empty());
    EXPECT_EQ(focusField, 0);
    EXPECT_EQ(CharPressed(), 0);
    EXPECT_TRUE(toasts.empty());
    gScript = ScriptInput{};
  }
}

// Starts each test seated with a full energy bar. The tests choose the machine and its power
// themselves.
class DeskTest : public RulesTest {
 protected:
  void SetUp() override {
    RulesTest::SetUp();
    screen = Screen::Desk;
    P.energy = 1;
  }
  // Runs the rules for `seconds` at 60 frames a second while still seated; the time it took.
  float Sit(float seconds) {
    float t = 0;
    // The loop ends as soon as the rules change the screen, so the returned time is the moment the
    // player stood up, to within one frame.
    while (t < seconds && screen == Screen::Desk) {
      DeskRules(1.0f / 60);
      t += 1.0f / 60;
    }
    return t;
  }
};

// Machine 0 follows pc and ignores its smallOn entry: Running keeps the seat even with the entry
// off, while Booting and Error lose it. Machine 4 does the opposite, so Off in pc does not matter
// while its own entry is on.
TEST_F(DeskTest, LosingPowerStandsThePlayerUp) {
  struct Case {
    int machine;
    int pcState;
    bool deskOn;
    bool seated;
  };
  const Case CASES[] = {
      {0, PcState::Running, false, true}, {0, PcState::Booting, true, false}, {0, PcState::Error, true, false},
      {4, PcState::Running, false, false}, {4, PcState::Off, true, true},
  };
  for (const Case& c : CASES) {
    screen = Screen::Desk;
    toasts.clear();
    osMachine = c.machine;
    pc = c.pcState;
    for (bool& on : smallOn) on = false;
    smallOn[c.machine] = c.deskOn;
    DeskRules(0.016f);
    EXPECT_EQ(screen == Screen::Desk, c.seated) << "machine " << c.machine << " pc " << c.pcState;
    EXPECT_EQ(LastToast(), c.seated ? "" : "Экран погас — компьютер больше не работает");
  }
}

// The drain is 0.03 a second: ten seconds take 0.5 down to 0.2, and the rest lasts 0.2 / 0.03,
// about 6.7 seconds. Sit(20) therefore returns early, with the energy at exactly zero.
TEST_F(DeskTest, EnergyDrainsUntilTheTiredPlayerStandsUp) {
  osMachine = 2;
  smallOn[2] = true;
  P.energy = 0.5f;
  Sit(10);
  EXPECT_NEAR(P.energy, 0.2f, 0.002f);
  EXPECT_EQ(screen, Screen::Desk);
  float took = Sit(20);
  EXPECT_NEAR(took, 0.2f / 0.03f, 0.05f);
  EXPECT_EQ(screen, Screen::Playing);
  EXPECT_EQ(P.energy, 0.0f);
  EXPECT_EQ(LastToast(), "Вы очень устали и встали из-за компьютера. Выпейте кофе!");
}

TEST_F(DeskTest, EndlessEnergyNeverTiresButPowerLossStillCounts) {
  struct Case {
    int mode;
    bool super;
    int powers;
    bool endless;
  };
  const Case CASES[] = {
      {NetMode::Offline, true, 0, true},
      {NetMode::Host, true, 0, true},
      {NetMode::Client, true, 0, false},  // a client's own switch grants nothing
      {NetMode::Client, false, Power::Energy, true},
  };
  for (const Case& c : CASES) {
    netMode = c.mode;
    superOn = c.super;
    myPowers = c.powers;
    screen = Screen::Desk;
    osMachine = 0;
    pc = PcState::Running;
    // At 0.03 a second this lasts a third of a second, so five seconds clearly separate a drained
    // bar from an endless one.
    P.energy = 0.01f;
    Sit(5);
    EXPECT_EQ(screen == Screen::Desk, c.endless) << "mode " << c.mode;
    if (c.endless) {
      EXPECT_FLOAT_EQ(P.energy, 0.01f);
    }
  }
  // osMachine is still 0 from the loop, so switching pc off must end the session although the
  // energy is endless.
  netMode = NetMode::Offline;
  superOn = true;
  screen = Screen::Desk;
  pc = PcState::Off;
  DeskRules(0.016f);
  EXPECT_EQ(screen, Screen::Playing);
  superOn = false;
  myPowers = 0;
}

TEST(DeskOverlay, TheDesktopTakesTheWindowsLargestMiddle16By9) {
  struct Case {
    float w, h;
    Rectangle want;
  };
  const Case CASES[] = {
      {1280, 720, {0, 0, 1280, 720}},
      {1280, 1000, {0, 140, 1280, 720}},
      {1920, 720, {320, 0, 1280, 720}},
      {800, 600, {0, 75, 800, 450}},
  };
  for (const Case& c : CASES) {
    Rectangle a = DeskArea(c.w, c.h);
    EXPECT_TRUE(a.x == c.want.x && a.y == c.want.y && a.width == c.want.width && a.height == c.want.height)
        << c.w << "x" << c.h << ": " << a.x << " " << a.y << " " << a.width << " " << a.height;
  }
}

// The coffee button keeps its window-pixel place while the desktop shrinks with the window: where
// it comes over the open window's close button, the click is the close button's.
TEST(DeskOverlay, TheCloseButtonKeepsItsPartOfTheCoffeeButton) {
  struct Case {
    float w, h;
    Vector2 at;
    bool windowOpen;
    bool coffee;
  };
  const Case CASES[] = {
      {1024, 576, {755, 42}, true, false},  // on the "X", under the button's lower edge
      {1024, 576, {755, 42}, false, true},  // no window: the button's own
      {1024, 576, {800, 20}, true, true},   // the rest of the button
      {1024, 576, {755, 50}, true, false},  // the "X" below the button
      {640, 360, {472, 30}, true, false},   // the whole close button lies under it
      {640, 360, {600, 30}, true, true},
      {1280, 720, {944, 45}, true, false},  // a 2-pixel strip at the full size
      {1280, 720, {944, 30}, true, true},
      {1280, 720, {100, 100}, true, false},
  };
  for (const Case& c : CASES)
    EXPECT_EQ(CoffeeTakesClick(c.at, c.w, DeskArea(c.w, c.h), c.windowOpen), c.coffee)
        << c.w << "x" << c.h << " at " << c.at.x << "," << c.at.y << (c.windowOpen ? " window open" : "");
}

// The Esc hint and the newest toast at every window size: never over the taskbar or the open
// start menu, the toast above the hint, both on screen, and at their own place where it is clear.
TEST(DeskOverlay, HintAndToastStandClearOfTheTaskbarAndTheStartMenu) {
  struct Size {
    float w, h;
  };
  const Size SIZES[] = {{1280, 720}, {1024, 576}, {800, 600}, {640, 360}, {1280, 1000}, {1920, 720}, {1920, 1080}};
  const float HINT_W = 200, TOAST_W = 520;
  for (const Size& z : SIZES)
    for (bool menu : {false, true})
      for (float toastW : {0.0f, TOAST_W}) {
        SCOPED_TRACE(::testing::Message() << z.w << "x" << z.h << (menu ? " menu open" : "") << " toast " << toastW);
        Rectangle area = DeskArea(z.w, z.h);
        DeskLines d = PlaceDeskLines(area, z.h, menu, toastW, HINT_W);
        Rectangle hint{DESK_LINE_X, d.hintY, HINT_W, 18}, toast{DESK_LINE_X, d.toastY, toastW, 20};
        std::vector<Rectangle> below{OsToWindow(area, OS_TASKBAR_RECT)};
        if (menu) below.push_back(OsToWindow(area, OS_MENU_RECT));
        for (const Rectangle& o : below) {
          EXPECT_FALSE(CheckCollisionRecs(hint, o));
          if (toastW > 0) EXPECT_FALSE(CheckCollisionRecs(toast, o));
        }
        EXPECT_GE(d.toastY, 0);
        EXPECT_LE(d.toastY + 20, d.hintY);
        // Where their own place touches nothing, the lines stay there.
        bool clear = true;
        for (const Rectangle& o : below)
          clear = clear && !CheckCollisionRecs(Rectangle{DESK_LINE_X, z.h - 70, HINT_W, 18}, o) &&
                  !(toastW > 0 && CheckCollisionRecs(Rectangle{DESK_LINE_X, z.h - 100, toastW, 20}, o));
        if (clear) {
          EXPECT_EQ(d.hintY, z.h - 70);
          EXPECT_EQ(d.toastY, z.h - 100);
        }
      }
  // The cases that were wrong: the hint over the start menu's last row at the full size, the toast
  // over the taskbar at 800 x 600; and the full size without the menu keeps its old place.
  DeskLines full = PlaceDeskLines(DeskArea(1280, 720), 720, true, TOAST_W, HINT_W);
  EXPECT_LE(full.hintY + 18, 236);
  DeskLines small = PlaceDeskLines(DeskArea(800, 600), 600, false, TOAST_W, HINT_W);
  EXPECT_LE(small.toastY + 20, 500);  // the taskbar's top: 75 + 680 x 0.625
  DeskLines plain = PlaceDeskLines(DeskArea(1280, 720), 720, false, TOAST_W, HINT_W);
  EXPECT_EQ(plain.toastY, 620);
  EXPECT_EQ(plain.hintY, 650);
}

}  // namespace
