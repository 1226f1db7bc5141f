// The immediate-mode widget kit: palette, hover easing, buttons, toggles, sliders, power chips,
// glass panels and the animated backdrop of the full-window screens.
#pragma once
#include <string>
#include <unordered_map>
#include "raylib.h"

constexpr Color UI_TEXT{232, 236, 245, 255};  // body text
constexpr Color UI_DIM{150, 158, 178, 255};   // secondary text
constexpr Color UI_ACC1{0, 190, 255, 255};    // cyan accent: focus, hover glow, values
constexpr Color UI_ACC2{150, 95, 255, 255};   // violet: the far end of every accent gradient
constexpr Color UI_LINE{255, 255, 255, 30};   // hairline outlines

// Salts that keep the eased values of different widget kinds on one rectangle apart.
namespace WidgetSalt {
enum : int { Button = 0, ToggleRow = 3, InventoryTile = 5, Slider = 7, ToggleKnob = 11 };
}

extern std::unordered_map<int, float> uiAnim;  // eased value per widget id, never removed
extern int activeSlider;                       // the slider that holds the mouse, -1 none

// The id of a widget from its rectangle (the height takes no part) and its kind's salt.
int WidgetId(Rectangle r, int salt);
// Eases the value of id toward 1 while hot, else 0; started tells that the hover just began.
float UiHover(int id, bool hot, bool* started = nullptr);

bool Button(Rectangle r, const std::string& label);
bool Toggle(Rectangle r, const std::string& label, bool* value);
// The track lies on y + 10; the label and the value stand above it.
void Slider(int id, Rectangle r, const std::string& label, float* value, float min, float max, const char* format);
bool PowerChip(Rectangle r, bool on, Color color, const std::string& label);
// Where a panel of this size stands: centred in the window.
Rectangle PanelRect(float width, float height);
// A titled panel centred in the window; returns its rectangle.
Rectangle Panel(float width, float height, const std::string& title);
void GlassPanel(Rectangle r, float radius, bool accent);
void DrawUiBackground(float width, float height);
