// Settings, controls and connecting screens (the settings are edited live in gSet and written
// to settings.cfg when the screen is left), and the name screen's hand-over to play or to the
// host and join forms.
#include "main/screens.h"
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "core/input.h"
#include "core/items.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/settings.h"
#include "core/toast.h"
#include "multiplayer/driver.h"
#include "multiplayer/hostjoin.h"
#include "render/fonts.h"
#include "render/skins.h"
#include "ui/skin.h"
#include "ui/textinput.h"
#include "ui/widgets.h"

// Draws the settings, help and connecting screens, each call laying out its widgets and acting on
// their clicks in the same frame. The tables hold the rows, and the draw functions place them by
// offset or index inside panels of fixed height. Settings and help both go back to backScreen,
// while the connecting screen leads back to the join form. ConfirmName looks at skinFromPause
// first and pendingMode second to choose between resuming play, a network form and a new solo
// world.
const HelpRow HELP_ROWS[HELP_ROW_COUNT] = {
    {"W A S D", "ходьба"},
    {"Shift", "бег (тратит выносливость)"},
    {"Пробел", "прыжок"},
    {"Ctrl или C", "присесть"},
    {"Мышь", "осмотреться"},
    {"E", "взять / снять / установить / нажать / сесть"},
    {"ЛКМ (держать)", "открутить винт, гайку, болт"},
    {"ПКМ (держать)", "закрутить обратно"},
    {"1\u20139, колесо", "выбрать предмет"},
    {"Q", "выбросить предмет"},
    {"Tab или I", "инвентарь"},
    {"W / S у лестницы", "лезть вверх / вниз (внутри компьютера)"},
    {"V или F5", "вид со спины / от первого лица"},
    {"F", "включить фонарик (когда он в руке)"},
    {"E на кружке", "выпить кофе — вернуть энергию"},
    {"Двойной пробел", "полёт (только админ сервера)"},
    {"B", "красная кнопка: суперсилы админа"},
    {"P / G на игроке", "панель админа / панель одного игрока"},
    {"E у парты / доски", "сесть и писать в тетради / писать на доске (админ)"},
    {"Esc", "пауза, настройки, встать из-за стола"},
};

// The last slider sits at 260 and the toggles start at 300, so a fourth at the same 70 pixel step
// (330) would overlap the first toggle.
const SettingSlider SETTING_SLIDERS[SETTING_SLIDER_COUNT] = {
    {0, 120, "Чувствительность мыши", &GameSettings::sens, 0.05f, 1.0f, "%.2f"},
    {1, 190, "Поле зрения (FOV)", &GameSettings::fov, 60, 110, "%.0f°"},
    {2, 260, "Яркость", &GameSettings::bright, 0.6f, 1.4f, "%.2f"},
};

// Row k is drawn 300 + 46 * k below the panel's top and is 40 high: the sixth ends at 570. The
// buttons start at 630, so a seventh row (ending at 616) still fits and an eighth does not.
const SettingToggle SETTING_TOGGLES[SETTING_TOGGLE_COUNT] = {
    {"Инвертировать мышь по вертикали", &GameSettings::invertY},
    {"Покачивание камеры при ходьбе", &GameSettings::headBob},
    {"Показывать FPS", &GameSettings::showFps},
    {"Полноэкранный режим", &GameSettings::fullscreen},
    {"Красивая графика (текстуры, свет, дымка)", &GameSettings::niceGfx},
    {"Настоящие тени", &GameSettings::shadows},
};

void FlipSettingToggle(int k) {
  if (k < 0 || k >= SETTING_TOGGLE_COUNT) return;
  // A reference into gSet through the member pointer, so flipping v changes the live setting.
  bool& v = gSet.*SETTING_TOGGLES[k].field;
  v = !v;
  // Compared by field, not by index, so the table can be reordered without breaking the window
  // switch.
  if (SETTING_TOGGLES[k].field == &GameSettings::fullscreen) ToggleFullscreenWindow();
}

void ResetSettings() {
  // Read before the defaults overwrite it. The window call toggles rather than sets, so it may run
  // only when the window was full screen; otherwise a reset would switch a windowed game to full
  // screen.
  bool wasFull = gSet.fullscreen;
  gSet = GameSettings{};
  if (wasFull) ToggleFullscreenWindow();
}

void LeaveSettings() {
  SaveSettings();
  screen = backScreen;
}

