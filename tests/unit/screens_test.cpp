// The settings screen's actions: every slider and toggle edits its own setting live and lands
// under its own key in settings.cfg; "Сбросить" restores the defaults; the full-screen switch
// touches the window once per flip; leaving returns to the screen that opened the settings.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include "core/camera.h"
#include "core/input.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "main/screens.h"
#include "render/prims.h"
#include "tempdir.h"

namespace {
// Each test runs in its own temporary working directory, because settings.cfg is opened by a bare
// relative name. The settings, the scripted input and the current screen are globals shared by the
// whole process, so SetUp and TearDown both put them back.
class SettingsScreen : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no settings.cfg is written into the
    // real working directory.
    ASSERT_TRUE(work.Enter("screens"));
    dir = work.dir;
    gSet = GameSettings{};
    gScripted = true;
    gScript = ScriptInput{};
    // The count runs on across tests, and the tests below compare it with absolute numbers.
    gFullscreenToggles = 0;
    backScreen = Screen::MainMenu;
    screen = Screen::Settings;
  }
  void TearDown() override {
    gSet = GameSettings{};
    gScripted = false;
    screen = Screen::MainMenu;
    // Last, because a failed ASSERT returns at once and would leave the globals above unrestored.
    ASSERT_TRUE(work.Leave());
  }
  // The value written after a key in settings.cfg, "" when the key is missing.
  static std::string Written(const std::string& key) {
    std::ifstream in("settings.cfg");
    std::string k, v;
    // Reads the file as pairs split by blanks, so it relies on one value per key. The first match
    // wins, and a missing file also gives "".
    while (in >> k >> v)
      if (k == key) return v;
    return "";
  }
};

// The screen's own texts, top to bottom, with the settings.cfg key each one edits.
struct SliderRow {
  const char* label;
  const char* key;
  float min, max, byDefault;
};
// In panel order: the slider test requires row i here to be slider i there.
const SliderRow SLIDER_ROWS[] = {
    {"Чувствительность мыши", "sens", 0.05f, 1.0f, 0.4f},
    {"Поле зрения (FOV)", "fov", 60, 110, 75},
    {"Яркость", "bright", 0.6f, 1.4f, 1},
};
struct ToggleRow {
  const char* label;
  const char* key;
  bool byDefault;
};
const ToggleRow TOGGLE_ROWS[] = {
    {"Инвертировать мышь по вертикали", "invertY", false},
    {"Покачивание камеры при ходьбе", "headBob", true},
    {"Показывать FPS", "showFps", false},
    {"Полноэкранный режим", "fullscreen", false},
    {"Красивая графика (текстуры, свет, дымка)", "niceGfx", true},
    {"Настоящие тени", "shadows", true},
};
// Where the screen shows this label, -1 when it does not.
template <typename T, int N>
int Find(const T (&rows)[N], const char* label) {
  // Goes through std::string so that the texts are compared, not the pointers.
  for (int k = 0; k < N; k++)
    if (std::string(rows[k].label) == label) return k;
  return -1;
}
}  // namespace

TEST_F(SettingsScreen, EachSliderEditsItsOwnSettingAndIsWrittenUnderItsKey) {
  // Stops the test here on a mismatch, as a longer panel would make the loop read past
  // SLIDER_ROWS.
  ASSERT_EQ(SETTING_SLIDER_COUNT, (int)std::size(SLIDER_ROWS));
  for (int i = 0; i < SETTING_SLIDER_COUNT; i++) {
    const SliderRow& row = SLIDER_ROWS[i];
    int k = Find(SETTING_SLIDERS, row.label);
    EXPECT_EQ(k, i) << "the slider \"" << row.label << "\" stands in place " << i << " of the panel";
    if (k < 0) continue;
    const SettingSlider& s = SETTING_SLIDERS[k];
    EXPECT_FLOAT_EQ(s.min, row.min) << "the range of \"" << row.label << "\"";
    EXPECT_FLOAT_EQ(s.max, row.max) << "the range of \"" << row.label << "\"";
    gSet = GameSettings{};
    // A quarter of the way up gives 0.2875, 72.5 and 0.8. None of these is a default, so an edit
    // that went to the wrong field shows.
    float v = row.min + 0.25f * (row.max - row.min);
    gSet.*s.field = v;  // where the slider's knob was dragged
    LeaveSettings();
    // Six decimals, as in "72.500000" for the field of view.
    EXPECT_EQ(Written(row.key), TextFormat("%f", v)) << "\"" << row.label << "\" writes " << row.key;
    for (const SliderRow& other : SLIDER_ROWS) {
      if (&other == &row) continue;
      EXPECT_EQ(Written(other.key), TextFormat("%f", other.byDefault)) << "after dragging \"" << row.label << "\": " << other.key;
    }
    // Back to the defaults first, so that v can only come from the file.
    gSet = GameSettings{};
    LoadSettings();
    EXPECT_NEAR(gSet.*s.field, v, 1e-5) << row.label;
  }
}

