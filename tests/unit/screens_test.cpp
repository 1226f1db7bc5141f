// The settings screen's actions: every slider and toggle edits its own setting live and lands
// under its own key in settings.cfg; "Сбросить" restores the defaults; the full-screen switch
// touches the window once per flip; leaving returns to the screen that opened the settings.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/camera.h"
#include "core/input.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "render/prims.h"
#include "ui/screens.h"
#include "tempdir.h"

namespace {
// Drives the settings actions without drawing the screen. A test changes gSet directly or through
// FlipSettingToggle, then LeaveSettings writes settings.cfg and returns to backScreen, and Written
// reads the file back. Settings, script and screen are globals, so SetUp and TearDown both reset
// them, and a temporary working folder holds the file.
class SettingsScreen : public ::testing::Test {
 protected:
  std::string dir;
  TempWorkDir work;
  void SetUp() override {
    ASSERT_TRUE(work.Enter("screens"));
    dir = work.dir;
    gSet = GameSettings{};
    gScripted = true;
    gScript = ScriptInput{};
    // Starts at zero so that tests can expect exact totals of window switches.
    gFullscreenToggles = 0;
    backScreen = Screen::MainMenu;
    screen = Screen::Settings;
  }
  void TearDown() override {
    // The globals are restored before Leave is checked, because a failed ASSERT returns at once
    // and would skip them.
    gSet = GameSettings{};
    gScripted = false;
    screen = Screen::MainMenu;
    ASSERT_TRUE(work.Leave());
  }
  // The value written after a key in settings.cfg, "" when the key is missing.
  static std::string Written(const std::string& key) {
    // Reads the file as pairs of words and stops at the first match. A file that cannot be opened
    // also gives "".
    std::ifstream in("settings.cfg");
    std::string k, v;
    while (in >> k >> v)
      if (k == key) return v;
    return "";
  }
};

// Both lists must follow the order of the settings tables, since one index is used for a table row
// and its key. They are written out here so that a key swapped in the saving code shows up.
const char* SLIDER_KEYS[SETTING_SLIDER_COUNT] = {"sens", "fov", "bright"};
const char* TOGGLE_KEYS[SETTING_TOGGLE_COUNT] = {"invertY", "headBob", "showFps", "fullscreen", "niceGfx", "shadows"};
}  // namespace

TEST_F(SettingsScreen, EachSliderEditsItsOwnSettingAndIsWrittenUnderItsKey) {
  for (int k = 0; k < SETTING_SLIDER_COUNT; k++) {
    gSet = GameSettings{};
    const SettingSlider& s = SETTING_SLIDERS[k];
    // A quarter of the way up stays clear of both limits, so clamping on load cannot alter it.
    float v = s.min + 0.25f * (s.max - s.min);
    gSet.*s.field = v;  // where the slider's knob was dragged
    LeaveSettings();
    EXPECT_EQ(Written(SLIDER_KEYS[k]), TextFormat("%f", v)) << s.label;
    // The other sliders must still be written with their defaults, which catches two rows sharing
    // a field or a key.
    for (int j = 0; j < SETTING_SLIDER_COUNT; j++) {
      if (j == k) continue;
      GameSettings d;
      EXPECT_EQ(Written(SLIDER_KEYS[j]), TextFormat("%f", d.*SETTING_SLIDERS[j].field)) << s.label << " moved " << SLIDER_KEYS[j];
    }
    // Back to the defaults first, so the value checked below can only have come from the file.
    gSet = GameSettings{};
    LoadSettings();
    // The file keeps six decimals, hence the tolerance.
    EXPECT_NEAR(gSet.*s.field, v, 1e-5) << s.label;
  }
}