void DrawSettingsScreen() {
  Rectangle P = Panel(620, 700, "Настройки");
  float x = P.x + 40, w = P.width - 80;
  for (const SettingSlider& s : SETTING_SLIDERS)
    Slider(s.id, Rectangle{x, P.y + s.dy, w, 20}, s.label, &(gSet.*s.field), s.min, s.max, s.format);
  for (int k = 0; k < SETTING_TOGGLE_COUNT; k++) {
    // The widget flips a copy; the flip itself goes through FlipSettingToggle for its side effects.
    bool v = gSet.*SETTING_TOGGLES[k].field;
    if (Toggle(Rectangle{x - 8, P.y + 300 + 46.0f * k, w + 16, 40}, SETTING_TOGGLES[k].label, &v)) FlipSettingToggle(k);
  }
  // With w = 540 each button is 260 wide and the second starts at x + 280, leaving a 20 pixel gap.
  float by = P.y + P.height - 70, bw = w / 2 - 10;
  if (Button(Rectangle{x, by, bw, 50}, "Сбросить")) ResetSettings();
  if (Button(Rectangle{x + w / 2 + 10, by, bw, 50}, "Назад") || KeyPressed(KEY_ESCAPE)) LeaveSettings();
}

void DrawHelpScreen() {
  Rectangle P = Panel(700, 690, "Управление");
  for (int k = 0; k < HELP_ROW_COUNT; k++) {
    // The twentieth row starts at 574 and the button at 620, so the panel must grow if more than
    // one row is added.
    float y = P.y + 80 + 26.0f * k;
    Txt(HELP_ROWS[k].key, P.x + 40, y, 20, Color{255, 220, 120, 255});
    Txt(HELP_ROWS[k].text, P.x + 250, y, 20, Color{220, 225, 235, 255});
  }
  if (Button(Rectangle{P.x + P.width / 2 - 120, P.y + P.height - 70, 240, 50}, "Назад") || KeyPressed(KEY_ESCAPE))
    screen = backScreen;
}

void DrawConnectingScreen() {
  DrawUiBackground((float)GetScreenWidth(), (float)GetScreenHeight());
  Rectangle P = Panel(520, 300, "Подключение...");
  float cx = P.x + P.width / 2;
  for (int i = 0; i < 8; i++) {
    // Eight dots stand an eighth of a turn apart and gTime rotates them together. Dot 0 is the
    // largest but faintest; opacity climbs from 80 to 220 at dot 7.
    float a = i * PI / 4 + 4 * (float)gTime;
    Vector2 c{cx + 30 * std::cos(a), P.y + 140 + 30 * std::sin(a)};
    DrawCircleV(c, i == 0 ? 7 : 5, Color{140, 200, 255, (unsigned char)(80 + 20 * i)});
  }
  TxtCenter(fJoinIp.text + " : " + fJoinPort.text, cx, P.y + 190, 20, Color{200, 210, 230, 255});
  if (Button(Rectangle{cx - 110, P.y + P.height - 70, 220, 50}, "Отмена") || KeyPressed(KEY_ESCAPE)) {
    // ClientFrame counts the connection timeout only while this screen is up, so the attempt is
    // ended here before the form replaces it.
    LeaveOnline();
    screen = Screen::JoinSetup;
  }
}

void OpenScreenFromEnvironment() {
  const char* s = std::getenv("KELVADRA_OPEN_SCREEN");
  if (!s) return;
  // Set even when the value matches no screen; it gives the opened screen's back button somewhere
  // to go.
  backScreen = Screen::MainMenu;
  if (!std::strcmp(s, "settings")) SetScreen(Screen::Settings);
  else if (!std::strcmp(s, "controls")) SetScreen(Screen::Controls);
}

void ConfirmName() {
  // The confirmed name replaces the typed one before saving, so the profile and the greetings use
  // the same text.
  gName = ConfirmedName(gName, gSkin);
  SaveProfile();
  const Skin& skin = SkinAt(gSkin);
  // Wins over pendingMode: a change made from the pause menu resumes the running game without
  // resetting the world.
  if (skinFromPause) {
    SetScreen(Screen::Playing);
    Toast(std::string("Теперь ты — ") + skin.name + " по имени " + gName, Color{160, 240, 255, 255});
  } else if (pendingMode == 1 || pendingMode == 2) {
    // Characters typed on the name screen must not spill into the form's first field.
    DrainTypedChars();
    focusField = 0;
    netError.clear();
    // The last address fills only an empty field, so one already entered is kept.
    if (pendingMode == 2 && fJoinIp.text.empty()) fJoinIp.text = lastIp;
    screen = pendingMode == 1 ? Screen::HostSetup : Screen::JoinSetup;
  } else {
    ResetWorld();
    ResetLocal();
    SetScreen(Screen::Playing);
    Toast("Привет, " + gName + "! Возьми инструменты со стола у стены (клавиша E)", Color{255, 220, 120, 255});
    Toast("V — вид со спины, Tab — инвентарь, тазлер уже в руке", Color{160, 240, 255, 255});
  }
  // Cleared on every path, so the next confirmation is not mistaken for one from the pause menu.
  skinFromPause = false;
}