TEST_F(SettingsScreen, EachToggleFlipsItsOwnSettingAndIsWrittenUnderItsKey) {
  ASSERT_EQ(SETTING_TOGGLE_COUNT, (int)std::size(TOGGLE_ROWS));
  for (int i = 0; i < SETTING_TOGGLE_COUNT; i++) {
    const ToggleRow& row = TOGGLE_ROWS[i];
    int k = Find(SETTING_TOGGLES, row.label);
    EXPECT_EQ(k, i) << "the toggle \"" << row.label << "\" stands in place " << i << " of the panel";
    if (k < 0) continue;
    gSet = GameSettings{};
    FlipSettingToggle(k);
    LeaveSettings();
    for (const ToggleRow& other : TOGGLE_ROWS) {
      // The default, inverted for the flipped row alone. After flipping "showFps" its own row
      // wants false != true, a "1", while "headBob" wants true != false, still "1".
      bool want = other.byDefault != (&other == &row);
      EXPECT_EQ(Written(other.key), want ? "1" : "0") << "after flipping \"" << row.label << "\": " << other.key;
    }
  }
}

TEST_F(SettingsScreen, ChangesReachTheirReadersOnTheNextFrame) {
  P = PlayerState{};
  // Sliders are picked by place: 0 is sensitivity, 1 the field of view, 2 brightness.
  gSet.*SETTING_SLIDERS[1].field = 100;
  EXPECT_FLOAT_EQ(PlayerCamera().fovy - P.fovAdd, 100);
  gSet.*SETTING_SLIDERS[2].field = 0.6f;
  // 200 * 0.6 = 120.
  EXPECT_EQ(Mul(Color{200, 100, 50, 255}, 1).r, 120);
  // Mouse look: sensitivity scales the turn, the inverted look flips the pitch.
  float pitch[2];
  for (int inv = 0; inv < 2; inv++) {
    P = PlayerState{};
    skipMouse = 0;
    // Flips only when the setting differs from this pass, so pass 0 runs with the normal look and
    // pass 1 with the inverted one.
    if ((gSet.invertY) != (inv == 1)) FlipSettingToggle(0);
    gScript.mouseDelta = {0, 10};
    UpdatePlayer(0.016f);
    pitch[inv] = P.pitch - PlayerState{}.pitch;
  }
  EXPECT_LT(pitch[0], 0);
  EXPECT_NEAR(pitch[1], -pitch[0], 1e-5);
  P = PlayerState{};
  // The look is still inverted and the mouse delta still set from the loop, so this turn compares
  // with pitch[1]. Going from 0.4 to 1.0 is 2.5 times the sensitivity, clear of the factor 2
  // below.
  gSet.*SETTING_SLIDERS[0].field = 1.0f;
  UpdatePlayer(0.016f);
  EXPECT_GT(P.pitch - PlayerState{}.pitch, 2 * pitch[1]) << "a higher sensitivity turns further";
  P = PlayerState{};
}

TEST_F(SettingsScreen, ResetRestoresTheDefaultsAndLeavesFullScreenOnce) {
  // Starting from the defaults, this turns full screen on, the one flip that counts.
  for (int k = 0; k < SETTING_TOGGLE_COUNT; k++) FlipSettingToggle(k);
  for (const SettingSlider& s : SETTING_SLIDERS) gSet.*s.field = s.max;
  EXPECT_EQ(gFullscreenToggles, 1) << "flipping full screen on switches the window";
  ResetSettings();
  EXPECT_EQ(gFullscreenToggles, 2) << "reset takes the window out of full screen";
  GameSettings d;
  for (const SettingSlider& s : SETTING_SLIDERS) EXPECT_FLOAT_EQ(gSet.*s.field, d.*s.field) << s.label;
  for (const SettingToggle& t : SETTING_TOGGLES) EXPECT_EQ(gSet.*t.field, d.*t.field) << t.label;
  ResetSettings();
  EXPECT_EQ(gFullscreenToggles, 2) << "a second reset leaves the window alone";
  // Only leaving the screen saves.
  EXPECT_FALSE(std::ifstream("settings.cfg").good()) << "reset writes no file";
  // Only the full-screen toggle touches the window.
  for (int k = 0; k < SETTING_TOGGLE_COUNT; k++)
    if (SETTING_TOGGLES[k].field != &GameSettings::fullscreen) FlipSettingToggle(k);
  EXPECT_EQ(gFullscreenToggles, 2);
}

TEST_F(SettingsScreen, LeavingReturnsToTheOpenerEvenWhenTheFileCannotBeWritten) {
  for (Screen from : {Screen::Pause, Screen::MainMenu}) {
    backScreen = from;
    screen = Screen::Settings;
    LeaveSettings();
    EXPECT_EQ(screen, from);
  }
  // The loop above left a settings.cfg. A directory of the same name takes its place, so opening
  // it for writing fails.
  ASSERT_TRUE(std::filesystem::remove("settings.cfg"));
  ASSERT_TRUE(std::filesystem::create_directory("settings.cfg"));
  screen = Screen::Settings;
  LeaveSettings();
  // backScreen still holds the loop's last opener, the main menu.
  EXPECT_EQ(screen, Screen::MainMenu);
}
