// Race view smoke run under a real graphics context: on each map the title screen, then the
// start and a few seconds of full throttle, drawing the 3D view and the racing window every
// frame as the desktop would. Exits non-zero on a GL error or when what the window shows does
// not follow the race (the player's dot on the minimap, the speedometer's value ring).
//
//   kelvadra_racesmoke [directory for the last frame of each map as PNG]
#include <cmath>
#include <cstdio>
#include <string>
#include "core/input.h"
#include "desk/race.h"
#include "desk/racescene.h"
#include "raymath.h"
#include "render/fonts.h"
#include "render/labels.h"
#include "render/targets.h"

extern "C" unsigned int glGetError(void);

static int fails = 0;
static void Check(bool ok, const char* what, int map) {
  printf("%s map %d: %s\n", ok ? "ok" : "FAIL", map, what);
  if (!ok) fails++;
}

static Color At(const Image& im, Vector2 p) {
  int x = (int)std::lround(p.x), y = (int)std::lround(p.y);
  return GetImageColor(im, x, y);
}
static bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

int main(int argc, char** argv) {
  SetTraceLogLevel(LOG_WARNING);
  InitWindow(640, 360, "race view smoke");
  if (!IsWindowReady()) return 2;
  LoadFonts();
  BakeRaceBillboards();
  snake3dRT = LoadRenderTexture(1456, 896);
  RenderTexture2D canvas = LoadRenderTexture(1280, 720);
  gScripted = true;
  const float dt = 1.0f / 30;
  const Rectangle mini{748, 146, 176, 150};
  for (int m = 0; m < 4; m++) {
    race = RaceGame{};
    gScript = ScriptInput{};
    Vector2 dot0{}, dot1{};
    Vector3 grid{};
    Image last{};
    // 10 frames of title (the map chosen in it), Enter, 3 s of countdown (every sixth frame
    // drawn), then 3 s of throttle.
    for (int f = 0; f < 10 + 1 + 90 + 90; f++) {
      if (f == 3 && m > 0) gScript.pressed[KEY_RIGHT] = true;  // the next map, as a player picks it
      if (f == 10) gScript.pressed[KEY_ENTER] = true;
      gScript.down[KEY_W] = f > 10;
      UpdateRace(dt);
      ScriptNextFrame();
      if (f > 11 && f < 100 && f % 6 != 0) continue;
      RenderRace3D(race);
      BeginTextureMode(canvas);
      ClearBackground(Color{245, 246, 250, 255});
      DrawRaceWindow(Rectangle{170, 82, 800, 558});
      EndTextureMode();
      if (f == 9) {
        Check(gMap == m && race.state == RaceState::Menu, "the map is chosen on the title screen", m);
        if (argc > 1 && m == 0) {
          Image title = LoadImageFromTexture(canvas.texture);
          ImageFlipVertical(&title);
          ExportImage(title, (std::string(argv[1]) + "/race-title.png").c_str());
          UnloadImage(title);
        }
      }
      if (f == 11) grid = race.cars[0].pos;
      if (f == 11) dot0 = RaceMinimapPoint(mini, race.cars[0].pos.x, race.cars[0].pos.z);
    }
    dot1 = RaceMinimapPoint(mini, race.cars[0].pos.x, race.cars[0].pos.z);
    Check(glGetError() == 0, "no GL error", m);
    Check(race.state == RaceState::Racing && Vector3Distance(race.cars[0].pos, grid) > 10, "racing, off the grid", m);
    last = LoadImageFromTexture(canvas.texture);
    ImageFlipVertical(&last);
    Check(std::hypot(dot1.x - dot0.x, dot1.y - dot0.y) > 6, "the dot moved on the minimap", m);
    Check(Near(At(last, dot1), race.cars[0].color), "the player's dot is drawn where the car is", m);
    Check(!Near(At(last, dot0), race.cars[0].color), "and no longer where it started", m);
    // Just past the start of the scale the value ring is lit once the car moves.
    Vector2 ring{856 + 57 * std::cos(140 * DEG2RAD), 510 + 57 * std::sin(140 * DEG2RAD)};
    Check(Near(At(last, ring), Color{90, 200, 255, 255}), "the speedometer's value ring is lit", m);
    // The view is a picture, not an empty sky: many different colours in it.
    int distinct = 0;
    Color prev{};
    for (int y = 140; y < 580; y += 7)
      for (int x = 210; x < 930; x += 7) {
        Color c = GetImageColor(last, x, y);
        if (!Near(c, prev)) distinct++;
        prev = c;
      }
    Check(distinct > 400, "the view shows the scene", m);
    if (argc > 1) ExportImage(last, (std::string(argv[1]) + "/race-map" + std::to_string(m) + ".png").c_str());
    UnloadImage(last);
  }
  ReleaseRaceScene();
  CloseWindow();
  return fails == 0 ? 0 : 1;
}
