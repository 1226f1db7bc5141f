// The toast list and the notices sent to one player or to everyone.
#pragma once
#include <string>
#include <vector>
#include "raylib.h"

constexpr int TOAST_MAX = 5;
constexpr float TOAST_LIFE = 4.5f;

// Message colours the rules share.
constexpr Color MSG_WHITE{255, 255, 255, 255};
constexpr Color MSG_INFO{140, 220, 255, 255};  // news and pick-ups
constexpr Color MSG_GOOD{120, 255, 140, 255};  // done, installed, put out
constexpr Color MSG_WARN{255, 180, 80, 255};   // refusals and warnings
constexpr Color MSG_NOTE{255, 200, 120, 255};  // a hint what to do first
constexpr Color MSG_BAD{255, 120, 100, 255};   // errors, full inventory
constexpr Color MSG_FIRE{255, 80, 50, 255};

struct ToastEntry {
  std::string text;
  float timeLeft;
  Color color;
  bool keep = false;  // outlives ClearToasts: why the online game ended
};
extern std::vector<ToastEntry> toasts;  // oldest first, at most 5

// Local only: appends the toast and drops the oldest beyond five.
void Toast(const std::string& text, Color color);
// The same, for the reason an online game ended: the player reads it on the main menu, and a
// solo start or a new welcome soon after must not take it away before its time is up.
void ToastThroughReset(const std::string& text, Color color);
// The local reset's clearing: every toast goes but those raised with ToastThroughReset.
void ClearToasts();
// Peer 0 is the local player (a toast); any other peer gets a Notice message.
void Notify(int peer, const std::string& text, Color color);
// A toast here, and when hosting the same Notice to every joined player.
void NotifyAll(const std::string& text, Color color);
// Once a frame: every toast loses dt, spent ones go.
void TickToasts(float dt);
// The Notice message: kind 10, the text (cut to 60000 bytes), red, green, blue.
std::string NoticeMessage(const std::string& text, Color color);
