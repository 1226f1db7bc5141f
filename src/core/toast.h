// The toast list and the notices sent to one player or to everyone.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

struct ToastEntry {
  std::string text;
  float timeLeft;
  Color color;
};
extern std::vector<ToastEntry> toasts;  // oldest first, at most 5

void Toast(const std::string& text, Color color);
void Notify(int peer, const std::string& text, Color color);
void NotifyAll(const std::string& text, Color color);
// Once a frame: every toast loses dt, spent ones go.
void TickToasts(float dt);
