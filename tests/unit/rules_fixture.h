// A fresh solo world for the rules tests: a seeded world reset, an empty inventory, no toasts,
// no level boxes, scripted input, and the player standing at its start.
#pragma once
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include "core/actions.h"
#include "core/firefx.h"
#include "core/furniture.h"
#include "core/input.h"
#include "core/interact.h"
#include "core/items.h"
#include "core/level.h"
#include "core/peers.h"
#include "core/player.h"
#include "core/screen.h"
#include "core/sim.h"
#include "core/target.h"
#include "core/toast.h"

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetRandomSeed(7);
    netMode = NetMode::Offline;
    myId = 0;
    myPowers = 0;
    superOn = false;
    netPlayers.clear();
    ResetWorld();
    spreadT = 0;
    pcT = 0;
    pcErr.clear();
    for (Slot& s : inv) s = EMPTY_SLOT;
    for (bool& g : gotTool) g = false;
    for (int& n : fastCount) n = 0;
    sel = 0;
    pasteLeft = 5;
    toasts.clear();
    parts.clear();
    warnT = 0;
    alarmT = 0;
    P = PlayerState{};
    onLadder = false;
    spraying = flashOn = usedDesktop = toldInside = false;
    for (int l = 0; l < 20; l++) {
      boxWantOpen[l] = true;
      boxOpen[l] = 1;
    }
    staticSolids.clear();
    occluders.clear();
    solids.clear();
    screen = Screen::Playing;
    gScripted = true;
    gScript = ScriptInput{};
  }
  // A test that went online leaves no network mode behind for the tests after it in this process.
  void TearDown() override {
    gScripted = false;
    netMode = NetMode::Offline;
  }

  // The toast texts, oldest first.
  static std::string LastToast() { return toasts.empty() ? std::string() : toasts.back().text; }
  static bool Toasted(const std::string& text) {
    for (const ToastEntry& t : toasts)
      if (t.text == text) return true;
    return false;
  }
  static void Hold(int slot, int id, int count = 1) {
    inv[slot] = Slot{id, count, 1.0f};
    sel = slot;
  }
  // The reader decodes the writer's buffer, so fields must be written in the order ApplyAction
  // reads them.
  static void Apply(const Wr& w, int peer = 0) {
    Rd rd(w.buf);
    ApplyAction(peer, rd);
  }
  static void Apply1(int kind, int a, int peer = 0) {
    Wr w = ActionOf(kind);
    w.u8(a);
    Apply(w, peer);
  }
  // Leaves the part installed; Remove in turn leaves the fasteners as they are.
  static void Unscrew(int part) {
    for (Fastener& f : comps[part].fast) f.screwed = false;
  }
  static void Remove(int part) {
    comps[part].installed = false;
    comps[part].removedOnce = true;
  }
};

inline bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// One frame of the interaction step along a ray; presses last this one frame.
inline void Frame(Ray ray, float dt = 1.0f / 16, float reach = 8) {
  // The step runs before the script advances, so a Press made just before Frame is seen exactly
  // here. The default dt of 1/16 is exact in binary, so 16 frames add up to one second without
  // rounding.
  UpdateInteraction(dt, ray, reach);
  ScriptNextFrame();
}
// Scales dir to length 1: {0, 3, 4} has length 5 and becomes {0, 0.6, 0.8}. A zero vector would
// divide by zero, so dir must have some length.
inline Ray RayAt(Vector3 from, Vector3 dir) {
  float l = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
  return Ray{from, {dir.x / l, dir.y / l, dir.z / l}};
}
inline void Press(int key) { gScript.pressed[key] = true; }