TEST_F(SettingsScreen, EachToggleFlipsItsOwnSettingAndIsWrittenUnderItsKey) {
  for (int k = 0; k < SETTING_TOGGLE_COUNT; k++) {
    gSet = GameSettings{};
    GameSettings d;
    FlipSettingToggle(k);
    LeaveSettings();
    for (int j = 0; j < SETTING_TOGGLE_COUNT; j++) {
      // The comparison flips the default for row k alone: with headBob on by default, its own turn
      // wants true != true, which is off, and any other turn wants true != false, still on.
      bool want = d.*SETTING_TOGGLES[j].field != (j == k);
      EXPECT_EQ(gSet.*SETTING_TOGGLES[j].field, want) << SETTING_TOGGLES[k].label << " / " << TOGGLE_KEYS[j];
      EXPECT_EQ(Written(TOGGLE_KEYS[j]), want ? "1" : "0") << SETTING_TOGGLES[k].label << " / " << TOGGLE_KEYS[j];
    }
  }
}

TEST_F(SettingsScreen, ChangesReachTheirReadersOnTheNextFrame) {
  P = PlayerState{};
  // Nothing is saved or loaded in this test; the camera, the colours and the mouse look must pick
  // the change up from gSet itself.
  gSet.*SETTING_SLIDERS[1].field = 100;
  // The camera's angle includes fovAdd, so it is taken off to leave the setting.
  EXPECT_FLOAT_EQ(PlayerCamera().fovy - P.fovAdd, 100);
  gSet.*SETTING_SLIDERS[2].field = 0.6f;
  // 200 * 0.6 = 120 at a shade of 1.
  EXPECT_EQ(Mul(Color{200, 100, 50, 255}, 1).r, 120);
  // Mouse look: sensitivity scales the turn, the inverted look flips the pitch.
  float pitch[2];
  for (int inv = 0; inv < 2; inv++) {
    P = PlayerState{};
    skipMouse = 0;
    // Flips only when the setting differs from the one this pass needs, so pass 0 is normal and
    // pass 1 inverted.
    if ((gSet.invertY) != (inv == 1)) FlipSettingToggle(0);
    gScript.mouseDelta = {0, 10};
    UpdatePlayer(0.016f);
    pitch[inv] = P.pitch - PlayerState{}.pitch;
  }
  EXPECT_LT(pitch[0], 0);
  EXPECT_NEAR(pitch[1], -pitch[0], 1e-5);
  P = PlayerState{};
  // The look is still inverted from the last pass, so the turn compares with pitch[1]. Going from
  // the default 0.4 to 1.0 should turn 2.5 times as far, comfortably over the factor of 2 checked.
  gSet.*SETTING_SLIDERS[0].field = 1.0f;
  UpdatePlayer(0.016f);
  EXPECT_GT(P.pitch - PlayerState{}.pitch, 2 * pitch[1]) << "a higher sensitivity turns further";
  P = PlayerState{};
}

TEST_F(SettingsScreen, ResetRestoresTheDefaultsAndLeavesFullScreenOnce) {
  // Each toggle is flipped once, so full screen is on and the window has switched once before the
  // reset.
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
  EXPECT_FALSE(std::ifstream("settings.cfg").good()) << "reset writes no file";
  // Only the full-screen toggle touches the window.
  for (int k = 0; k < SETTING_TOGGLE_COUNT; k++)
    if (SETTING_TOGGLES[k].field != &GameSettings::fullscreen) FlipSettingToggle(k);
  EXPECT_EQ(gFullscreenToggles, 2);
}

TEST_F(SettingsScreen, LeavingReturnsToTheOpenerEvenWhenTheFileCannotBeWritten) {
  // MainMenu comes last on purpose: backScreen keeps that value for the final check below.
  for (Screen from : {Screen::Pause, Screen::MainMenu}) {
    backScreen = from;
    screen = Screen::Settings;
    LeaveSettings();
    EXPECT_EQ(screen, from);
  }
  // Removing the file also proves that leaving had written it. A folder of the same name then
  // makes opening it for writing fail, and the screen must change all the same.
  ASSERT_TRUE(std::filesystem::remove("settings.cfg"));
  ASSERT_TRUE(std::filesystem::create_directory("settings.cfg"));
  screen = Screen::Settings;
  LeaveSettings();
  EXPECT_EQ(screen, Screen::MainMenu);
}
