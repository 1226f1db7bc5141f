// The settings, controls and connecting screens, and where the name screen leads.
#pragma once
#include <string>
#include "raylib.h"
#include "core/settings.h"

struct HelpRow {
  const char* key;
  const char* text;
};
constexpr int HELP_ROW_COUNT = 20;
extern const HelpRow HELP_ROWS[HELP_ROW_COUNT];

// The settings screen's sliders and toggles, in the order they stand on the panel.
struct SettingSlider {
  int id;
  float dy;  // below the panel's top
  const char* label;
  float GameSettings::*field;
  float min, max;
  const char* format;
};
struct SettingToggle {
  const char* label;
  bool GameSettings::*field;
};
constexpr int SETTING_SLIDER_COUNT = 3;
constexpr int SETTING_TOGGLE_COUNT = 6;
extern const SettingSlider SETTING_SLIDERS[SETTING_SLIDER_COUNT];
extern const SettingToggle SETTING_TOGGLES[SETTING_TOGGLE_COUNT];

void DrawSettingsScreen();
void DrawHelpScreen();
void DrawConnectingScreen();
// Confirming the name: saves the profile and goes on by skinFromPause and pendingMode, into play
// or to the host or join form.
void ConfirmName();

// The settings screen's actions, also used by the tests.
// Flips toggle k of gSet; the full-screen toggle switches the window at once.
void FlipSettingToggle(int k);
// "Сбросить": the defaults, and the window back out of full screen when it was in it.
void ResetSettings();
// "Назад" or Esc: settings.cfg written, then back to the screen that opened the settings.
void LeaveSettings();
// A test hook read once at start-up: KELVADRA_OPEN_SCREEN=settings or controls opens that
// screen over the main menu. Players never set it.
void OpenScreenFromEnvironment();
